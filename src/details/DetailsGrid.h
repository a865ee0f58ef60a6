#pragma once

#include "details/DetailsValue.h"

#include <QList>
#include <QScrollArea>
#include <QStringList>

class QGridLayout;
class QLabel;

// A vertical property grid: one row a field, its caption in a column of fixed width on the left,
// a mark for a problem of the value, the editor on the right. Every editor is named after its
// row. The grid holds no values of its own: it shows what it is given and tells of every edit.
class DetailsGrid final : public QScrollArea
{
    Q_OBJECT
public:
    enum class Editor {
        Text,       // one line
        Choice,     // one line with a list to choose from; any text may be typed
        Date,       // a date with its calendar
        MaskedDate, // the same, typed through an input mask
    };

    DetailsGrid(const QString &name, int captionWidth, QWidget *parent = nullptr);

    // Appends a row; returns its index.
    int addRow(const QString &name, const QString &caption, Editor editor, const QStringList &choices = {});
    int rowCount() const { return int(m_rows.size()); }
    // A line under the caption in the row's tooltips (what the field was called before, say).
    void setRowHint(int row, const QString &hint);

    // Shows `value` in the row's editor without announcing it.
    void setValue(int row, const DetailsValue &value);
    // Marks the row with a problem (its text the mark's tooltip); the empty text unmarks it.
    void setProblem(int row, const QString &problem);
    QString problem(int row) const;

    QWidget *editor(int row) const { return m_rows.at(row).editor; }
    QLabel *caption(int row) const { return m_rows.at(row).caption; }
    QLabel *mark(int row) const { return m_rows.at(row).mark; }

    // Makes the value being typed in a date row count. False when a date row refused its text
    // (the user has been told).
    bool commit();

Q_SIGNALS:
    // The user changed a row's value.
    void rowEdited(int row, const DetailsValue &value);

protected:
    // Up and Down in a one-line row move to the row above and below, as in a table.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        QLabel *caption = nullptr;
        QLabel *mark = nullptr;
        QWidget *editor = nullptr;
        Editor kind = Editor::Text;
        QString tooltip; // the editor's own tooltip, under the problem
    };

    QWidget *m_body = nullptr;
    QGridLayout *m_layout = nullptr;
    int m_captionWidth = 0;
    QList<Row> m_rows;
};
