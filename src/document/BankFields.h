#pragma once

#include "document/FillInput.h"
#include "platform/Currency.h"

#include <QList>
#include <QString>

// What a bank reads on a payment order to the budget beyond the template's own texts: the
// payer's status, the sum in the bank's figures and words, the payer's bank. Pure functions of
// the fill's inputs; no document, no window.
namespace BankFields {

// Field 101, the status of the payer: "01" for an organisation (a ten-digit ИНН), "13" for a
// natural person (twelve digits, none, or anything else).
QString payerStatus(const QString &payerInn);

// The amount in kopecks, halves to the even neighbour.
qint64 kopecksOf(Currency amount);

// The sum as banks write it in figures: rubles, a dash, two digits of kopecks ("1000-00").
// Kopecks are rounded half to even. Empty when the amount is not above zero.
QString sumFigures(Currency amount);

// The sum in words from the start of the line with a capital letter, the nouns unabbreviated
// and the kopecks in figures ("Одна тысяча рублей 00 копеек"). Empty when the amount is not
// above zero or reaches a milliard rubles.
QString sumInWords(Currency amount);

// The amount a bank is asked to pay: 0 when the fill's amount is not above zero.
Currency amountOf(Currency value);

// The placeholders the fill replaces after the amount, in their order, with their values:
// "#STATUS#", "#SUMBANK#", "#SOMPRBANK#", "#107#". The payer's two are empty when the payer
// is omitted, the sum's two when there is no amount.
struct Placeholder {
    QString text;
    QString value;
};
QList<Placeholder> placeholders(const FillInput &input, Currency amount);

} // namespace BankFields
