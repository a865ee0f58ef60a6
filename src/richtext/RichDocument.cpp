#include "richtext/RichDocument.h"

#include "platform/SafeFile.h"
#include "platform/VeldoraError.h"
#include "richtext/DocumentFonts.h"
#include "richtext/ImageResource.h"
#include "richtext/LayoutUnits.h"
#include "richtext/PagePainter.h"
#include "richtext/PixelPictures.h"
#include "richtext/RichContent.h"
#include "richtext/TextProperties.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <optional>
#include <tuple>
#include <vector>

struct RichDocument::Parts {
    RichContent content;
    // A copy's body is laid out empty at its page size and then filled inside this edit block;
    // closing the block (ensureLayout) lays the whole body out in one pass. Setting the page
    // size of a filled body instead lays it out in steps that each lay the last table out again.
    std::optional<QTextCursor> openEdit;
};

namespace {

// The resource name of a picture replaceAllWithImage puts in: its cache key names it, so the
// same picture is kept once and no other takes its place unless replaceImageLater puts it there.
QString imageName(const QImage &image)
{
    return QStringLiteral("veldora-image:%1").arg(image.cacheKey());
}

void appendBlockText(const QTextBlock &block, QString &out)
{
    if (block.blockFormat().boolProperty(TextProperties::Filler))
        return;
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter);
    out += text;
}

void appendFrameText(QTextFrame *frame, QString &out, bool flat);

void appendTableText(QTextTable *table, QString &out, bool flat)
{
    const int rows = table->rows(), columns = table->columns();
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A square covered by a merged cell shows the cell on its left or above; the
            // comparison looks at the grid only, where row() and column() search the cells.
            if ((c > 0 && table->cellAt(r, c - 1) == cell) || (r > 0 && table->cellAt(r - 1, c) == cell))
                continue;
            // The block, not a cursor: a cursor outside an edit lays its block's line out.
            if (table->document()
                    ->findBlock(cell.firstPosition())
                    .blockFormat()
                    .boolProperty(TextProperties::RowSpacer))
                continue;
            QString text;
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                QString part;
                if (QTextFrame *child = it.currentFrame())
                    appendFrameText(child, part, true);
                else
                    appendBlockText(it.currentBlock(), part);
                part = part.trimmed();
                if (part.isEmpty())
                    continue;
                if (!text.isEmpty())
                    text += QLatin1Char(' ');
                text += part;
            }
            text.replace(QChar::LineSeparator, QLatin1Char(' '));
            text.replace(QLatin1Char('\t'), QLatin1Char(' '));
            cells.append(text);
        }
        if (flat) {
            out += cells.join(QLatin1Char(' '));
            out += QLatin1Char(' ');
        } else {
            out += cells.join(QLatin1Char('\t'));
            out += QLatin1Char('\n');
        }
    }
}

void appendFrameText(QTextFrame *frame, QString &out, bool flat)
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        appendTableText(table, out, flat);
        return;
    }
    for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            appendFrameText(child, out, flat);
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (block.blockFormat().boolProperty(TextProperties::Filler))
            continue;
        QString line;
        appendBlockText(block, line);
        if (flat) {
            out += line;
            out += QLatin1Char(' ');
        } else {
            line.replace(QChar::LineSeparator, QLatin1Char('\n'));
            out += line;
            out += QLatin1Char('\n');
        }
    }
}

// Where the body goes on the page: the headers and footers are laid out at the text width,
// and the tallest of them decides for every page, as the body is one layout cut into equal
// pages. Returns the body's top and height, twips.
std::pair<qreal, qreal> layOutMargins(const RichContent &c, const PageSetup &page)
{
    const qreal width = page.textWidth();
    qreal top = page.marginTop;
    qreal bottom = page.marginBottom;
    // An empty part is neither drawn nor measured, so it is not laid out either (each layout of
    // an empty part cost as much as a paragraph of the body).
    for (QTextDocument *part : {c.header.get(), c.headerFirst.get(), c.headerLeft.get()}) {
        if (part->isEmpty())
            continue;
        if (part->pageSize() != QSizeF(width, -1))
            part->setPageSize(QSizeF(width, -1)); // as long as they are
        top = std::max(top, page.headerY + part->size().height());
    }
    for (QTextDocument *part : {c.footer.get(), c.footerFirst.get(), c.footerLeft.get()}) {
        if (part->isEmpty())
            continue;
        if (part->pageSize() != QSizeF(width, -1))
            part->setPageSize(QSizeF(width, -1));
        bottom = std::max(bottom, page.footerY + part->size().height());
    }
    return {top, std::max<qreal>(page.paperHeight - top - bottom, 720)};
}

bool isProtected(QTextDocument *document, int start, int end)
{
    QTextCursor probe(document);
    for (int p = start; p < end; ++p) {
        probe.setPosition(p + 1);
        if (probe.charFormat().boolProperty(TextProperties::Protected))
            return true;
    }
    return false;
}

} // namespace

RichDocument::RichDocument(QObject *parent) : QObject(parent), m_parts(std::make_unique<Parts>())
{
    // An empty A4 page until something is loaded.
    setContent(RichContent::blank());
}

RichDocument::~RichDocument() = default;

void RichDocument::load(RichContent &&content)
{
    setContent(std::move(content));
}

void RichDocument::loadCopy(const RichContent &content)
{
    setContent(content.copy());
}

void RichDocument::loadCopy(const ContentSnapshot &content)
{
    std::optional<QTextCursor> openEdit;
    RichContent copy = content.copy([&openEdit](RichContent &c) {
        DocumentFonts::installPending();
        const qreal bodyHeight = layOutMargins(c, c.pageSetup).second;
        c.body->setPageSize(QSizeF(c.pageSetup.textWidth(), bodyHeight)); // empty: nothing to lay out
        openEdit.emplace(c.body.get());
        openEdit->beginEditBlock();
    });
    setContent(std::move(copy), std::move(openEdit));
}

void RichDocument::setContent(RichContent &&content, std::optional<QTextCursor> openEdit)
{
    const bool pageChanged = !(content.pageSetup == m_pageSetup);
    m_parts->openEdit.reset();
    m_parts->content = std::move(content);
    m_parts->openEdit = std::move(openEdit); // before anyone hears of the new content
    m_pageSetup = m_parts->content.pageSetup;
    m_layoutPending = true; // the reader leaves the new parts unlaid
    Q_EMIT loaded();
    Q_EMIT contentChanged();
    if (pageChanged)
        Q_EMIT pageSetupChanged();
}

int RichDocument::replaceAll(const QString &find, const QString &replace)
{
    return replaceAll(QList<std::pair<QString, QString>>{{find, replace}});
}

// All replacements of one call go into one edit block, opened at the first change, so the
// pages are laid out again once and not after every replacement (in a large table a tenfold
// difference); the document announces the change once at the end.
//
// The search is QTextDocument::find's, paragraph by paragraph with letter case ignored and a
// no-break space taken as a space, but run on a copy of the body's text kept up to date through
// the replacements: one copy for all passes instead of each paragraph's text made again for
// every placeholder.
class RichDocument::EditBatch
{
public:
    explicit EditBatch(RichDocument &document) : m_document(document), m_cursor(document.bodyText()) { }
    EditBatch(const EditBatch &) = delete;
    EditBatch &operator=(const EditBatch &) = delete;
    ~EditBatch()
    {
        if (m_editing)
            m_cursor.endEditBlock();
        if (m_count > 0)
            Q_EMIT m_document.contentChanged();
    }

    int count() const { return m_count; }

    // Replaces every occurrence of `find` in the body (letter case ignored) that is not
    // protected. `replaceMatch` edits the selected occurrence, given the format of its first
    // character, and returns the text it put in its place; the search goes on behind it.
    template <typename ReplaceMatch>
    void replaceEach(const QString &find, ReplaceMatch replaceMatch)
    {
        if (find.isEmpty())
            return;
        QTextDocument *body = m_document.bodyText();
        const bool mirrored = mirror() && mirrorable(find);
        const QString needle = mirrored ? folded(find, false) : QString();
        int from = 0;
        for (;;) {
            QTextCursor match;
            if (mirrored) {
                const qsizetype at = m_text.indexOf(needle, from);
                if (at < 0)
                    break;
                match = QTextCursor(body);
                match.setPosition(int(at));
                match.setPosition(int(at + find.size()), QTextCursor::KeepAnchor);
            } else {
                match = body->find(find, from);
                if (match.isNull())
                    break;
            }
            const int start = match.selectionStart();
            if (isProtected(body, start, match.selectionEnd())) {
                from = start + 1;
                continue;
            }
            if (!m_editing) {
                m_document.suspendLayout();
                m_cursor.beginEditBlock();
                m_editing = true;
            }
            QTextCursor first(body);
            first.setPosition(start + 1);
            const QString inserted = replaceMatch(match, first.charFormat());
            from = start + int(inserted.size());
            ++m_count;
            if (!mirrored || !mirrorable(inserted))
                m_mirror = MirrorStale;
            else
                m_text.replace(start, find.size(), folded(inserted));
        }
    }

private:
    // Text as QTextDocument::find compares it: letter case folded and, in the document's text
    // (not in what is searched for), no-break spaces as spaces. Character for character, so
    // positions stay those of the document.
    static QString folded(const QString &text, bool inDocument = true)
    {
        QString out = text;
        for (QChar &c : out)
            c = inDocument && c == QChar::Nbsp ? QChar(u' ') : c.toCaseFolded();
        return out;
    }
    // Text the copy can stand for: no paragraph or frame marks (a match never spans
    // paragraphs, and inserting such marks changes the document's length) and no surrogates
    // (letter case is folded per character here, per code point by find).
    static bool mirrorable(const QString &text)
    {
        for (const QChar c : text) {
            if (c.isSurrogate() || c == QChar::ParagraphSeparator || c == u'\n' || c == u'\r' || c == QChar(0xfdd0)
                || c == QChar(0xfdd1)) // beginning and end of a frame
                return false;
        }
        return true;
    }
    // The copy of the body's text, made on first use and again after an edit it could not
    // follow; false when the body holds text it cannot stand for.
    bool mirror()
    {
        if (m_mirror == MirrorStale) {
            const QString raw = m_document.bodyText()->toRawText();
            bool surrogates = false;
            for (const QChar c : raw)
                surrogates = surrogates || c.isSurrogate();
            m_mirror = surrogates ? MirrorNone : MirrorKept;
            if (m_mirror == MirrorKept)
                m_text = folded(raw);
        }
        return m_mirror == MirrorKept;
    }

    enum Mirror {
        MirrorStale,
        MirrorKept,
        MirrorNone
    };
    RichDocument &m_document;
    QTextCursor m_cursor;
    bool m_editing = false;
    int m_count = 0;
    Mirror m_mirror = MirrorStale;
    QString m_text;
};

int RichDocument::replaceAll(const QList<std::pair<QString, QString>> &replacements)
{
    EditBatch batch(*this);
    for (const auto &pair : replacements) {
        // Not a structured binding: clang before 16 cannot capture one.
        const QString &replace = pair.second;
        batch.replaceEach(pair.first, [&replace](QTextCursor &match, const QTextCharFormat &format) {
            if (replace.isEmpty())
                match.removeSelectedText();
            else
                match.insertText(replace, format);
            return replace;
        });
    }
    return batch.count();
}

int RichDocument::replaceAllWithImage(const QString &find, const QImage &image, const QSizeF &sizeTwips)
{
    return replaceAllWithImage(find, [&image, &sizeTwips] { return std::pair(image, sizeTwips); });
}

int RichDocument::replaceAllWithImage(const QString &find, const std::function<std::pair<QImage, QSizeF>()> &picture)
{
    if (find.isEmpty())
        return 0;
    QTextDocument *document = bodyText();
    std::optional<std::pair<QImage, QSizeF>> made;
    QString name;
    EditBatch batch(*this);
    batch.replaceEach(find, [&](QTextCursor &match, const QTextCharFormat &charFormat) {
        if (!made) {
            made = picture();
            if (!made->first.isNull()) {
                name = imageName(made->first);
                document->addResource(
                    QTextDocument::ImageResource, QUrl(name), ImageResource::forDocument(made->first));
                if (made->first.depth() == 1)
                    PixelPictures::install(*document);
            }
        }
        if (made->first.isNull()) {
            match.removeSelectedText();
            return QString();
        }
        QTextImageFormat format;
        format.merge(charFormat);
        format.setName(name);
        if (made->first.depth() == 1)
            format.setProperty(TextProperties::PixelPicture, true);
        format.setWidth(LayoutUnits::formatLength(made->second.width()));
        format.setHeight(LayoutUnits::formatLength(made->second.height()));
        match.removeSelectedText();
        match.insertImage(format);
        return QString(QChar::ObjectReplacementCharacter);
    });
    return batch.count();
}

QString RichDocument::plainText() const
{
    QString out;
    appendFrameText(body()->rootFrame(), out, false);
    return out;
}

QTextDocument *RichDocument::body() const
{
    // Qt completes the structure of a document (its tables) only when its edit ends: whoever
    // looks at the body gets it whole, laid out or not.
    if (m_parts->openEdit) {
        QTextCursor edit = *std::exchange(m_parts->openEdit, std::nullopt);
        bodyText()->setPageSize(QSizeF(0, 0)); // no layout now; ensureLayout() sets the size
        edit.endEditBlock();
    }
    return bodyText();
}

QTextDocument *RichDocument::bodyText() const
{
    return m_parts->content.body.get();
}

QTextDocument *RichDocument::header() const
{
    return m_parts->content.header.get();
}

QTextDocument *RichDocument::footer() const
{
    return m_parts->content.footer.get();
}

QTextDocument *RichDocument::headerOf(int pageIndex) const
{
    const RichContent &c = m_parts->content;
    if (pageIndex == 0 && c.titlePage)
        return c.headerFirst.get();
    // Page 1 is a right-hand page, so odd indices are left-hand ones.
    if (pageIndex % 2 == 1 && c.facingPages && !c.headerLeft->isEmpty())
        return c.headerLeft.get();
    return c.header.get();
}

QTextDocument *RichDocument::footerOf(int pageIndex) const
{
    const RichContent &c = m_parts->content;
    if (pageIndex == 0 && c.titlePage)
        return c.footerFirst.get();
    if (pageIndex % 2 == 1 && c.facingPages && !c.footerLeft->isEmpty())
        return c.footerLeft.get();
    return c.footer.get();
}

QList<QTextDocument *> RichDocument::headersAndFooters(bool headers) const
{
    const RichContent &c = m_parts->content;
    if (headers)
        return {c.header.get(), c.headerFirst.get(), c.headerLeft.get()};
    return {c.footer.get(), c.footerFirst.get(), c.footerLeft.get()};
}

const PageSetup &RichDocument::pageSetup() const
{
    return m_pageSetup;
}

void RichDocument::setPageSetup(const PageSetup &setup)
{
    PageSetup normalized = setup;
    normalized.normalize();
    if (normalized == m_pageSetup)
        return;
    m_pageSetup = normalized;
    suspendLayout();
    Q_EMIT pageSetupChanged();
}

void RichDocument::suspendLayout()
{
    // A null page size makes Qt's layout ignore changes until a real size is set again.
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    bodyText()->setPageSize(QSizeF(0, 0));
    for (QTextDocument *part : headersAndFooters(true) + headersAndFooters(false))
        part->setPageSize(QSizeF(0, 0));
}

void RichDocument::ensureLayout() const
{
    if (m_layoutPending)
        layOut();
}

void RichDocument::layOut() const
{
    DocumentFonts::installPending();
    m_layoutPending = false;
    std::tie(m_bodyTop, m_bodyHeight) = layOutMargins(m_parts->content, m_pageSetup);
    const QSizeF bodySize(m_pageSetup.textWidth(), m_bodyHeight);
    QTextDocument *text = bodyText();
    // A block's layout drops its shaped glyphs when its lines are made, and drawing the page
    // shapes all the text again; kept, the drawing reuses them (a batch of receipts: 4 % less
    // time a document).
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    if (m_parts->openEdit) {
        QTextCursor edit = *std::exchange(m_parts->openEdit, std::nullopt);
        const bool sized = text->pageSize() == bodySize;
        if (!sized)
            text->setPageSize(QSizeF(0, 0)); // the page changed since the copy: no layout yet
        edit.endEditBlock();                 // the layout of the whole body, in one pass
        if (sized)
            return;
    }
    text->setPageSize(bodySize);
}

qreal RichDocument::bodyTop() const
{
    ensureLayout();
    return m_bodyTop;
}

qreal RichDocument::bodyHeight() const
{
    ensureLayout();
    return m_bodyHeight;
}

int RichDocument::pageCount() const
{
    ensureLayout();
    return std::max(1, bodyText()->pageCount());
}

void RichDocument::paintPage(
    QPainter &painter, int pageIndex, const QRectF &clip, int selectionStart, int selectionEnd) const
{
    ensureLayout();
    PagePainter(*this).paintPage(painter, pageIndex, clip, selectionStart, selectionEnd);
}

QByteArray RichDocument::pdfBytes(const QString &target, const PdfDocumentInfo &info) const
{
    ensureLayout();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(PdfResolution);
        writer.setCreator(QCoreApplication::applicationName());
        writer.setTitle(info.title);
        const PagePainter painter(*this);
        painter.paintPages(writer, PagePainter::printOrder(pageCount(), 0, 0, 1, true), target);
    }
    // The writer knows a title only: the author, subject and keywords are added after it.
    return withDocumentInfo(buffer.data(), info);
}

void RichDocument::exportPdf(const QString &path, const PdfDocumentInfo &info) const
{
    // The PDF is made in memory and written in one piece, so a disk that fills up half-way
    // leaves the old file as it was and says so, instead of a cut PDF.
    SafeFile::write(path, pdfBytes(QDir::toNativeSeparators(path), info));
}
