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
