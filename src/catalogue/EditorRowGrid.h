#pragma once

#include <QTableWidget>

class QPlainTextEdit;

// A column of captioned editor rows, one field a row: the captions stand in a column of their
// own on the left, each row's editor beside it. The user makes a row higher or lower by
// dragging the lower edge of its caption; a multi-line row grows as its text needs (up to
// the height of the grid, beyond which its editor scrolls); the rows scroll when they are
// higher than the grid together. A click on a caption puts the keyboard into its editor, and
// the grid scrolls to whichever editor takes the keyboard.
class EditorRowGrid final : public QTableWidget
{
    Q_OBJECT
public:
    // The caption column is `captionWidth` wide, or as wide as the longest caption needs.
    explicit EditorRowGrid(int captionWidth, QWidget *parent = nullptr);
    ~EditorRowGrid() override;

    // Adds a row and returns its number. `height` is the row's starting height; 0 takes what
    // the editor asks for. A one-line editor keeps its own height at the top of a row made
    // higher; a multi-line one fills its row.
    int addRow(const QString &caption, QWidget *editor, int height = 0);
    QWidget *editor(int row) const;
    int rowOf(const QWidget *editor) const;
    int captionWidth() const;

    // Every row back to its starting height, then as high as its text needs: for a new
    // record shown in the rows.
    void restoreRowHeights();
    // The height a multi-line row needs for its text; 0 for a one-line row.
    int neededHeight(int row) const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitRow(int row);
    void fitRows();
    void focusChanged(QWidget *now);

    int m_captionWidth;
    QList<QWidget *> m_editors;
    QList<int> m_startHeights;
};
