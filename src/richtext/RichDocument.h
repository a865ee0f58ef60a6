#pragma once

#include "richtext/PageSetup.h"
#include "richtext/PdfDocumentInfo.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

struct RichContent;
class ContentSnapshot;
class QImage;
class QPainter;
class QTextDocument;
class QRectF;
class QSizeF;

// A paged rich-text document without a window: the body, a header and a footer, each a
// QTextDocument laid out in twips at the text width of the page, and the page set-up. The view
// shows it; the fill, printing, PDF export and the command line use it directly.
//
// Every operation that fails throws VeldoraError with a message for the user.
class RichDocument : public QObject
{
    Q_OBJECT

public:
    // Text that its file marked protected carries this character property; replaceAll leaves
    // it alone.
    static constexpr int ProtectedProperty = 0x100000 + 1; // QTextFormat::UserProperty + 1

    explicit RichDocument(QObject *parent = nullptr);
    ~RichDocument() override;

    // Replaces the whole content with what a reader made (the pages are laid out when next
    // needed).
    void load(RichContent &&content);
    // Replaces the whole content with a copy of `content` (read once, shown many times).
    void loadCopy(const RichContent &content);
    void loadCopy(const ContentSnapshot &content);

    // Replaces every occurrence of `find` in the body (table cells included; header and footer
    // not searched) by `replace`: letter case ignored, no word boundaries, the inserted text
    // takes the character format of the first character it replaces, protected text left
    // unchanged, the search goes on behind the inserted text. Returns the number of
    // replacements.
    int replaceAll(const QString &find, const QString &replace);
    // Several passes of replaceAll, in order, as one change: one layout, one contentChanged.
    int replaceAll(const QList<std::pair<QString, QString>> &replacements);

    // The same search as replaceAll, but each occurrence becomes `image`, shown `sizeTwips`
    // large with the character format of the text it replaces. Returns the number of
    // replacements.
    int replaceAllWithImage(const QString &find, const QImage &image, const QSizeF &sizeTwips);
    // The same, with the picture made only when `find` occurs (outside protected text), once:
    // `picture` gives the image and its size in twips; a null image removes the occurrences.
    int replaceAllWithImage(const QString &find, const std::function<std::pair<QImage, QSizeF>()> &picture);
    // The plain text of the body: paragraphs one per line, table cells separated by a tab,
    // one table row per line.
    QString plainText() const;

    // The three parts. Their layout is brought up to date by ensureLayout(), which
    // pageCount(), painting and printing call; edits in between cost no layout.
    QTextDocument *body() const;
    QTextDocument *header() const; // empty when the file has none
    QTextDocument *footer() const;
    // The header and footer page `pageIndex` (0-based) shows: page 1's own when the file gave
    // the first page one (even an empty one), the left-hand pages' with facing pages, else
    // header() and footer().
    QTextDocument *headerOf(int pageIndex) const;
    QTextDocument *footerOf(int pageIndex) const;

    const PageSetup &pageSetup() const;
    void setPageSetup(const PageSetup &setup);

    int pageCount() const;
    // Lays the parts out at the page's text width if anything changed since the last time.
    void ensureLayout() const;
    // Where the body's text starts on every page and how tall it is, in twips: the margins,
    // unless a header or footer is too tall for them and pushes the body away, as word
    // processors do.
    qreal bodyTop() const;
    qreal bodyHeight() const;

    // Paints page `pageIndex` (0-based) with its header and footer. The painter's coordinates
    // are twips with the paper's top left corner at the origin; `clip` (twips, page
    // coordinates) limits the work when not empty. `selectionStart`/`selectionEnd` mark a
    // body selection to highlight (equal: none).
    void paintPage(
        QPainter &painter, int pageIndex, const QRectF &clip, int selectionStart = 0, int selectionEnd = 0) const;

    // Writes the document as PDF, page for page as the printer would print it, with `info` as
    // its document information.
    void exportPdf(const QString &path, const PdfDocumentInfo &info = {}) const;
    // The same PDF as bytes; `target` names it in an error.
    QByteArray pdfBytes(const QString &target, const PdfDocumentInfo &info = {}) const;
    // The resolution of the PDF's coordinates: what a high-resolution PDF printer uses, so an
    // export looks the same as "print to PDF".
    static constexpr int PdfResolution = 1200;

Q_SIGNALS:
    // A new content was loaded (contentChanged follows).
    void loaded();
    // The content was replaced or changed (load, replaceAll with at least one replacement).
    void contentChanged();
    // Paper size, orientation or margins changed, so the pages were laid out again.
    void pageSetupChanged();

private:
    // The layout ensureLayout() brings up to date.
    void layOut() const;
    class EditBatch;
    // The body as it is, even inside a copy's pending edit: for edits that need no tables.
    QTextDocument *bodyText() const;
    void suspendLayout();
    QList<QTextDocument *> headersAndFooters(bool headers) const;
    // `openEdit`: the edit block a copy's body was filled in (see loadCopy).
    void setContent(RichContent &&content, std::optional<QTextCursor> openEdit = std::nullopt);

    struct Parts;
    std::unique_ptr<Parts> m_parts;
    PageSetup m_pageSetup;
    mutable bool m_layoutPending = true;
    mutable qreal m_bodyTop = 0;
    mutable qreal m_bodyHeight = 0;
};
