#include "document/FillValues.h"

#include "document/BankFields.h"
#include "document/CalculationSheet.h"
#include "document/DocumentFill.h"

#include <algorithm>
#include <array>

namespace {

template <typename Record>
struct Placeholder {
    const char *text;
    QString Record::*field;
};

// The placeholders in the order of the fill. No placeholder occurs inside another ("#1#" is
// not part of "#10#" or "#101#"), so the order never changes what a placeholder matches; it
// matters only when a value holds the text of a later placeholder, which is then replaced too.
const std::array<Placeholder<RecipientFillText>, 14> recipientPlaceholders = {{
    {"#1#", &RecipientFillText::name_court},
    {"#2#", &RecipientFillText::instant},
    {"#3#", &RecipientFillText::dest},
    {"#4#", &RecipientFillText::bank_name},
    {"#5#", &RecipientFillText::numer},
    {"#6#", &RecipientFillText::ks},
    {"#7#", &RecipientFillText::bik},
    {"#8#", &RecipientFillText::destINN},
    {"#9#", &RecipientFillText::destKPP},
    {"#10#", &RecipientFillText::kbk},
    {"#11#", &RecipientFillText::OKATO},
    {"#12#", &RecipientFillText::purpose},
    {"#13#", &RecipientFillText::date_actual},
    {"#14#", &RecipientFillText::autor},
}};

const std::array<Placeholder<PayerFillText>, 6> payerPlaceholders = {{
    {"#101#", &PayerFillText::FIOplt},
    {"#102#", &PayerFillText::Adres},
    {"#103#", &PayerFillText::INN},
    {"#104#", &PayerFillText::numer},
    {"#105#", &PayerFillText::bik},
    {"#106#", &PayerFillText::KPP},
}};

} // namespace

QList<FillValue> fillValues(const FillInput &input)
{
    QList<FillValue> values;
    for (const auto &placeholder : recipientPlaceholders)
        values.append(
            {QLatin1String(placeholder.text), input.omitRecipient ? QString() : input.recipient.*placeholder.field});
    for (const auto &placeholder : payerPlaceholders)
        values.append({QLatin1String(placeholder.text), input.omitPayer ? QString() : input.payer.*placeholder.field});
    values.append({QStringLiteral("#SUM#"), input.amount.text});
    values.append({QStringLiteral("#SOMPR#"), DocumentFill::amountInWordsText(input.amount.value)});
    for (const BankFields::Placeholder &bank :
        BankFields::placeholders(input, BankFields::amountOf(input.amount.value)))
        values.append({bank.text, bank.value});
    for (const BankFields::Placeholder &sheet : CalculationSheet::placeholders(input))
        values.append({sheet.text, sheet.value});
    return values;
}

QString effectiveValue(const QList<FillValue> &values, QLatin1String placeholder)
{
    auto it =
        std::find_if(values.cbegin(), values.cend(), [&](const FillValue &v) { return v.placeholder == placeholder; });
    if (it == values.cend())
        return {};
    QString text = it->value;
    for (++it; it != values.cend(); ++it)
        text.replace(it->placeholder, it->value, Qt::CaseInsensitive);
    return text.simplified();
}
