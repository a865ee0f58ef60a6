#include "calc/CalcEntryArea.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Rows shown before the area scrolls, and the widest the area asks to be.
constexpr int kVisibleRows = 8;
constexpr int kMaximumWidth = 460;

} // namespace

CalcEntryArea::CalcEntryArea(QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Tab goes to the entries themselves; the area follows the focus.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *inner = new QWidget(this);
    m_entries = new QVBoxLayout(inner);
    m_entries->setContentsMargins(0, 0, 0, 0);
    m_entries->setSpacing(2);
    m_entries->addStretch();
    setWidget(inner);
    // The background of the group box shows through, as with entries placed directly in it.
    viewport()->setAutoFillBackground(false);
    inner->setAutoFillBackground(false);
}

QSize CalcEntryArea::sizeHint() const
{
    const QSize content = widget()->sizeHint();
    const int rowHeight = fontMetrics().height() + 6;
    const int height = std::min(content.height(), kVisibleRows * rowHeight);
    int width = std::min(content.width(), kMaximumWidth);
    if (height < content.height())
        width += verticalScrollBar()->sizeHint().width();
    return {width, height + (width < content.width() ? horizontalScrollBar()->sizeHint().height() : 0)};
}

QSize CalcEntryArea::minimumSizeHint() const
{
    // The rows keep their height (up to the rows shown before scrolling); the width may give.
    const QSize hint = sizeHint();
    return {std::min(hint.width(), 160), hint.height()};
}
