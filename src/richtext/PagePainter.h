#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class BodyDrawCache;
class QTextDocument;
class QPagedPaintDevice;
class RichDocument;

// Paints the pages of a RichDocument: the body's share of the page between the margins, the
// header and the footer. The view, the printer and the PDF writer all paint through here, so
// what the user sees is what comes out of the printer.
class PagePainter
{
public:
    // With `bodies`, the body is drawn through that cache wherever no selection is shown.
    explicit PagePainter(const RichDocument &document, BodyDrawCache *bodies = nullptr);

    // Coordinates of `painter`: twips, paper's top left corner at the origin.
    void paintPage(QPainter &painter, int pageIndex, const QRectF &clip, int selectionStart, int selectionEnd) const;
    // Paints the pages of `order` (1-based, repeats allowed) onto a printer or a PDF writer,
    // whose page layout follows the document's page set-up and whose full page is the paper.
    // Throws VeldoraError naming `target` when the device cannot start or `order` is empty.
    void paintPages(QPagedPaintDevice &device, const QList<int> &order, const QString &target) const;

    // The order in which pages go out: 1-based page numbers, copies included.
    static QList<int> printOrder(int pageCount, int fromPage, int toPage, int copies, bool collate);

    // A copy of a header or footer with its page number fields showing `page` and
    // `pageCount`, laid out as `part` is; null when `part` has no such field.
    static std::unique_ptr<QTextDocument> withPageNumbers(const QTextDocument &part, int page, int pageCount);

private:
    const RichDocument &m_document;
    BodyDrawCache *m_bodies;
};
