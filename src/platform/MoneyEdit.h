#pragma once

#include "platform/Currency.h"

#include <QLineEdit>

#include <concepts>
#include <optional>

// A box that holds an amount of money as Currency. Typed text is read through the money unit
// (blanks and no-break blanks between the groups, a comma or a point before the kopecks, a
// minus sign), so what the box holds is exactly what was typed. It reads as 0 while empty.
// valueChanged follows every change of the value, typed or set by the program; setting the
// value it already holds is no change. The typed text gets the box's own form once the user
// leaves the box.
class MoneyEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class Style {
        Number,         // "1 234,50"
        NumberRubles,   // "1 234,50р."
        CurrencyFormat, // the user's currency format, "1 234,50 ₽"
    };

    explicit MoneyEdit(Style style, QWidget *parent = nullptr);

    Currency value() const { return m_value.value_or(0); }
    std::optional<Currency> optionalValue() const { return m_value; }
    bool isEmptyValue() const { return !m_value.has_value(); }
    void setValue(Currency value);
    // Money never travels as a binary fraction: a double here is a mistake the compiler catches.
    template <std::floating_point T>
    void setValue(T) = delete;
    void clearValue();
    // Text from a file or the catalogue: the amount it holds, or an empty box.
    void setValueText(const QString &text);

    // The text shown for `value` in `style`.
    static QString display(Style style, Currency value);

    // The largest amount a box takes: fourteen digits of rubles.
    static constexpr Currency MaxAmount = Q_INT64_C(999999999999999999);

Q_SIGNALS:
    void valueChanged(Currency value);

private:
    void take(std::optional<Currency> value);
    void onTextEdited(const QString &text);
    void showValue();

    Style m_style;
    std::optional<Currency> m_value;
};
