#pragma once

#include <QDate>
#include <QGroupBox>

class QLineEdit;

// " Платежное поручение ": the order's number and date (fields 3 and 4). Both may stay empty.
// The date is the day of the fill until the user types another one or clears it.
class OrderBox final : public QGroupBox
{
    Q_OBJECT
public:
    explicit OrderBox(QWidget *parent = nullptr);

    // The number as typed, blanks at its ends aside.
    QString number() const;
    // The date as the order prints it: `fillDay` in the short form while the date follows the
    // fill (the box then shows it), else what the user left there, maybe nothing.
    QString date(const QDate &fillDay);
    bool dateFollowsFill() const { return m_followsFill; }
    void setNumber(const QString &number);
    // A date given elsewhere (the bank export asks for one): the date no longer follows the fill.
    void setDate(const QString &date);

    QLineEdit *edNumber = nullptr;
    QLineEdit *edDate = nullptr;

Q_SIGNALS:
    // The number or the date was committed: Enter, or the focus left its box.
    void committed();

private:
    bool m_followsFill = true;
};
