#pragma once

#include "details/DetailsValue.h"

#include <QWidget>

class QLineEdit;
class QToolButton;

// The date box of a details row: the date as text, typed through an input mask where asked,
// and a button that opens a calendar with three buttons of its own: "Сейчас" (today with the
// time of day), "Очистить" (no value) and "Сегодня".
//
// A typed date counts when the box is left, Enter is pressed or commit() is called; a text
// that is no date is refused with a message and the box shows the value it held before.
class DateEditor final : public QWidget
{
    Q_OBJECT
public:
    explicit DateEditor(bool masked, QWidget *parent = nullptr);

    DetailsValue value() const { return m_value; }
    // Shows `value`; announces nothing.
    void setValue(const DetailsValue &value);

    // Takes the typed text as the value. False, after telling the user, when it is no date;
    // the value stays as it was.
    bool commit();
    // True while the text differs from what the value shows.
    bool isTyping() const;

    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *button() const { return m_button; }

Q_SIGNALS:
    // The user changed the value (typed and committed, or chose in the calendar).
    void valueEdited(const DetailsValue &value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCalendar();
    void choose(const DetailsValue &value);
    QString shownText(const DetailsValue &value) const;
    // The mask's empty text: only its separators.
    bool isBlank(const QString &text) const;

    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    DetailsValue m_value;
    bool m_masked = false;
    bool m_committing = false;
};
