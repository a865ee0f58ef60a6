#include "cli/CliCommands.h"
#include "document/DocumentFill.h"
#include "platform/Money.h"

#include <QLocale>

QString cliWordsUsage()
{
    return QStringLiteral("words СУММА\n"
                          "    сумма прописью, как в документе; СУММА в рублях (1234.56 или 1 234,56);\n"
                          "    пустая строка, если сумма прописью не пишется");
}

int cliWordsRun(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "Использование: veldora-cli words СУММА\n";
        return 2;
    }
    Money::ParseError error = Money::ParseError::None;
    const std::optional<Currency> amount = Money::parse(args.first(), QLocale(), &error);
    if (!amount && error != Money::ParseError::OutOfRange) {
        err << "Не сумма: " << args.first() << '\n';
        return 2;
    }
    // The same text as the fill's "#SOMPR#", of the amount rounded as a fill rounds it; an
    // amount beyond Currency has no words.
    out << (amount ? DocumentFill::amountInWordsText(roundedToKopecks(*amount)) : QString()) << '\n';
    return 0;
}
