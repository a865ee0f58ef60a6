#include "cli/CliCommands.h"
#include "cli/CliFillInput.h"
#include "details/DetailsCheck.h"
#include "document/BankExchange.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

const QString usage =
    QStringLiteral("bank-export --recipient ФАЙЛ.gsp --payer ФАЙЛ.req --amount СУММА --number НОМЕР\n"
                   "     [--date ДД.ММ.ГГГГ] [--accept-problems] [--replace] --out ФАЙЛ.txt\n"
                   "    выгружает платежное поручение в файл обмена с банком (1CClientBankExchange,\n"
                   "    Windows-1251) с теми же полями, что и напечатанное; дата по умолчанию сегодняшняя.\n"
                   "    Реквизиты с ошибками выгружаются только с --accept-problems, существующий файл\n"
                   "    заменяется только с --replace");

struct ExportOptions {
    QString recipientFile;
    QString payerFile;
    std::optional<Currency> amount;
    QString number;
    QString date;
    bool acceptProblems = false;
    bool replace = false;
    QString out;
};

QString parse(const QStringList &args, ExportOptions &options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        auto value = [&](QString &target) {
            if (i + 1 >= args.size())
                return false;
            target = args.at(++i);
            return !target.isEmpty();
        };
        QString v;
        if (arg == QLatin1String("--recipient")) {
            if (!value(options.recipientFile))
                return QStringLiteral("--recipient: нужен файл");
        } else if (arg == QLatin1String("--payer")) {
            if (!value(options.payerFile))
                return QStringLiteral("--payer: нужен файл");
        } else if (arg == QLatin1String("--amount")) {
            if (value(v))
                options.amount = Money::parse(v);
            if (!options.amount)
                return QStringLiteral("--amount: нужна сумма в рублях (1234.56 или 1 234,56)");
        } else if (arg == QLatin1String("--number")) {
            if (!value(options.number))
                return QStringLiteral("--number: нужен номер");
        } else if (arg == QLatin1String("--date")) {
            if (!value(options.date))
                return QStringLiteral("--date: нужна дата ДД.ММ.ГГГГ");
        } else if (arg == QLatin1String("--accept-problems")) {
            options.acceptProblems = true;
        } else if (arg == QLatin1String("--replace")) {
            options.replace = true;
        } else if (arg == QLatin1String("--out")) {
            if (!value(options.out))
                return QStringLiteral("--out: нужен файл");
        } else {
            return QStringLiteral("неизвестный параметр ") + arg;
        }
    }
    if (options.recipientFile.isEmpty() || options.payerFile.isEmpty())
        return QStringLiteral("нужны --recipient и --payer");
    if (!options.amount)
        return QStringLiteral("нужна --amount");
    if (options.number.isEmpty())
        return QStringLiteral("нужен --number");
    if (options.out.isEmpty())
        return QStringLiteral("нужен --out");
    return {};
}

} // namespace

QString cliBankExportUsage()
{
    return usage;
}

int cliBankExportRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    ExportOptions options;
    if (const QString error = parse(args, options); !error.isEmpty()) {
        err << "bank-export: " << error << "\nИспользование: veldora-cli " << usage << '\n';
        return 2;
    }

    FillInput input = fillInputFromFiles(options.recipientFile, options.payerFile);
    input.documentKind = PaymentOrderKind;
    const Currency amount = roundedToKopecks(*options.amount); // as every amount taken is
    input.amount = {Money::currencyText(amount), amount};
    input.orderNumber = options.number;
    input.orderDate =
        options.date.isEmpty() ? Clock::instance().today().toString(QStringLiteral("dd.MM.yyyy")) : options.date;

    // The same check as before printing: details a bank would refuse are named, and go
    // only when the caller says so.
    const QStringList problems = DetailsCheck::documentProblems(input);
    if (!problems.isEmpty()) {
        for (const QString &problem : problems)
            err << "bank-export: " << problem << '\n';
        if (!options.acceptProblems) {
            err << "bank-export: файл не записан; --accept-problems выгружает и так\n";
            return 1;
        }
    }
    if (QFileInfo::exists(options.out) && !options.replace) {
        err << "bank-export: файл " << QDir::toNativeSeparators(options.out)
            << " уже существует; --replace заменяет его\n";
        return 1;
    }

    const BankFields::PaymentOrderFields order = BankFields::paymentOrderFields(input, input.amount.value);
    BankExchange::write(options.out, {order}, Clock::instance().now());
    out << QDir::toNativeSeparators(options.out) << '\n';
    return 0;
}
