#include "richtext/PagePainter.h"

#include "platform/VeldoraError.h"
#include "richtext/BodyDrawCache.h"
#include "richtext/LayoutUnits.h"
#include "richtext/RichDocument.h"
#include "richtext/TextProperties.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Draws the borders of the paragraphs of `document` that meet `clip` (document coordinates).
// Qt's blocks have no borders of their own; the reader leaves them room in the margins.
void paintParagraphBorders(QPainter &painter, QTextDocument *document, const QRectF &clip)
{
    if (!document->property(TextProperties::HasParagraphBorders).toBool())
        return;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (!format.hasProperty(TextProperties::ParagraphBorders))
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextLayout *lines = block.layout();
        if (!lines || lines->lineCount() == 0)
            continue;
        const QList<QPen> pens = format.property(TextProperties::ParagraphBorders).value<QList<QPen>>();
        const QList<qreal> spaces = format.property(TextProperties::ParagraphBorderSpace).value<QList<qreal>>();
        if (pens.size() != 4 || spaces.size() != 6)
            continue;
        const QTextLine last = lines->lineAt(lines->lineCount() - 1);
        const qreal textTop = rect.y();
        const qreal textBottom = rect.y() + last.y() + last.height();
        // From the paragraph's left indent to its right one.
        const qreal left = rect.x() + format.leftMargin();
        const qreal right = rect.x() + last.x() + last.width();
        const qreal top = textTop - spaces[0] - pens[0].widthF() / 2;
        const qreal bottom = textBottom + spaces[2] + pens[2].widthF() / 2;
        if (!clip.isNull() && (bottom + pens[2].widthF() < clip.top() || top - pens[0].widthF() > clip.bottom()))
            continue;
        const qreal outerLeft = left - spaces[1] - pens[1].widthF() / 2;
        const qreal outerRight = right + spaces[3] + pens[3].widthF() / 2;
        painter.save();
        if (pens[0].style() != Qt::NoPen) {
            painter.setPen(pens[0]);
            painter.drawLine(QLineF(pens[1].style() != Qt::NoPen ? outerLeft : left, top,
                pens[3].style() != Qt::NoPen ? outerRight : right, top));
        }
        if (pens[2].style() != Qt::NoPen) {
            painter.setPen(pens[2]);
            painter.drawLine(QLineF(pens[1].style() != Qt::NoPen ? outerLeft : left, bottom,
                pens[3].style() != Qt::NoPen ? outerRight : right, bottom));
        }
        const qreal sideTop = pens[0].style() != Qt::NoPen ? top : textTop - spaces[4];
        const qreal sideBottom = pens[2].style() != Qt::NoPen ? bottom : textBottom + spaces[5];
        if (pens[1].style() != Qt::NoPen) {
            painter.setPen(pens[1]);
            painter.drawLine(QLineF(outerLeft, sideTop, outerLeft, sideBottom));
        }
        if (pens[3].style() != Qt::NoPen) {
            painter.setPen(pens[3]);
            painter.drawLine(QLineF(outerRight, sideTop, outerRight, sideBottom));
        }
        painter.restore();
    }
}

QAbstractTextDocumentLayout::PaintContext context(const QRectF &clip)
{
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.clip = clip;
    return ctx;
}

} // namespace

PagePainter::PagePainter(const RichDocument &document, BodyDrawCache *bodies) : m_document(document), m_bodies(bodies)
{
}

void PagePainter::paintPage(
    QPainter &painter, int pageIndex, const QRectF &clip, int selectionStart, int selectionEnd) const
{
    const PageSetup &page = m_document.pageSetup();
    const qreal height = m_document.bodyHeight();
    const qreal bodyTop = m_document.bodyTop();
    const QRectF paper(0, 0, page.paperWidth, page.paperHeight);
    const QRectF visible = clip.isValid() ? clip.intersected(paper) : paper;
    if (visible.isEmpty())
        return;

    // The body: only this page's band of the one long layout, but wide enough for tables that
    // reach into the margins.
    painter.save();
    const QRectF band(0, bodyTop, page.paperWidth, height);
    painter.setClipRect(band.intersected(visible), Qt::IntersectClip);
    painter.translate(page.marginLeft, bodyTop - pageIndex * height);
    // Lines that touch the band's edges belong to the pages before and after: a twip in, so that
    // they are not drawn clipped away, where a PDF's text layer would still hold them.
    const QRectF docClip =
        band.intersected(visible).translated(-page.marginLeft, pageIndex * height - bodyTop).adjusted(0, 1, 0, -1);
    auto ctx = context(docClip);
    QTextDocument *body = m_document.body();
    if (selectionEnd > selectionStart) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = QTextCursor(body);
        selection.cursor.setPosition(selectionStart);
        selection.cursor.setPosition(selectionEnd, QTextCursor::KeepAnchor);
        selection.format.setBackground(QColor(51, 153, 255, 120));
        ctx.selections.append(selection);
    }
    if (!m_bodies || !ctx.selections.isEmpty() || !m_bodies->draw(painter, body, docClip))
        body->documentLayout()->draw(&painter, ctx);
    paintParagraphBorders(painter, body, docClip);
    painter.restore();

    const int pageCount = m_document.pageCount();
    if (QTextDocument *header = m_document.headerOf(pageIndex); header && !header->isEmpty()) {
        const auto numbered = withPageNumbers(*header, pageIndex + 1, pageCount);
        QTextDocument *shown = numbered ? numbered.get() : header;
        painter.save();
        painter.translate(page.marginLeft, page.headerY);
        const QRectF partClip = visible.translated(-page.marginLeft, -page.headerY);
        shown->documentLayout()->draw(&painter, context(partClip));
        paintParagraphBorders(painter, shown, partClip);
        painter.restore();
    }
    if (QTextDocument *footer = m_document.footerOf(pageIndex); footer && !footer->isEmpty()) {
        const auto numbered = withPageNumbers(*footer, pageIndex + 1, pageCount);
        QTextDocument *shown = numbered ? numbered.get() : footer;
        painter.save();
        const qreal top = page.paperHeight - page.footerY - shown->size().height();
        painter.translate(page.marginLeft, top);
        const QRectF partClip = visible.translated(-page.marginLeft, -top);
        shown->documentLayout()->draw(&painter, context(partClip));
        paintParagraphBorders(painter, shown, partClip);
        painter.restore();
    }
}

std::unique_ptr<QTextDocument> PagePainter::withPageNumbers(const QTextDocument &part, int page, int pageCount)
{
    struct Field {
        int position;
        int length;
        int kind;
        QTextCharFormat format;
    };
    QList<Field> fields;
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int kind = fragment.charFormat().intProperty(TextProperties::PageField);
            if (kind)
                fields.append({fragment.position(), fragment.length(), kind, fragment.charFormat()});
        }
    }
    if (fields.isEmpty())
        return nullptr;
    std::unique_ptr<QTextDocument> copy(part.clone());
    copy->setUndoRedoEnabled(false);
    copy->documentLayout()->setPaintDevice(LayoutUnits::device());
    copy->setProperty(TextProperties::HasParagraphBorders, part.property(TextProperties::HasParagraphBorders));
    QTextCursor cursor(copy.get());
    // From the end, so that the positions before stay valid.
    for (auto field = fields.crbegin(); field != fields.crend(); ++field) {
        cursor.setPosition(field->position);
        cursor.setPosition(field->position + field->length, QTextCursor::KeepAnchor);
        cursor.insertText(QString::number(field->kind == 1 ? page : pageCount), field->format);
    }
    copy->setPageSize(QSizeF(part.pageSize().width(), -1));
    return copy;
}

QList<int> PagePainter::printOrder(int pageCount, int fromPage, int toPage, int copies, bool collate)
{
    if (fromPage <= 0 && toPage <= 0) {
        fromPage = 1;
        toPage = pageCount;
    }
    fromPage = std::max(fromPage, 1);
    toPage = std::min(toPage <= 0 ? pageCount : toPage, pageCount);
    copies = std::clamp(copies, 1, 999);
    QList<int> order;
    if (fromPage > toPage)
        return order;
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = fromPage; p <= toPage; ++p)
                order.append(p);
    } else {
        for (int p = fromPage; p <= toPage; ++p)
            for (int c = 0; c < copies; ++c)
                order.append(p);
    }
    return order;
}

void PagePainter::paintPages(QPagedPaintDevice &device, const QList<int> &order, const QString &target) const
{
    if (order.isEmpty())
        throw VeldoraError(
            QCoreApplication::translate("PagePainter", "В документе нет страниц для вывода в «%1».").arg(target));
    // The pages are painted from the paper's corner: the margins are the document's own.
    QPageLayout layout = m_document.pageSetup().pageLayout();
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device))
        throw VeldoraError(QCoreApplication::translate("PagePainter", "Не удалось начать печать в «%1».").arg(target));
    const qreal scale = device.logicalDpiX() / LayoutUnits::DotsPerInch;
    bool first = true;
    for (int page : order) {
        if (!first)
            device.newPage();
        first = false;
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, page - 1, QRectF(), 0, 0);
        painter.restore();
    }
    painter.end();
}
