#include "cli/CliCommands.h"
#include "cli/CliFillInput.h"
#include "document/DocumentFill.h"
#include "document/DocumentNames.h"
#include "document/PaymentAmount.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/VeldoraError.h"
#include "richtext/RichDocument.h"

#include <QCoreApplication>
#include <QLocale>

#include <memory>
#include <optional>

namespace {

const QString usage =
    QStringLiteral("fill [--kind 0|1|2] [--recipient ФАЙЛ.gsp] [--payer ФАЙЛ.req]\n"
                   "     [--amount-text ТЕКСТ --amount СУММА] [--case НОМЕР] [--omit-recipient] [--omit-payer]\n"
                   "     (--text | --pdf ВЫХОД.pdf)\n"
                   "    заполняет шаблон из папки программы (0 квитанция kvit3.rtf, 1 платежка plat.rtf,\n"
                   "    2 расчет госпошлины rasch.rtf)\n"
                   "    реквизитами из файлов (без них: начальные значения) и суммой (без нее: 1000 из расчета\n"
                   "    госпошлины); печатает текст документа или пишет PDF");

struct FillOptions {
    int kind = ReceiptKind;
    QString recipientFile;
    QString payerFile;
    std::optional<QString> amountText;
    std::optional<Currency> amountValue;
    QString caseNumber;
    bool omitRecipient = false;
    bool omitPayer = false;
    bool text = false;
    QString pdf;
};

// Reads the options; an empty error means they are sound.
QString parse(const QStringList &args, FillOptions &options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        auto value = [&](QString &target) {
            if (i + 1 >= args.size())
                return false;
            target = args.at(++i);
            return true;
        };
        QString v;
        if (arg == QLatin1String("--kind")) {
            if (!value(v) || (v != QLatin1String("0") && v != QLatin1String("1") && v != QLatin1String("2")))
                return QStringLiteral("--kind: 0 (квитанция), 1 (платежка) или 2 (расчет госпошлины)");
            options.kind = v.toInt();
        } else if (arg == QLatin1String("--recipient")) {
            if (!value(options.recipientFile))
                return QStringLiteral("--recipient: нужен файл");
        } else if (arg == QLatin1String("--payer")) {
            if (!value(options.payerFile))
                return QStringLiteral("--payer: нужен файл");
        } else if (arg == QLatin1String("--amount-text")) {
            if (!value(v))
                return QStringLiteral("--amount-text: нужен текст");
            options.amountText = v;
        } else if (arg == QLatin1String("--amount")) {
            if (value(v))
                options.amountValue = Money::parse(v);
            if (!options.amountValue)
                return QStringLiteral("--amount: нужна сумма в рублях (1234.56 или 1 234,56)");
        } else if (arg == QLatin1String("--case")) {
            if (!value(options.caseNumber))
                return QStringLiteral("--case: нужен номер дела");
        } else if (arg == QLatin1String("--omit-recipient")) {
            options.omitRecipient = true;
        } else if (arg == QLatin1String("--omit-payer")) {
            options.omitPayer = true;
        } else if (arg == QLatin1String("--text")) {
            options.text = true;
        } else if (arg == QLatin1String("--pdf")) {
            if (!value(options.pdf) || options.pdf.isEmpty())
                return QStringLiteral("--pdf: нужен файл");
        } else {
            return QStringLiteral("неизвестный параметр ") + arg;
        }
    }
    if (options.amountText.has_value() != options.amountValue.has_value())
        return QStringLiteral("--amount-text и --amount задаются вместе");
    if (options.text == !options.pdf.isEmpty())
        return QStringLiteral("нужно одно из --text и --pdf");
    return {};
}

} // namespace

QString cliFillUsage()
{
    return usage;
}

int cliFillRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    FillOptions options;
    if (const QString error = parse(args, options); !error.isEmpty()) {
        err << "fill: " << error << "\nИспользование: veldora-cli " << usage << '\n';
        return 2;
    }

    FillInput input = fillInputFromFiles(options.recipientFile, options.payerFile);
    input.documentKind = options.kind;
    input.caseNumber = options.caseNumber;
    // An amount given here was typed by the caller, not calculated.
    input.amountSource = options.amountText ? AmountSource::Typed : AmountSource::Calculated;
    input.sheetDate = Clock::instance().today().toString(QStringLiteral("dd.MM.yyyy"));
    input.omitRecipient = options.omitRecipient;
    input.omitPayer = options.omitPayer;
    input.amount = options.amountText ? PaymentAmount{*options.amountText, roundedToKopecks(*options.amountValue)}
                                      : startupPaymentAmount();

    RichDocument document;
    DocumentFill fill(document, QCoreApplication::applicationDirPath());
    fill.ReplaceAll(input);

    if (options.text)
        out << document.plainText();
    else
        document.exportPdf(options.pdf, DocumentNames::pdfInfo(input));
    return 0;
}
