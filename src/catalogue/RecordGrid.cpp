#include "catalogue/RecordGrid.h"

#include "catalogue/RecordGridModel.h"
#include "data/DataSet.h"
#include "platform/VeldoraError.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimerEvent>

namespace {

// Wraps every cell's text at its column's width and sizes the row to it; a preview line
// spans the grid and stops after a number of lines, the last one ending in "…".
class WrappingDelegate final : public QStyledItemDelegate
{
public:
    WrappingDelegate(RecordGrid *grid, int previewLines)
        : QStyledItemDelegate(grid), m_grid(grid), m_previewLines(previewLines)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const bool preview = m_grid->recordModel()->isPreview(index);
        const int width = qMax(20, textWidth(index, preview));
        const QFontMetrics metrics(option.font);
        int lines = text.isEmpty() ? 1 : 0;
        if (!text.isEmpty())
            lines = wrappedLines(text, option.font, width);
        if (preview)
            lines = qMin(lines, m_previewLines);
        const int iconHeight = index.data(Qt::DecorationRole).isNull() ? 0 : 16;
        // A record's line carries its preview under it, across the whole row.
        const int below = preview ? 0 : m_grid->previewHeight(index);
        return {width, qMax(iconHeight, lines * metrics.lineSpacing()) + 6 + below};
    }

    int previewLines(const QString &text, const QFont &font, int width) const
    {
        return text.isEmpty() ? 0 : qMin(m_previewLines, wrappedLines(text, font, width));
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const bool preview = m_grid->recordModel()->isPreview(index);
        if (!preview && opt.text.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QString text = opt.text;
        opt.text.clear();
        QStyle *style = opt.widget ? opt.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        // A word longer than its column is cut at the column's edge, not drawn over the next.
        painter->setClipRect(option.rect);
        painter->setPen(
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                 : (preview ? QPalette::Dark : QPalette::Text)));
        if (preview && !(opt.state & QStyle::State_Selected))
            painter->setPen(QColor(0x1f, 0x3f, 0x7f));
        const QRect area = option.rect.adjusted(preview ? 24 : 3, 3, -3, -3);
        if (!preview && (opt.displayAlignment & Qt::AlignRight)) {
            painter->drawText(area, Qt::AlignRight | Qt::AlignTop, text);
        } else {
            drawWrapped(painter, text, opt.font, area, preview ? m_previewLines : 1000);
        }
        painter->restore();
    }

private:
    int textWidth(const QModelIndex &index, bool preview) const
    {
        if (preview)
            return m_grid->viewport()->width() - 27;
        return m_grid->columnWidth(index.column()) - 6;
    }

public:
    static int wrappedLines(const QString &text, const QFont &font, int width)
    {
        int lines = 0;
        for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, font);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                ++lines;
            }
            layout.endLayout();
        }
        return qMax(1, lines);
    }

public:
    static void drawWrapped(QPainter *painter, const QString &text, const QFont &font, const QRect &area, int maxLines)
    {
        const QFontMetrics metrics(font);
        int y = area.top();
        int drawn = 0;
        const QStringList paragraphs = text.split(QLatin1Char('\n'));
        for (qsizetype p = 0; p < paragraphs.size() && drawn < maxLines; ++p) {
            QTextLayout layout(paragraphs.at(p), font);
            layout.beginLayout();
            QList<QTextLine> lines;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(area.width());
                lines << line;
            }
            layout.endLayout();
            for (qsizetype i = 0; i < lines.size() && drawn < maxLines; ++i, ++drawn) {
                const QTextLine &line = lines.at(i);
                const bool cut = drawn == maxLines - 1 && (i + 1 < lines.size() || p + 1 < paragraphs.size());
                if (cut) {
                    const QString rest = paragraphs.at(p).mid(line.textStart());
                    painter->drawText(QPoint(area.left(), y + metrics.ascent()),
                        metrics.elidedText(rest, Qt::ElideRight, area.width()));
                } else {
                    line.draw(painter, QPointF(area.left(), y - line.y()));
                }
                y += metrics.lineSpacing();
            }
        }
    }

private:
    RecordGrid *m_grid;
    int m_previewLines;
};

WrappingDelegate *wrapping(const RecordGrid *grid)
{
    return static_cast<WrappingDelegate *>(grid->itemDelegate());
}

} // namespace

RecordGrid::RecordGrid(RecordGridModel *model, int previewLines, QWidget *parent)
    : QTreeView(parent), m_model(model), m_previewLines(previewLines)
{
    setModel(model);
    setItemDelegate(new WrappingDelegate(this, previewLines));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    setWordWrap(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Per item: the view then measures only the rows it shows, however many there are.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setIndentation(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    connect(model, &QAbstractItemModel::modelReset, this, &RecordGrid::afterReset);
    connect(model->dataSet(), &DataSet::currentRowChanged, this, &RecordGrid::followDataSet);
    connect(header(), &QHeaderView::sectionResized, this, [this] { scheduleDelayedItemsLayout(); });
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        const int record = m_model->recordOf(index);
        if (record >= 0)
            Q_EMIT recordActivated(record);
    });
    afterReset();
}

void RecordGrid::setColumnWeights(const QList<int> &weights, const QList<int> &minimumWidths)
{
    m_weights = weights;
    m_minimum = minimumWidths;
    shareWidth();
}

void RecordGrid::setRecordLines(bool drawn)
{
    m_recordLines = drawn;
    viewport()->update();
}

int RecordGrid::currentRecord() const
{
    return m_model->recordOf(currentIndex());
}

void RecordGrid::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    shareWidth();
}

void RecordGrid::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    if (m_geometriesPending)
        updateGeometries();
}

void RecordGrid::updateGeometries()
{
    // The scroll bars' ranges come from the height of every row, each as tall as its wrapped
    // texts; a hidden grid (the closed catalogue window, whose columns are sized at start-up)
    // measures them when it shows.
    if (!isVisible()) {
        m_geometriesPending = true;
        return;
    }
    m_geometriesPending = false;
    QTreeView::updateGeometries();
    m_readOn.start(0, this);
}

void RecordGrid::doItemsLayout()
{
    // The tree view reads one more page at every layout of its rows, whatever it shows, and
    // lays them out again after every change of the current row, the width or the rows: a
    // search that kept the current record read a page after page it did not show. The grid
    // reads the next page when its end is shown (readOnWhenEndShown).
    const RecordGridModel::FetchHold hold(*m_model);
    QTreeView::doItemsLayout();
}

void RecordGrid::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_readOn.timerId()) {
        m_readOn.stop();
        readOnWhenEndShown();
        return;
    }
    // The view's own check after a layout, whether its last row read is in view, measures
    // every row from the top one shown down to that one; the scroll bar's range already
    // says it (see readOnWhenEndShown).
    const RecordGridModel::FetchHold hold(*m_model);
    QTreeView::timerEvent(event);
}

void RecordGrid::verticalScrollbarValueChanged(int value)
{
    // Scrolled from a timer of the view's own (dragging past the end), the view's check here
    // is held back: the grid's own one follows.
    QTreeView::verticalScrollbarValueChanged(value);
    if (value >= verticalScrollBar()->maximum())
        m_readOn.start(0, this);
}

void RecordGrid::readOnWhenEndShown()
{
    // Scrolled a row at a time, the grid is at its end when the last row read is shown whole
    // (a grid whose rows do not fill it is always there): the next page is read then, and
    // after it the grid looks again, until its rows fill it.
    const QScrollBar *bar = verticalScrollBar();
    if (isVisible() && bar->value() >= bar->maximum() && m_model->canFetchMore({}))
        m_model->fetchMore({});
}

void RecordGrid::shareWidth()
{
    if (m_weights.isEmpty())
        return;
    int total = 0;
    for (int w : m_weights)
        total += w;
    const int width = viewport()->width();
    const QFontMetrics metrics(header()->font());
    int used = 0;
    for (int i = 0; i < m_weights.size() && i < m_model->columnCount(); ++i) {
        int size = i + 1 == m_weights.size() ? width - used : width * m_weights.at(i) / qMax(1, total);
        // A column is never narrower than its caption.
        const int caption = metrics.horizontalAdvance(m_model->headerData(i, Qt::Horizontal).toString()) + 14;
        size = qMax(size, qMax(m_minimum.value(i, 16), caption));
        header()->resizeSection(i, size);
        used += size;
    }
    scheduleDelayedItemsLayout();
}

QString RecordGrid::previewText(const QModelIndex &index) const
{
    const int record = m_model->recordOf(index);
    return record < 0 ? QString() : m_model->index(0, 0, m_model->recordIndex(record)).data().toString();
}

int RecordGrid::previewHeight(const QModelIndex &index) const
{
    const QString text = previewText(index);
    if (text.isEmpty())
        return 0;
    const int lines = wrapping(this)->previewLines(text, font(), viewport()->width() - 27);
    return lines * QFontMetrics(font()).lineSpacing() + 4;
}

void RecordGrid::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int below = previewHeight(index);
    QStyleOptionViewItem top = option;
    top.rect.setHeight(option.rect.height() - below);
    QTreeView::drawRow(painter, top, index);
    if (below <= 0)
        return;
    // The preview line: the record's description across the whole row, under its cells.
    const QRect area(option.rect.left(), option.rect.bottom() - below + 1, viewport()->width(), below);
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    painter->save();
    painter->fillRect(area, selected ? palette().color(QPalette::Highlight) : palette().color(QPalette::Base));
    painter->setPen(selected ? palette().color(QPalette::HighlightedText) : QColor(0x1f, 0x3f, 0x7f));
    WrappingDelegate::drawWrapped(painter, previewText(index), font(), area.adjusted(24, 0, -3, -2), m_previewLines);
    if (m_recordLines) {
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(area.bottomLeft(), area.bottomRight());
    }
    painter->restore();
}

void RecordGrid::afterReset()
{
    if (m_model->dataSet())
        followDataSet(m_model->dataSet()->recNo());
}

void RecordGrid::followDataSet(int record)
{
    if (m_syncing)
        return;
    m_syncing = true;
    const QModelIndex target = record >= 0 ? m_model->recordIndex(record) : QModelIndex();
    if (target != currentIndex()) {
        if (target.isValid()) {
            setCurrentIndex(target);
            // A hidden grid scrolls to its current row when it is shown.
            if (isVisible())
                scrollTo(target);
        } else {
            selectionModel()->clear();
        }
    }
    m_syncing = false;
}

void RecordGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The tree view repaints the rows of the old and new current row, which measures every row
    // above them (each as tall as its wrapped texts); a hidden grid has nothing to repaint, and
    // the data set moves at every store opening while the window is closed.
    if (isVisible())
        QTreeView::currentChanged(current, previous);
    else
        QAbstractItemView::currentChanged(current, previous);
    if (m_syncing || !m_model->dataSet())
        return;
    const int record = m_model->recordOf(current);
    DataSet *dataSet = m_model->dataSet();
    if (record < 0 || !dataSet->isActive() || record == dataSet->recNo())
        return;
    try {
        dataSet->moveTo(record);
    } catch (const VeldoraError &error) {
        // The record being left keeps its changes and stays current.
        followDataSet(dataSet->recNo());
        Q_EMIT moveFailed(error.message());
    }
}
