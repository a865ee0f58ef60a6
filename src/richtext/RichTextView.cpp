#include "richtext/RichTextView.h"

#include "platform/Prompts.h"
#include "richtext/PageSetup.h"
#include "richtext/RichTextViewAccessible.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWindow>

namespace {
constexpr int Gap = 16; // pixels around and between pages
}

RichTextView::RichTextView(QWidget *parent) : QAbstractScrollArea(parent), m_document(std::make_unique<RichDocument>())
{
    RichTextViewAccessible::install();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    setMinimumSize(200, 150);

    auto *copyAction = new QAction(tr("Копировать"), this);
    copyAction->setShortcut(QKeySequence::Copy);
    copyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(copyAction, &QAction::triggered, this, &RichTextView::copy);
    addAction(copyAction);
    auto *selectAllAction = new QAction(tr("Выделить все"), this);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    selectAllAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(selectAllAction, &QAction::triggered, this, &RichTextView::selectAll);
    addAction(selectAllAction);

    connect(m_document.get(), &RichDocument::loaded, this, &RichTextView::onLoaded);
    // A screen reader that follows the view reads the filled document again.
    connect(m_document.get(), &RichDocument::contentChanged, this, [this] {
        if (QAccessible::isActive()) {
            QAccessibleEvent changed(this, QAccessible::VisibleDataChanged);
            QAccessible::updateAccessibility(&changed);
        }
    });
    // A fill makes a load and a score of replacements in a row; the pages are laid out once,
    // when the event loop comes back.
    connect(m_document.get(), &RichDocument::contentChanged, this, [this] {
        m_anchor = m_position = 0;
        scheduleRelayout();
    });
    connect(m_document.get(), &RichDocument::pageSetupChanged, this, &RichTextView::scheduleRelayout);
    relayout();
}

RichTextView::~RichTextView() = default;

RichDocument &RichTextView::document() const
{
    return *m_document;
}

int RichTextView::replaceAll(const QString &find, const QString &replace)
{
    return m_document->replaceAll(find, replace);
}

QString RichTextView::plainText() const
{
    return m_document->plainText();
}

void RichTextView::onLoaded()
{
    // Paper chosen in the printer set-up outlives the reloads of the template.
    if (m_chosenPaper) {
        PageSetup setup = m_document->pageSetup();
        setup.takePaperFrom(*m_chosenPaper);
        m_document->setPageSetup(setup);
    }
}

void RichTextView::setZoomMode(ZoomMode mode)
{
    m_mode = mode;
    relayout();
}

void RichTextView::setZoomPercent(int percent)
{
    m_percent = std::clamp(percent, MinZoom, MaxZoom);
    m_mode = ZoomMode::Percent;
    relayout();
}

RichTextView::ZoomMode RichTextView::zoomMode() const
{
    return m_mode;
}

int RichTextView::zoomPercent() const
{
    return m_percent;
}

qreal RichTextView::effectiveZoom() const
{
    return m_zoom;
}

qreal RichTextView::pixelsPerTwip() const
{
    return m_zoom * logicalDpiX() / PageSetup::TwipsPerInch;
}

QSizeF RichTextView::pageSizePixels() const
{
    const PageSetup &page = m_document->pageSetup();
    return QSizeF(page.paperWidth, page.paperHeight) * pixelsPerTwip();
}

QRectF RichTextView::pageRect(int page) const
{
    const QSizeF size = pageSizePixels();
    const qreal contentWidth = std::max(size.width() + 2 * Gap, qreal(viewport()->width()));
    const qreal x = (contentWidth - size.width()) / 2;
    return QRectF(QPointF(x, Gap + page * (size.height() + Gap)), size);
}

void RichTextView::scheduleRelayout()
{
    viewport()->update();
    if (m_relayoutScheduled)
        return;
    m_relayoutScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_relayoutScheduled = false;
        relayout();
    });
}

void RichTextView::relayout()
{
    const PageSetup &page = m_document->pageSetup();
    const qreal unit = logicalDpiX() / PageSetup::TwipsPerInch; // pixels per twip at 100 %
    const qreal availableWidth = std::max(1, viewport()->width() - 2 * Gap);
    const qreal availableHeight = std::max(1, viewport()->height() - 2 * Gap);
    const qreal previous = m_zoom;
    switch (m_mode) {
    case ZoomMode::PageWidth:
        m_zoom = availableWidth / (page.paperWidth * unit);
        break;
    case ZoomMode::WholePage:
        m_zoom = std::min(availableWidth / (page.paperWidth * unit), availableHeight / (page.paperHeight * unit));
        break;
    case ZoomMode::Percent:
        m_zoom = m_percent / 100.0;
        break;
    }
    m_zoom = std::max(m_zoom, 0.01);

    if (!qFuzzyCompare(previous, m_zoom))
        Q_EMIT zoomChanged();

    // Until the window is on screen the pages are not counted: laying the document out would
    // only keep the window from showing. The view counts them once shown.
    const QWindow *handle = window()->windowHandle();
    if (!handle || !handle->isExposed())
        m_rangesStale = true;
    else
        updateScrollRanges();
    viewport()->update();
}

void RichTextView::updateScrollRanges()
{
    m_rangesStale = false;
    const QSizeF size = pageSizePixels();
    const int pages = m_document->pageCount();
    const int contentWidth = qCeil(size.width()) + 2 * Gap;
    const int contentHeight = qCeil(pages * (size.height() + Gap)) + Gap;
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
}

void RichTextView::scheduleScrollRanges()
{
    // The ranges alone: what is painted does not depend on them.
    QTimer::singleShot(0, this, [this] {
        if (m_rangesStale)
            updateScrollRanges();
    });
}

void RichTextView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    if (m_rangesStale)
        scheduleScrollRanges();
}

void RichTextView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void RichTextView::paintEvent(QPaintEvent *event)
{
    // Painted means on screen: the pages can be counted now.
    if (m_rangesStale)
        scheduleScrollRanges();
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRectF exposed = QRectF(event->rect()).translated(scroll);
    const qreal scale = pixelsPerTwip();
    const int start = std::min(m_anchor, m_position);
    const int end = std::max(m_anchor, m_position);
    for (int i = 0, n = m_document->pageCount(); i < n; ++i) {
        const QRectF rect = pageRect(i);
        if (rect.bottom() < exposed.top())
            continue;
        if (rect.top() > exposed.bottom())
            break;
        const QRectF onScreen = rect.translated(-scroll);
        painter.fillRect(onScreen.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(onScreen, Qt::white);
        painter.save();
        painter.translate(onScreen.topLeft());
        painter.scale(scale, scale);
        const QRectF clip = QRectF(exposed.translated(-rect.topLeft())).intersected(QRectF(QPointF(0, 0), rect.size()));
        m_document->paintPage(painter, i, QRectF(clip.topLeft() / scale, clip.size() / scale), start, end);
        painter.restore();
    }
}

int RichTextView::positionAt(const QPoint &viewportPoint) const
{
    const QPointF point =
        QPointF(viewportPoint) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int pages = m_document->pageCount();
    const QSizeF size = pageSizePixels();
    int page = int((point.y() - Gap) / (size.height() + Gap));
    page = std::clamp(page, 0, pages - 1);
    const QRectF rect = pageRect(page);
    const PageSetup &setup = m_document->pageSetup();
    const qreal scale = pixelsPerTwip();
    QPointF twips = (point - rect.topLeft()) / scale;
    const qreal top = m_document->bodyTop();
    const qreal height = m_document->bodyHeight();
    twips.setY(std::clamp(twips.y(), top, top + height));
    const QPointF inBody(twips.x() - setup.marginLeft, twips.y() - top + page * height);
    const int position = m_document->body()->documentLayout()->hitTest(inBody, Qt::FuzzyHit);
    return std::max(position, 0);
}

void RichTextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int position = positionAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = position;
    m_position = position;
    viewport()->update();
}

void RichTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_position = positionAt(event->position().toPoint());
    viewport()->update();
}

void RichTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QTextCursor cursor(m_document->body());
    cursor.setPosition(positionAt(event->position().toPoint()));
    cursor.select(QTextCursor::WordUnderCursor);
    m_anchor = cursor.selectionStart();
    m_position = cursor.selectionEnd();
    viewport()->update();
}

void RichTextView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const QList<QAction *> own = actions();
    for (QAction *action : own)
        menu.addAction(action);
    menu.exec(event->globalPos());
}

QString RichTextView::selectedText() const
{
    if (m_anchor == m_position)
        return QString();
    QTextCursor cursor(m_document->body());
    cursor.setPosition(m_anchor);
    cursor.setPosition(m_position, QTextCursor::KeepAnchor);
    QString text = cursor.selection().toPlainText();
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

void RichTextView::selectAll()
{
    QTextCursor cursor(m_document->body());
    cursor.movePosition(QTextCursor::End);
    m_anchor = 0;
    m_position = cursor.position();
    viewport()->update();
}

void RichTextView::copy() const
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

int RichTextView::currentPage() const
{
    const qreal pageHeight = pageSizePixels().height() + Gap;
    return std::clamp(int(verticalScrollBar()->value() / pageHeight), 0, m_document->pageCount() - 1);
}

QPoint RichTextView::pagePoint(int page, const QPointF &twips) const
{
    const QPointF content = pageRect(page).topLeft() + twips * pixelsPerTwip();
    return (content - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value())).toPoint();
}

QPrinter &RichTextView::printer()
{
    // Made when first needed: a printer asks the print system for its defaults, which the
    // start of the program has no use for.
    if (!m_printer)
        m_printer = PrintService::instance().newPrinter();
    return *m_printer;
}

const PrintablePages &RichTextView::pages() const
{
    return m_pages;
}

void RichTextView::print(QPrinter &printer) const
{
    PrintService::instance().print(m_pages, printer);
}

bool RichTextView::printWithDialog()
{
    return PrintService::instance().printWithDialog(m_pages, printer(), currentPage(), prompts());
}

bool RichTextView::printerSetup()
{
    const std::optional<QPageLayout> chosen =
        PrintService::instance().pageSetup(printer(), m_document->pageSetup().pageLayout(), prompts());
    if (!chosen)
        return false;
    m_chosenPaper = *chosen;
    PageSetup setup = m_document->pageSetup();
    setup.takePaperFrom(*m_chosenPaper);
    m_document->setPageSetup(setup);
    return true;
}

void RichTextView::exportPdf(const QString &path, const PdfDocumentInfo &info) const
{
    m_document->exportPdf(path, info);
}
