#pragma once

#include <QLineEdit>

#include <optional>

// An amount box of the calculation window: shows its value with grouped thousands and two
// decimals ("1 234,50", "-1 234,50"), takes typed amounts in the user's format, and reads as
// 0 while empty. valueChanged follows every change of the value, typed or set by the program;
// setting the value it already holds is no change.
class CalcMoneyEdit final : public QLineEdit
{
    Q_OBJECT
public:
    explicit CalcMoneyEdit(QWidget *parent = nullptr);

    double value() const { return m_empty ? 0.0 : m_value; }
    bool isEmptyValue() const { return m_empty; }
    void setValue(double value);
    void clearValue();

    // The text shown for `value`.
    static QString display(double value);
    // A typed amount: digits, group separators or spaces, ',' or '.' before the decimals, a
    // leading minus. Empty text is no value; anything else that is no amount gives nothing.
    static std::optional<double> parse(const QString &text, bool *empty = nullptr);

    // The largest amount the box takes, well inside what Currency holds.
    static constexpr double MaxAmount = 99999999999999.99;

Q_SIGNALS:
    void valueChanged(double value);

private:
    void take(bool empty, double value);
    void onTextEdited(const QString &text);
    void showValue();

    double m_value = 0.0;
    bool m_empty = true;
};
