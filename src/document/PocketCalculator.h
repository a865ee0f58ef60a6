#pragma once

#include "platform/Currency.h"

#include <QString>

#include <optional>

// The small calculator that drops down from the box of a typed amount: the four operations on
// exact money, worked left to right as a pocket calculator does ("2 + 3 × 4 =" gives 20).
// Products and quotients are rounded to ten-thousandths, halves to the even neighbour, like
// every conversion into Currency. A result beyond what the amount box takes, or a division by
// zero, shows an error until the next key clears it.
class PocketCalculator
{
public:
    enum class Operation : char {
        None = 0,
        Add = '+',
        Subtract = '-',
        Multiply = '*',
        Divide = '/'
    };

    // Starts with `value` on the display (the amount the box holds), as if just computed.
    explicit PocketCalculator(Currency value = 0);

    void digit(int d);  // 0..9
    void decimalMark(); // the decimal separator
    void operation(Operation op);
    void equals();    // "=": the pending operation done
    void backspace(); // the last typed character
    void clear();     // "C": back to 0, nothing pending
    void negate();    // "±"

    // What the display shows: the number being typed as typed, or the last result in the
    // locale's digits (no grouping), or "Ошибка".
    QString display() const;
    // The display's value; nothing after an error.
    std::optional<Currency> value() const;
    bool hasError() const { return m_error; }
    Operation pending() const { return m_pending; }

    // The largest magnitude of a result: what a money box takes.
    static constexpr Currency Limit = Q_INT64_C(999999999999999999);

private:
    std::optional<Currency> typed() const;
    void finishTyping();
    void apply();

    QString m_entry; // digits and at most one '.', the number being typed; empty: none
    bool m_entryNegative = false;
    Currency m_shown = 0; // the value shown when nothing is being typed
    Currency m_accumulator = 0;
    Operation m_pending = Operation::None;
    bool m_error = false;
};
