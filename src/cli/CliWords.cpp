#include "cli/CliRegistry.h"
#include "document/SUmmPROP.h"
#include "platform/Currency.h"

#include <QLocale>

VELDORA_CLI_COMMAND({
    QStringLiteral("words"),
    QStringLiteral("words СУММА\n"
                   "    сумма прописью, как в документе; СУММА в рублях с точкой перед копейками\n"
                   "    (1234.56); пустая строка, если сумма прописью не пишется"),
    [](const QStringList &args, QTextStream &out, QTextStream &err) {
        if (args.size() != 1) {
            err << "Использование: veldora-cli words СУММА\n";
            return 2;
        }
        bool ok = false;
        const double amount = QLocale::c().toDouble(args.first().trimmed(), &ok);
        if (!ok) {
            err << "Не число: " << args.first() << '\n';
            return 2;
        }
        out << AmountInWords(currencyFromDouble(amount)) << '\n';
        return 0;
    },
})
