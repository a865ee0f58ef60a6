#pragma once

#include "cli/CliArguments.h"
#include "document/PaymentAmount.h"
#include "platform/Currency.h"
#include "platform/Money.h"

#include <QHash>
#include <QString>

#include <optional>

// The options of the commands that fill or export a document (fill, bank-export, qr), and
// what each needs, said when it is given without it: "--pdf: нужен файл".
inline QString documentOptionNeed(const QString &option)
{
    static const QHash<QString, QString> needs = {
        {QStringLiteral("kind"), QStringLiteral("0 (квитанция), 1 (платежка) или 2 (расчет госпошлины)")},
        {QStringLiteral("recipient"), QStringLiteral("нужен файл")},
        {QStringLiteral("payer"), QStringLiteral("нужен файл")},
        {QStringLiteral("amount-text"), QStringLiteral("нужен текст")},
        {QStringLiteral("amount"), QStringLiteral("нужна сумма в рублях (1234.56 или 1 234,56)")},
        {QStringLiteral("case"), QStringLiteral("нужен номер дела")},
        {QStringLiteral("number"), QStringLiteral("нужен номер")},
        {QStringLiteral("date"), QStringLiteral("нужна дата ДД.ММ.ГГГГ")},
        {QStringLiteral("pdf"), QStringLiteral("нужен файл")},
        {QStringLiteral("out"), QStringLiteral("нужен файл")},
    };
    return QStringLiteral("--%1: %2").arg(option, needs.value(option));
}

// Why such a command's arguments could not be read: an option without its value says what it
// needs; anything else is a parameter it does not know.
inline QString documentArgumentsFailure(const CliArguments &arguments)
{
    return arguments.valueMissing() ? documentOptionNeed(arguments.failedArgument().mid(2))
                                    : QStringLiteral("неизвестный параметр ") + arguments.failedArgument();
}

// The amount of --amount, the last one given, or none when it is not given; false when any
// of the values given is not an amount.
inline bool readAmountOption(const CliArguments &arguments, std::optional<Currency> &amount)
{
    for (const QString &given : arguments.values(QStringLiteral("amount"))) {
        amount = Money::parse(given);
        if (!amount)
            return false;
    }
    return true;
}

// An amount given on the command line as the money box would take it: rounded to kopecks,
// shown in the box's format.
inline PaymentAmount typedPaymentAmount(Currency value)
{
    const Currency rounded = roundedToKopecks(value);
    return {Money::currencyText(rounded), rounded};
}
