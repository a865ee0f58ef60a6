#pragma once

#include "platform/Currency.h"

#include <QString>
#include <QStringList>

// The amount of a payment document written out in Russian words, e.g.
// "1234 ( одна тысяча двести тридцать четыре ) рубля 56 коп.".

// The words of a count from 1 to 999 (masculine units) and its grammatical class, which picks
// the ending of the noun that follows it:
//   1: units digit 1 (not 11)      один рубль, одна тысяча, один миллион
//   2: units digit 2 (not 12)      два рубля, две тысячи, два миллиона
//   3: units digit 3 or 4          три рубля, три тысячи, три миллиона
//   4: everything else             пять рублей, пять тысяч, пять миллионов
struct TriadWords {
    QStringList words;
    int wordClass = 4;
};

// Only counts from 1 to 999 are meaningful; anything else yields no words and class 4.
TriadWords TriadInWords(int n);

// `amount` counts ten-thousandths of a ruble (see Currency). Amounts under half a kopeck (zero
// and negatives included) and amounts of one milliard rubles or more give the empty text.
// Amounts under one ruble read "0 ( ноль ) рублей K коп.".
QString AmountInWords(Currency amount);
