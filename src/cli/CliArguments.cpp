#include "cli/CliArguments.h"

namespace {

// QCommandLineParser takes every word that starts with a dash for an option. A word with one
// dash is handed to it behind this mark, a control character no typed argument begins with,
// and the mark is taken off again in what it gives back.
const QChar Shield(0x1);

QString shielded(const QString &arg)
{
    const bool oneDash = arg.size() > 1 && arg.at(0) == QLatin1Char('-') && arg.at(1) != QLatin1Char('-');
    return oneDash ? Shield + arg : arg;
}

QString unshielded(const QString &text)
{
    return text.startsWith(Shield) ? text.mid(1) : text;
}

QStringList unshielded(const QStringList &texts)
{
    QStringList result;
    result.reserve(texts.size());
    for (const QString &text : texts)
        result << unshielded(text);
    return result;
}

} // namespace

CliArguments::CliArguments(const QStringList &valueOptions, const QStringList &flags, qsizetype mostPositional)
    : m_valueOptions(valueOptions), m_flags(flags), m_mostPositional(mostPositional)
{
}

bool CliArguments::read(QCommandLineParser &parser, const QStringList &args, bool *parsed) const
{
    // "--store X" and "--store=X"; a single dash starts no bundle of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const QString &name : m_valueOptions)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    for (const QString &name : m_flags)
        parser.addOption(QCommandLineOption(name));
    // The parser takes the first argument for the program's name.
    QStringList line{QStringLiteral("veldora-cli")};
    for (const QString &arg : args)
        line << shielded(arg);
    const bool read = parser.parse(line);
    if (parsed)
        *parsed = read;
    return read && (m_mostPositional == AnyNumber || parser.positionalArguments().size() <= m_mostPositional);
}

bool CliArguments::awaitsValue(const QString &arg) const
{
    return arg.startsWith(QLatin1String("--")) && !arg.contains(QLatin1Char('='))
        && m_valueOptions.contains(arg.mid(2));
}

bool CliArguments::parse(const QStringList &args)
{
    m_failedArgument.clear();
    m_valueMissing = false;
    if (read(m_parser, args))
        return true;
    // Qt names what it could not read only in an English message, so the arguments are read
    // again from the start, one more each time: the first at which they fail is the one named.
    // An option that waits for its value fails there only until the next argument gives it,
    // and for good only at the end.
    for (qsizetype count = 1; count <= args.size(); ++count) {
        QCommandLineParser prefix;
        bool parsed = false;
        if (read(prefix, args.first(count), &parsed))
            continue;
        const QString &last = args.at(count - 1);
        if (!parsed && awaitsValue(last)) {
            if (count < args.size())
                continue;
            m_valueMissing = true;
        }
        m_failedArgument = last;
        break;
    }
    return false;
}

QString CliArguments::value(const QString &option) const
{
    return unshielded(m_parser.value(option));
}

QStringList CliArguments::values(const QString &option) const
{
    return unshielded(m_parser.values(option));
}

QStringList CliArguments::positional() const
{
    return unshielded(m_parser.positionalArguments());
}
