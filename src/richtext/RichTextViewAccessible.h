#pragma once

#include <QAccessibleWidget>

class RichTextView;

// What a screen reader gets of the document view: a read-only, multi-line text, the whole of
// the document's plain text, which it can read by character, word, line or all at once.
class RichTextViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit RichTextViewAccessible(RichTextView *view);

    // Makes every RichTextView answer with this interface; once per process.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    QString content() const;
};
