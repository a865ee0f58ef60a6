#include "cli/CliCommands.h"
#include "cli/CliDocumentOptions.h"
#include "cli/CliFillInput.h"
#include "details/DetailsCheck.h"
#include "document/BankExchange.h"
#include "platform/Clock.h"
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
    CliArguments arguments({QStringLiteral("recipient"), QStringLiteral("payer"), QStringLiteral("amount"),
                               QStringLiteral("number"), QStringLiteral("date"), QStringLiteral("out")},
        {QStringLiteral("accept-problems"), QStringLiteral("replace")}, 0);
    if (!arguments.parse(args))
        return documentArgumentsFailure(arguments);
    for (const QString &option : {QStringLiteral("recipient"), QStringLiteral("payer"), QStringLiteral("number"),
             QStringLiteral("date"), QStringLiteral("out")}) {
        if (arguments.values(option).contains(QString()))
            return documentOptionNeed(option);
    }
    if (!readAmountOption(arguments, options.amount))
        return documentOptionNeed(QStringLiteral("amount"));
    options.recipientFile = arguments.value(QStringLiteral("recipient"));
    options.payerFile = arguments.value(QStringLiteral("payer"));
    options.number = arguments.value(QStringLiteral("number"));
    options.date = arguments.value(QStringLiteral("date"));
    options.acceptProblems = arguments.isSet(QStringLiteral("accept-problems"));
    options.replace = arguments.isSet(QStringLiteral("replace"));
    options.out = arguments.value(QStringLiteral("out"));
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
    input.amount = typedPaymentAmount(*options.amount);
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
