#include "calc/PluginGate.h"

#include "platform/SafeFile.h"
#include "platform/VeldoraIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

namespace {

using Outcome = PluginProbeResult::Outcome;

// Small: one line per plug-in; anything larger is not ours and is ignored.
constexpr qint64 MaxCacheSize = 1 << 20;

// What ended a helper that crashed: a signal on POSIX systems; on Windows QProcess gives the
// exception's NTSTATUS code as the exit code.
QString crashText(int code)
{
#ifdef Q_OS_WIN
    switch (static_cast<quint32>(code)) {
    case 0xC0000005: // access violation
    case 0xC00000FD: // stack overflow
        return QStringLiteral("обращение к чужой памяти или переполнение стека");
    case 0xC0000409: // fast fail, the C runtime's abort on a broken check
        return QStringLiteral("аварийный останов");
    case 0xC000001D: // illegal instruction
    case 0xC0000096: // privileged instruction
        return QStringLiteral("недопустимая команда");
    case 0xC0000094: // integer division by zero
    case 0xC0000095: // integer overflow
    case 0xC000008E: // floating-point division by zero
        return QStringLiteral("арифметическая ошибка");
    default:
        break;
    }
    return QStringLiteral("исключение 0x%1")
        .arg(QString::number(static_cast<quint32>(code), 16).toUpper().rightJustified(8, QLatin1Char('0')));
#else
    switch (code) {
    case SIGSEGV:
        return QStringLiteral("обращение к чужой памяти или переполнение стека");
    case SIGABRT:
        return QStringLiteral("аварийный останов");
    case SIGBUS:
        return QStringLiteral("ошибка шины");
    case SIGFPE:
        return QStringLiteral("арифметическая ошибка");
    case SIGILL:
        return QStringLiteral("недопустимая команда");
    default:
        break;
    }
    return QStringLiteral("сигнал %1").arg(code);
#endif
}

QByteArray outcomeWord(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Usable:
        return "OK";
    case Outcome::NotPlugin:
        return "NOPLUGIN";
    case Outcome::Rejected:
        break;
    }
    return "REJECTED";
}

} // namespace

PluginGate::PluginGate(const QString &helperPath, const QString &cacheFile, int timeoutMs)
    : m_helper(helperPath), m_cacheFile(cacheFile), m_timeoutMs(timeoutMs)
{
    loadCache();
}

QString PluginGate::defaultHelperPath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/')
        + VeldoraIdentity::programFileName(QStringLiteral("veldora-plugcheck"));
}

PluginProbeResult PluginGate::check(const QString &pluginPath)
{
    const QFileInfo info(pluginPath);
    const QString key = info.absoluteFilePath();
    const qint64 size = info.size();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    const auto cached = m_cache.constFind(key);
    if (cached != m_cache.constEnd() && cached->size == size && cached->modified == modified)
        return cached->verdict;

    bool cacheable = true;
    const PluginProbeResult verdict = runHelper(pluginPath, &cacheable);
    // A helper that could not run says nothing about the plug-in: it is tried again next time.
    if (cacheable) {
        m_cache.insert(key, Entry{size, modified, verdict});
        saveCache();
    }
    return verdict;
}

PluginProbeResult PluginGate::runHelper(const QString &pluginPath, bool *cacheable)
{
    ++m_trials;
    QProcess process;
    process.setProgram(m_helper);
    process.setArguments({pluginPath});
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    if (!process.waitForStarted(m_timeoutMs)) {
        *cacheable = false;
        return {Outcome::Rejected,
            QStringLiteral("не удалось проверить модуль: не запускается программа проверки «%1» (%2)")
                .arg(QDir::toNativeSeparators(m_helper), process.errorString())};
    }
    if (!process.waitForFinished(m_timeoutMs)) {
        process.kill();
        process.waitForFinished(-1);
        return {Outcome::Rejected, QStringLiteral("модуль не ответил за %1 с").arg(m_timeoutMs / 1000.0, 0, 'g', 3)};
    }
    if (process.exitStatus() == QProcess::CrashExit) {
        return {Outcome::Rejected,
            QStringLiteral("модуль аварийно завершил проверку (%1)").arg(crashText(process.exitCode()))};
    }
    PluginProbeResult verdict;
    if (!parseVerdict(process.readAllStandardOutput(), &verdict)) {
        return {Outcome::Rejected,
            QStringLiteral("модуль завершил программу во время проверки (код %1)").arg(process.exitCode())};
    }
    return verdict;
}

void PluginGate::loadCache()
{
    if (m_cacheFile.isEmpty())
        return;
    QFile file(m_cacheFile);
    if (file.size() > MaxCacheSize || !file.open(QIODevice::ReadOnly))
        return; // no cache yet, or an unusable one: every plug-in is tried again
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        // size TAB modified TAB outcome TAB reason TAB path
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() != 5)
            continue;
        bool sizeOk = false;
        bool modifiedOk = false;
        Entry entry;
        entry.size = fields.at(0).toLongLong(&sizeOk);
        entry.modified = fields.at(1).toLongLong(&modifiedOk);
        PluginProbeResult verdict;
        const QByteArray helperLine = "VERDICT\t" + fields.at(2) + '\t' + fields.at(3) + '\n';
        if (!sizeOk || !modifiedOk || !parseVerdict(helperLine, &verdict))
            continue;
        entry.verdict = verdict;
        m_cache.insert(QString::fromUtf8(fields.at(4)), entry);
    }
}

void PluginGate::saveCache() const
{
    if (m_cacheFile.isEmpty())
        return;
    QByteArray bytes;
    for (auto it = m_cache.constBegin(); it != m_cache.constEnd(); ++it) {
        QString reason = it->verdict.reason;
        reason.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        bytes += QByteArray::number(it->size) + '\t' + QByteArray::number(it->modified) + '\t'
            + outcomeWord(it->verdict.outcome) + '\t' + reason.toUtf8() + '\t' + it.key().toUtf8() + '\n';
    }
    QDir().mkpath(QFileInfo(m_cacheFile).absolutePath());
    QString reason;
    // The cache only saves time: when it cannot be written, the next start tries the
    // plug-ins again, which is no reason to trouble the user.
    (void)SafeFile::tryWrite(m_cacheFile, bytes, &reason);
}
