#include "richtext/PagePainter.h"

#include "platform/VeldoraError.h"
#include "richtext/LayoutUnits.h"
#include "richtext/RichDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QAbstractTextDocumentLayout::PaintContext context(const QRectF &clip)
{
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.palette.setColor(QPalette::Text, Qt::black);
    ctx.clip = clip;
    return ctx;
}

} // namespace

PagePainter::PagePainter(const RichDocument &document) : m_document(document) { }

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
    const QRectF docClip = band.intersected(visible).translated(-page.marginLeft, pageIndex * height - bodyTop);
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
    body->documentLayout()->draw(&painter, ctx);
    painter.restore();

    if (QTextDocument *header = m_document.header(); header && !header->isEmpty()) {
        painter.save();
        painter.translate(page.marginLeft, page.headerY);
        header->documentLayout()->draw(&painter, context(QRectF(visible.translated(-page.marginLeft, -page.headerY))));
        painter.restore();
    }
    if (QTextDocument *footer = m_document.footer(); footer && !footer->isEmpty()) {
        painter.save();
        const qreal top = page.paperHeight - page.footerY - footer->size().height();
        painter.translate(page.marginLeft, top);
        footer->documentLayout()->draw(&painter, context(QRectF(visible.translated(-page.marginLeft, -top))));
        painter.restore();
    }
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
