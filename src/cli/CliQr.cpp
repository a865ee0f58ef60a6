#include "cli/CliCommands.h"
#include "cli/CliFillInput.h"
#include "document/BankFields.h"
#include "document/PaymentAmount.h"
#include "document/PaymentQr.h"
#include "platform/Money.h"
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
    QString recipientFile;
    QString payerFile;
    PaymentAmount amount = startupPaymentAmount();
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--recipient") && hasValue) {
            recipientFile = args.at(++i);
        } else if (arg == QLatin1String("--payer") && hasValue) {
            payerFile = args.at(++i);
        } else if (arg == QLatin1String("--amount") && hasValue) {
            const std::optional<Currency> value = Money::parse(args.at(++i));
            if (!value) {
                err << "qr: --amount: нужна сумма в рублях (1234.56 или 1 234,56)\n";
                return 2;
            }
            // What the money box would give for it.
            const Currency rounded = roundedToKopecks(*value);
            amount = {Money::currencyText(rounded), rounded};
        } else {
            err << "qr: неизвестный параметр или нет значения: " << arg << "\nИспользование: veldora-cli " << usage
                << '\n';
            return 2;
        }
    }

    FillInput input = fillInputFromFiles(recipientFile, payerFile);
    input.amount = amount;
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
