#pragma once

#include <QtGlobal>

// Currency: an amount of money as a signed 64-bit count of ten-thousandths of the unit.
// Every place where a floating amount becomes Currency goes through currencyFromDouble, so
// that rounding happens in one way only: amount x 10000, halves to the even neighbour.
using Currency = qint64;

inline constexpr Currency CurrencyScale = 10000;

// Throws VeldoraError when the amount is not a number or does not fit Currency.
Currency currencyFromDouble(double amount);
double currencyToDouble(Currency value);

// `value` rounded to whole kopecks (a multiple of CurrencyScale / 100), halves to the even
// neighbour, the rule of every conversion into Currency and of the amount in words. An amount
// that goes into a document is rounded by this once, where it is taken, so that its figures,
// its words and the bank's fields all show the same kopecks.
Currency roundedToKopecks(Currency value);
