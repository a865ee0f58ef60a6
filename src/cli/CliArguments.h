#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// A command's arguments read by QCommandLineParser: the options it names that take a value
// ("--store X" or "--store=X") and the flags, everything else positional, in the order given.
// Options are spelled with two dashes; a word with one dash ("-5", "-иск") is an argument
// like any other, so that a negative amount or a search text reaches the command as it was
// typed. "--" ends the options.
//
// Qt's own messages are English: when parse() gives false, the command reports the argument
// named by failedArgument() in its own words.
class CliArguments
{
public:
    static constexpr qsizetype AnyNumber = -1;

    CliArguments(const QStringList &valueOptions, const QStringList &flags = {}, qsizetype mostPositional = AnyNumber);

    // False for an option it does not know, a flag given a value, an option given without
    // its value, or more positional arguments than the command takes.
    bool parse(const QStringList &args);
    // After a failed parse(): the first argument that could not be read, as it was given
    // ("--foo", "--text=1", a word too many), and whether it is an option whose value is missing.
    QString failedArgument() const { return m_failedArgument; }
    bool valueMissing() const { return m_valueMissing; }

    // The last value given for the option (a repeated option takes the last), or all of them.
    QString value(const QString &option) const;
    QStringList values(const QString &option) const;
    QString valueOr(const QString &option, const QString &otherwise) const
    {
        return isSet(option) ? value(option) : otherwise;
    }
    bool isSet(const QString &option) const { return m_parser.isSet(option); }
    QStringList positional() const;

private:
    bool read(QCommandLineParser &parser, const QStringList &args, bool *parsed = nullptr) const;
    bool awaitsValue(const QString &arg) const;

    QStringList m_valueOptions;
    QStringList m_flags;
    qsizetype m_mostPositional;
    QCommandLineParser m_parser;
    QString m_failedArgument;
    bool m_valueMissing = false;
};
