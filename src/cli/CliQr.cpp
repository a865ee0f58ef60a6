#include "cli/CliCommands.h"
#include "cli/CliDocumentOptions.h"
#include "cli/CliFillInput.h"
#include "document/BankFields.h"
#include "document/PaymentAmount.h"
#include "document/PaymentQr.h"
#include "platform/VeldoraError.h"

#include <QLocale>

namespace {

const QString usage =
    QStringLiteral("qr [--recipient ФАЙЛ.gsp] [--payer ФАЙЛ.req] [--amount СУММА]\n"
                   "    печатает одной строкой содержимое платежного QR-кода квитанции, как его закодирует\n"
                   "    заполнение (без файлов: начальные значения; без суммы: 1000 из расчета госпошлины);\n"
                   "    без кода печатает причину и завершается с кодом 1");

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliArguments arguments({QStringLiteral("recipient"), QStringLiteral("payer"), QStringLiteral("amount")}, {}, 0);
    if (!arguments.parse(args)) {
        err << "qr: неизвестный параметр или нет значения: " << arguments.failedArgument()
            << "\nИспользование: veldora-cli " << usage << '\n';
        return 2;
    }
    std::optional<Currency> given;
    if (!readAmountOption(arguments, given)) {
        err << "qr: " << documentOptionNeed(QStringLiteral("amount")) << '\n';
        return 2;
    }

    FillInput input =
        fillInputFromFiles(arguments.value(QStringLiteral("recipient")), arguments.value(QStringLiteral("payer")));
    input.amount = given ? typedPaymentAmount(*given) : startupPaymentAmount();
    const PaymentQrPayload payload = PaymentQr::payload(input);
    if (payload.isEmpty()) {
        err << "Нет QR-кода: " << payload.reason << '\n';
        return 1;
    }
    out << payload.text << '\n';
    return 0;
}

} // namespace

QString cliQrUsage()
{
    return usage;
}

int cliQrRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return run(args, out, err);
}
