#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

// A command's arguments read by QCommandLineParser: the options it names that take a value
// and the flags, everything else positional, in the order given. Qt's own messages are
// English: a command that gets false from parse() reports the failure in its own words.
class CliArguments
{
public:
    CliArguments(const QStringList &valueOptions, const QStringList &flags = {});

    // False for an option it does not know or one given without its value.
    bool parse(const QStringList &args);
    QString value(const QString &option) const { return m_parser.value(option); }
    bool isSet(const QString &option) const { return m_parser.isSet(option); }
    QStringList positional() const { return m_parser.positionalArguments(); }

private:
    QCommandLineParser m_parser;
};
