#pragma once

#include <QString>

#include <memory>

class BodyDrawCache;
class QIODevice;
class QPainter;
class QPdfWriter;
class RichDocument;

// One PDF of many documents, page after page, written to `device` as it goes: a page's
// content reaches the device when the next one begins, so memory does not grow with the
// number of documents, and each font is embedded once for the whole book.
class PdfBook
{
public:
    // `target` names the file in errors. The bodies of the documents are drawn through
    // `bodies` when given (several books of one batch share it), else through a cache of the
    // book's own.
    PdfBook(QIODevice &device, QString target, BodyDrawCache *bodies = nullptr);
    ~PdfBook();
    PdfBook(const PdfBook &) = delete;
    PdfBook &operator=(const PdfBook &) = delete;

    // Appends all pages of `document`, each with the document's own page set-up. Throws
    // VeldoraError when the writer cannot start.
    void add(const RichDocument &document);
    int pageCount() const { return m_pages; }
    // Writes the fonts and the cross-reference table. A book without pages writes nothing.
    void finish();

private:
    QString m_target;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<BodyDrawCache> m_ownBodies;
    BodyDrawCache *m_bodies;
    int m_pages = 0;
};
