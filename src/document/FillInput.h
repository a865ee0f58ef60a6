#pragma once

#include "document/PaymentAmount.h"

#include <QString>

// What one fill of the payment document reads: the details as plain texts and the amount. The details records live
// above this folder, so whoever owns them turns each field into text first: a text field as stored, a field with no
// value as the empty text, the date in the user's short date form.

// The recipient's fields in the order of their placeholders "#1#" to "#14#".
struct RecipientFillText {
    QString name_court;  // #1#, also shown in "Куда платит"
    QString instant;     // #2#
    QString dest;        // #3#
    QString bank_name;   // #4#
    QString numer;       // #5#
    QString ks;          // #6#
    QString bik;         // #7#
    QString destINN;     // #8#
    QString destKPP;     // #9#
    QString kbk;         // #10#
    QString OKATO;       // #11#
    QString purpose;     // #12#
    QString date_actual; // #13#, short date; empty when the date has no value
    QString autor;       // #14#
};

// The payer's fields in the order of their placeholders "#101#" to "#107#".
struct PayerFillText {
    QString FIOplt;    // #101#, also shown in "Кто платит"
    QString Adres;     // #102#
    QString INN;       // #103#
    QString numer;     // #104#
    QString bik;       // #105#
    QString KPP;       // #106#
    QString bank_name; // #107#, the payer's bank
    QString ks;        // the payer's bank's correspondent account (field 12 of the order)
    QString UIN;       // the accrual's identifier (field 22, the receipt's document index)
    QString kind;      // "ИП" for an individual entrepreneur
};

// The kinds of payment document, by their index in "Платежный документ".
enum PaymentDocumentKind : int {
    ReceiptKind = 0,          // "Квитанция", kvit3.rtf
    PaymentOrderKind = 1,     // "Платежка", plat.rtf
    CalculationSheetKind = 2, // "Расчет госпошлины", rasch.rtf
};

// Where the amount of a fill came from, for the calculation sheet to say.
enum class AmountSource {
    None,       // "Не указывать сумму"
    Typed,      // "Вручную введенная"
    Calculated, // "Из расчета госпошлины"
    Catalogue,  // "Из списка госпошлины"
};

// The calculation behind the amount, as the calculation window handed it over with its duty;
// empty texts when no calculation was handed over.
struct CalculationText {
    QString claimPrice;  // the claim price as the window showed it
    QString rules;       // the country and the rules version
    QString explanation; // the plug-in's explanation with its citations, lines ended by '\n'
};

struct FillInput {
    // Any other index (no item chosen) loads no template: the placeholders left in the present
    // document are replaced.
    int documentKind = ReceiptKind;
    RecipientFillText recipient;
    PayerFillText payer;
    bool omitRecipient = false; // "не указывать получателя"
    bool omitPayer = false;     // "не указывать плательщика"
    PaymentAmount amount;       // no amount: empty text and 0
    // The payment order's number and date (fields 3 and 4), the date as ДД.ММ.ГГГГ; either may
    // be empty.
    QString orderNumber;
    QString orderDate;
    // The calculation sheet's own inputs: the case or reference, where the amount came from,
    // the calculation (used only when the amount is the calculated one), the sheet's date.
    QString caseNumber;
    AmountSource amountSource = AmountSource::Calculated;
    CalculationText calculation;
    QString sheetDate;
};

// What the window shows after a fill: the names in "Кто платит" and "Куда платит".
struct FillResult {
    QString payerName;
    QString recipientName;
};
