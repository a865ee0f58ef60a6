#include "richtext/RichTextViewAccessible.h"

#include "richtext/RichTextView.h"

namespace {
QAccessibleInterface *makeInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("RichTextView")) {
        if (auto *view = qobject_cast<RichTextView *>(object))
            return new RichTextViewAccessible(view);
    }
    return nullptr;
}
} // namespace

RichTextViewAccessible::RichTextViewAccessible(RichTextView *view) : QAccessibleWidget(view, QAccessible::EditableText)
{
}

void RichTextViewAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

QString RichTextViewAccessible::content() const
{
    return static_cast<const RichTextView *>(widget())->plainText();
}

void *RichTextViewAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State RichTextViewAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString RichTextViewAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return content();
    return QAccessibleWidget::text(kind);
}

// The view's own selection is not offered: reading needs none, and the document is never
// edited.
void RichTextViewAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

int RichTextViewAccessible::selectionCount() const
{
    return 0;
}

void RichTextViewAccessible::addSelection(int, int) { }

void RichTextViewAccessible::removeSelection(int) { }

void RichTextViewAccessible::setSelection(int, int, int) { }

int RichTextViewAccessible::cursorPosition() const
{
    return 0;
}

void RichTextViewAccessible::setCursorPosition(int) { }

QString RichTextViewAccessible::text(int startOffset, int endOffset) const
{
    const QString all = content();
    const int start = qBound(0, startOffset, int(all.size()));
    const int end = endOffset < 0 ? int(all.size()) : qBound(start, endOffset, int(all.size()));
    return all.mid(start, end - start);
}

int RichTextViewAccessible::characterCount() const
{
    return int(content().size());
}

QRect RichTextViewAccessible::characterRect(int) const
{
    return {};
}

int RichTextViewAccessible::offsetAtPoint(const QPoint &) const
{
    return -1;
}

void RichTextViewAccessible::scrollToSubstring(int, int) { }

QString RichTextViewAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}
