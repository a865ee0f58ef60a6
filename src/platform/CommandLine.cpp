#include "platform/CommandLine.h"

#include <QFileInfo>

QString joinArguments(const QStringList &arguments)
{
    return arguments.join(QString());
}

CommandLineDecision decideCommandLine(QString text)
{
    CommandLineDecision decision;

    // "-g", "-r" and "-p" are looked for anywhere, a path included: each one found shows
    // itself, loses its first occurrence and keeps the program away from its store.
    for (const QLatin1String sw : {QLatin1String("-g"), QLatin1String("-r"), QLatin1String("-p")}) {
        const qsizetype at = text.indexOf(sw);
        if (at < 0)
            continue;
        decision.messages.append(sw);
        text.remove(at, sw.size());
        decision.connect = false;
    }

    // "-sum:" is expected at the front; its amount runs up to "-f" and is not used.
    if (text.contains(QLatin1String("-sum:"))) {
        text.remove(0, 5);
        const qsizetype f = text.indexOf(QLatin1String("-f"));
        if (f >= 0)
            text.remove(0, f);
    }

    // "-f:" is expected at the front of what is left; its path runs up to "-s:" or the end.
    if (text.contains(QLatin1String("-f:"))) {
        text.remove(0, 3);
        const qsizetype s = text.indexOf(QLatin1String("-s:"));
        decision.readRecipient = true;
        decision.recipientFile = s < 0 ? text : text.left(s);
        if (s >= 0)
            text.remove(0, s);
    }

    // "-s:" likewise; its path runs to the end.
    if (text.contains(QLatin1String("-s:"))) {
        text.remove(0, 3);
        decision.readPayer = true;
        decision.payerFile = text;
    }
    return decision;
}

CommandLineDecision decideArguments(const QStringList &arguments)
{
    if (arguments.size() == 1 && !arguments.first().startsWith(QLatin1Char('-'))) {
        const QFileInfo file(arguments.first());
        const QString suffix = file.suffix().toLower();
        if ((suffix == QLatin1String("gsp") || suffix == QLatin1String("req")) && file.isFile()) {
            CommandLineDecision decision;
            if (suffix == QLatin1String("gsp")) {
                decision.readRecipient = true;
                decision.recipientFile = file.absoluteFilePath();
            } else {
                decision.readPayer = true;
                decision.payerFile = file.absoluteFilePath();
            }
            return decision;
        }
    }
    return decideCommandLine(joinArguments(arguments));
}
