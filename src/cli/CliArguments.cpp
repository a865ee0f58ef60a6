#include "cli/CliArguments.h"

CliArguments::CliArguments(const QStringList &valueOptions, const QStringList &flags)
{
    // "--store X" and "--store=X"; a single dash starts no bundle of one-letter options.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QString &name : valueOptions)
        m_parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    for (const QString &name : flags)
        m_parser.addOption(QCommandLineOption(name));
}

bool CliArguments::parse(const QStringList &args)
{
    // The parser takes the first argument for the program's name.
    return m_parser.parse(QStringList{QStringLiteral("veldora-cli")} + args);
}
