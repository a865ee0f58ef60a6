#pragma once

#include "platform/Currency.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

// Money as text: the one place where a typed or stored amount becomes Currency and where
// Currency becomes text again. Everything is computed on decimal digits, never on binary
// fractions, so "0,00015" is exactly half a ten-thousandth and rounds to the even neighbour.
namespace Money {

enum class ParseError {
    None,
    Empty,      // nothing but blanks
    NotAmount,  // letters, two signs, two decimal separators...
    OutOfRange, // a well-formed amount that Currency cannot hold
};

// Reads an amount in rubles: an optional sign ('-', U+2212 or '+', or parentheses), digits grouped by
// ordinary or no-break blanks (U+0020, U+00A0, U+202F) or by the locale's group separator,
// a comma or a point (or the locale's decimal point) before the kopecks, and an optional
// currency sign or "р." before or after the figures. Digits past the fourth decimal are
// rounded half to even. Gives nothing for anything else; `error` says why.
std::optional<Currency> parse(QStringView text, const QLocale &locale = QLocale(), ParseError *error = nullptr);

// Rounds to whole kopecks, halves to the even neighbour: the figures of a document and the
// kopecks of its words are rounded the same way.
Currency roundToKopecks(Currency amount);

// "1 234,50": grouped with the locale's separator, the locale's decimal point, two decimals,
// a leading minus; an amount that rounds to zero kopecks is never "-0,00".
QString numberText(Currency amount, const QLocale &locale = QLocale());

// The box text of a money box: the locale's currency format, "1 234,50 ₽" in Russian.
QString currencyText(Currency amount, const QLocale &locale = QLocale());

// "1234.56": no grouping, a point, exactly `decimals` (0 to 4) digits after it. For command
// lines, files and reports read by programs.
QString plainText(Currency amount, int decimals = 2);

// The shortest exact text in the locale's decimal point, no grouping: "1234,5", "1000",
// "0,0001". What a catalogue rate hands over as its chosen amount, so nothing is lost.
QString exactText(Currency amount, const QLocale &locale = QLocale());

} // namespace Money
