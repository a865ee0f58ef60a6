#include "catalogue/EditorRowGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// The lines `text` takes in a plain text box whose text runs `width` wide.
int wrappedLines(const QString &text, const QFont &font, const QTextOption &option, int width)
{
    int lines = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        int here = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            ++here;
        }
        layout.endLayout();
        lines += qMax(1, here);
    }
    return lines;
}

} // namespace

EditorRowGrid::EditorRowGrid(int captionWidth, QWidget *parent) : QTableWidget(0, 1, parent), m_captionWidth(captionWidth)
{
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    QHeaderView *captions = verticalHeader();
    captions->setSectionResizeMode(QHeaderView::Interactive);
    captions->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    captions->setMinimumSectionSize(QFontMetrics(font()).height() / 2 + 4);
    captions->setFixedWidth(captionWidth);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The editors take the keyboard, the grid itself is no stop of Tab.
    setFocusPolicy(Qt::NoFocus);
    setTabKeyNavigation(false);
    connect(captions, &QHeaderView::sectionPressed, this, [this](int row) {
        if (QWidget *box = editor(row))
            box->setFocus(Qt::MouseFocusReason);
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusChanged(now); });
}

EditorRowGrid::~EditorRowGrid()
{
    // The editors go with the base class, and the focus leaving them must not reach this one.
    disconnect(qApp, nullptr, this, nullptr);
}

int EditorRowGrid::addRow(const QString &caption, QWidget *editor, int height)
{
    const int row = rowCount();
    insertRow(row);
    setVerticalHeaderItem(row, new QTableWidgetItem(caption));
    QHeaderView *captions = verticalHeader();
    const int captionNeeds = QFontMetrics(captions->font()).horizontalAdvance(caption) + 12;
    if (captionNeeds > captions->width())
        captions->setFixedWidth(captionNeeds);

    QWidget *cell = editor;
    if (!qobject_cast<QAbstractScrollArea *>(editor)) {
        // A one-line box stays one line high at the top of its row.
        cell = new QWidget;
        auto *column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(editor);
        column->addStretch();
    }
    setCellWidget(row, 0, cell);
    if (editor->accessibleName().isEmpty())
        editor->setAccessibleName(caption);
    // A multi-line box asks for room for many lines; its row starts as given, or one line high.
    const int start = cell == editor ? qMax(height, QFontMetrics(editor->font()).lineSpacing() + 12)
                                     : qMax(height, editor->sizeHint().height() + 2);
    m_editors << editor;
    m_startHeights << start;
    captions->resizeSection(row, start);
    if (row > 0)
        QWidget::setTabOrder(m_editors.at(row - 1), editor);
    if (auto *text = qobject_cast<QPlainTextEdit *>(editor))
        connect(text, &QPlainTextEdit::textChanged, this, [this, text] { fitRow(rowOf(text)); });
    return row;
}

QWidget *EditorRowGrid::editor(int row) const
{
    return m_editors.value(row);
}

int EditorRowGrid::rowOf(const QWidget *editor) const
{
    for (qsizetype row = 0; row < m_editors.size(); ++row) {
        if (m_editors.at(row) == editor)
            return int(row);
    }
    return -1;
}

int EditorRowGrid::captionWidth() const
{
    return verticalHeader()->width();
}

void EditorRowGrid::restoreRowHeights()
{
    for (qsizetype row = 0; row < m_startHeights.size(); ++row)
        verticalHeader()->resizeSection(int(row), m_startHeights.at(row));
    fitRows();
}

int EditorRowGrid::neededHeight(int row) const
{
    const auto *text = qobject_cast<const QPlainTextEdit *>(editor(row));
    if (!text)
        return 0;
    // The box fills its row across the grid's one column: its text runs the grid's width but
    // for the box's frame and margins, whether or not the box has taken its place yet.
    const int margin = int(text->document()->documentMargin());
    const int frame = 2 * text->frameWidth();
    const int width = viewport()->width() - frame - 2 * margin;
    if (width <= 0)
        return 0;
    QTextOption option;
    option.setWrapMode(text->wordWrapMode());
    const int lines = wrappedLines(text->toPlainText(), text->font(), option, width);
    return lines * QFontMetrics(text->font()).lineSpacing() + 2 * margin + frame + 2;
}

void EditorRowGrid::fitRow(int row)
{
    // Hidden, the boxes do not have their widths yet: the rows are fitted when shown.
    if (row < 0 || !isVisible())
        return;
    const int needed = qMin(neededHeight(row), viewport()->height());
    if (needed > rowHeight(row))
        verticalHeader()->resizeSection(row, needed);
}

void EditorRowGrid::fitRows()
{
    for (int row = 0; row < rowCount(); ++row)
        fitRow(row);
}

void EditorRowGrid::showEvent(QShowEvent *event)
{
    QTableWidget::showEvent(event);
    // The editors take their places in the rows first.
    doItemsLayout();
    fitRows();
}

void EditorRowGrid::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    fitRows();
}

void EditorRowGrid::focusChanged(QWidget *now)
{
    for (QWidget *widget = now; widget && widget != this; widget = widget->parentWidget()) {
        const int row = rowOf(widget);
        if (row >= 0) {
            scrollTo(model()->index(row, 0));
            return;
        }
    }
}
