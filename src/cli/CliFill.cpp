#include "cli/CliCommands.h"
#include "cli/CliDocumentOptions.h"
#include "cli/CliFillInput.h"
#include "document/DocumentFill.h"
#include "document/DocumentNames.h"
#include "document/PaymentAmount.h"
#include "platform/Clock.h"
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
    CliArguments arguments(
        {QStringLiteral("kind"), QStringLiteral("recipient"), QStringLiteral("payer"), QStringLiteral("amount-text"),
            QStringLiteral("amount"), QStringLiteral("case"), QStringLiteral("pdf")},
        {QStringLiteral("omit-recipient"), QStringLiteral("omit-payer"), QStringLiteral("text")}, 0);
    if (!arguments.parse(args))
        return documentArgumentsFailure(arguments);
    for (const QString &kind : arguments.values(QStringLiteral("kind"))) {
        if (kind != QLatin1String("0") && kind != QLatin1String("1") && kind != QLatin1String("2"))
            return documentOptionNeed(QStringLiteral("kind"));
        options.kind = kind.toInt();
    }
    if (!readAmountOption(arguments, options.amountValue))
        return documentOptionNeed(QStringLiteral("amount"));
    if (arguments.values(QStringLiteral("pdf")).contains(QString()))
        return documentOptionNeed(QStringLiteral("pdf"));
    options.recipientFile = arguments.value(QStringLiteral("recipient"));
    options.payerFile = arguments.value(QStringLiteral("payer"));
    if (arguments.isSet(QStringLiteral("amount-text")))
        options.amountText = arguments.value(QStringLiteral("amount-text"));
    options.caseNumber = arguments.value(QStringLiteral("case"));
    options.omitRecipient = arguments.isSet(QStringLiteral("omit-recipient"));
    options.omitPayer = arguments.isSet(QStringLiteral("omit-payer"));
    options.text = arguments.isSet(QStringLiteral("text"));
    options.pdf = arguments.value(QStringLiteral("pdf"));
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
