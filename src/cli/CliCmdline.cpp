#include "cli/CliCommands.h"
#include "platform/CommandLine.h"

QString cliCmdlineUsage()
{
    return QStringLiteral("cmdline АРГУМЕНТ...\n"
                          "    что решит запуск программы с этими аргументами: окна сообщений по порядку,\n"
                          "    открывается ли база, какие файлы реквизитов будут прочитаны");
}

int cliCmdlineRun(const QStringList &args, QTextStream &out, QTextStream &)
{
    const CommandLineDecision decision = decideCommandLine(joinArguments(args));
    for (const QString &text : decision.messages)
        out << "message: " << text << '\n';
    out << "database: " << (decision.connect ? "open" : "not opened") << '\n';
    out << "recipient file: " << (decision.readRecipient ? decision.recipientFile : QStringLiteral("-")) << '\n';
    out << "payer file: " << (decision.readPayer ? decision.payerFile : QStringLiteral("-")) << '\n';
    return 0;
}
