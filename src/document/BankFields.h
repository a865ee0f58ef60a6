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
// natural person (twelve digits, none, or anything else). Both codes stay valid under the
// rules for budget payments in force from 01.04.2026 (Minfin order 58н), as the banks' checks
// of those rules list them.
QString payerStatus(const QString &payerInn);

// Whether the payer is an individual entrepreneur: the payer's kind "ИП" (or a text naming an
// entrepreneur).
bool isEntrepreneur(const PayerFillText &payer);

// Field 8, the payer's name: the person's full name, for an individual entrepreneur followed by
// "(ИП)" (unless the name already ends so), with no address: the form the rules in force from
// 01.04.2026 name.
QString payerName(const PayerFillText &payer);

// Field 60, the payer's ИНН: as given when it has 10 or 12 digits, otherwise "0" (a person
// without ИНН, who then needs a УИН in field 22).
QString payerInn(const PayerFillText &payer);

// Field 102, the payer's КПП: an organisation's (ten-digit ИНН) as given, "0" for anyone else.
// A court duty is paid apart from the single tax payment, where the rules from 01.04.2026 ask
// for the organisation's КПП and keep "0" for entrepreneurs and natural persons.
QString payerKpp(const PayerFillText &payer);

// Field 22, «Код»: the payer's УИН, "0" when there is none.
QString uinCode(const PayerFillText &payer);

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

// Every field of one payment order to the budget, by the numbers of form 0401060, as the
// printed order shows them and as the bank's exchange file carries them: both read this one
// record, so they cannot differ. The payer's fields are empty when the payer is omitted, the
// recipient's when the recipient is.
struct PaymentOrderFields {
    QString number; // 3
    QString date;   // 4, ДД.ММ.ГГГГ
    Currency amount = 0;
    QString sumWords;   // 6
    QString sumFigures; // 7, "1000-00"

    QString payerName;        // 8, "… (ИП)" for an individual entrepreneur
    QString payerAccount;     // 9
    QString payerBank;        // 10
    QString payerBik;         // 11
    QString payerCorrAccount; // 12
    QString payerInn;         // 60, "0" when the payer has none
    QString payerKpp;         // 102, "0" but for an organisation

    QString recipientBank;        // 13
    QString recipientBik;         // 14
    QString recipientCorrAccount; // 15, the single treasury account
    QString recipientName;        // 16
    QString recipientAccount;     // 17, the treasury account
    QString recipientInn;         // 61
    QString recipientKpp;         // 103

    QString operationKind; // 18, "01"
    QString priority;      // 21, "5"
    QString code;          // 22, the payer's accrual identifier (УИН), "0" when there is none
    QString purpose;       // 24

    QString payerStatus; // 101
    QString kbk;         // 104
    QString oktmo;       // 105
    QString basis;       // 106
    QString period;      // 107
    QString docNumber;   // 108
    QString docDate;     // 109
};
PaymentOrderFields paymentOrderFields(const FillInput &input, Currency amount);

// The placeholders the fill replaces after the amount, in their order, with their values:
// "#STATUS#", "#SUMBANK#", "#SOMPRBANK#", "#107#" and the order's own fields "#NUMBER#",
// "#DATE#", "#OPKIND#", "#PRIORITY#", "#UIN#", "#BASIS#", "#PERIOD#", "#DOCNO#", "#DOCDATE#",
// "#PAYERKS#", "#PAYERNAME#", "#PAYERINN#", "#PAYERKPP#", all from paymentOrderFields(); then
// the receipt's document index "#DOCIDX#" (the payer's УИН, empty when there is none).
struct Placeholder {
    QString text;
    QString value;
};
QList<Placeholder> placeholders(const FillInput &input, Currency amount);

} // namespace BankFields
