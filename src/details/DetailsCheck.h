#pragma once

#include "document/FillInput.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// Checks of payment details against the rules banks and the treasury apply: the lengths of the
// codes, the check digits of an ИНН, the key of an account against its БИК, and the fields a
// payment to the budget cannot do without. Pure functions over the texts of a record; a value is
// checked as it will be printed, blanks at its ends aside.
namespace DetailsCheck {

// One problem of a record.
struct Problem {
    QString field;   // the key of the record's field ("destINN"), for marks beside its row
    QString message; // for the user: "ИНН получателя: неверное контрольное число"

    bool operator==(const Problem &other) const = default;
};

// What is wrong with one value, without the field's name; empty when it is sound.
QString innProblem(const QString &inn);     // 10 or 12 digits with their check digits
QString kppProblem(const QString &kpp);     // 9 characters: 4 digits, 2 digits or capitals, 3 digits
QString bikProblem(const QString &bik);     // 9 digits
QString kbkProblem(const QString &kbk);     // 20 digits, not all zeros
QString oktmoProblem(const QString &oktmo); // 8 or 11 digits
QString uinProblem(const QString &uin);     // 20 or 25 digits, not all zeros
// A 20-digit account held at the bank of `bik`: a treasury account ("03…") needs no key; an
// account in a Bank of Russia division (a correspondent account, the single treasury account
// "40102…", any account of a БИК ending in 000, 001 or 002) is keyed with "0" and digits 5–6
// of the БИК; any other with the last three digits of the БИК. A БИК that is no БИК of 9
// digits leaves the key unchecked (its own check reports it).
QString accountProblem(const QString &account, const QString &bik);
// The same for a correspondent account, which is always held at the Bank of Russia.
QString correspondentAccountProblem(const QString &account, const QString &bik);

// The recipient of a payment to the budget: every field such a payment needs is there and sound.
QList<Problem> checkRecipient(const RecipientFillText &recipient);
// The recipient against what the program knows of courts and of the treasury recipient, for a
// payment on `paymentDate`: a КБК of the other kind of court than the name says, an ОКТМО
// outside the subject of a court the built-in table knows, a treasury value replaced by that
// day (with the day of the change and the value since), an ОКТМО of 11 digits once the Bank of
// Russia refuses them.
QList<Problem> checkAgainstCourts(const RecipientFillText &recipient, const QDate &paymentDate);
// Both checks of the recipient, for a payment today; a field the first finds fault with is not
// told of again by the second.
QList<Problem> checkRecipientToday(const RecipientFillText &recipient);
// The payer: whatever is filled in is sound. A natural person has no КПП ("0" or empty) and may
// have no ИНН; an organisation (ten-digit ИНН) needs its КПП.
QList<Problem> checkPayer(const PayerFillText &payer);
// A payer with no ИНН paying to the budget (a treasury account "03…") must give the accrual's
// УИН instead: field 22 of the order, the index of the receipt. The problem of such a payer,
// none when the ИНН or the УИН is there or the payment goes elsewhere.
QList<Problem> checkPayerIdentified(const PayerFillText &payer, const RecipientFillText &recipient);
// The problems of what a document will carry: the recipient unless omitted, the payer unless
// omitted (with the check above when both are printed). Messages only, in the order of the rows.
QStringList documentProblems(const FillInput &input);

// The question asked before a document with problems is printed or written as PDF.
QString printQuestion(const QStringList &problems);

} // namespace DetailsCheck
