#include "cli/CliRegistry.h"
#include "document/DocumentFill.h"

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
        // The same conversion as the fill's: an amount beyond Currency reads as nothing.
        out << DocumentFill::amountInWordsText(amount) << '\n';
        return 0;
    },
})
