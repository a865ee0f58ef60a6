#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs veldora-cli of the build's program folder as a script would, and gives back what it
// said. Qt's own start-up remarks on stderr are no part of what the command says.
struct CliRun {
    int exitCode = -1; // -1: it crashed or did not finish
    QString out;
    QString err;
};

inline CliRun runCli(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELDORA_PROGRAM_DIR "/veldora-cli" VELDORA_EXE_SUFFIX), args);
    CliRun result;
    if (!process.waitForFinished(120000))
        return result;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    const QStringList lines = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (!line.isEmpty() && !line.startsWith(QLatin1String("QStandardPaths:")))
            result.err += line + QLatin1Char('\n');
    }
    return result;
}
