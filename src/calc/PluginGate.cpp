#include "calc/PluginGate.h"

#include "platform/InputFile.h"
#include "platform/SafeFile.h"
#include "platform/VeldoraIdentity.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <limits>
#include <thread>
#include <vector>

namespace {

using Outcome = PluginProbeResult::Outcome;

// Small: one line per plug-in; anything larger is not ours and is ignored.
constexpr qint64 MaxCacheSize = 1 << 20;
// Lines of the cache file; lines of another form (an older cache) are passed over.
const QByteArray VerdictRecord = QByteArrayLiteral("V2");
const QByteArray ToldRecord = QByteArrayLiteral("TOLD");

// A hash of the file's content; empty when it cannot be read.
QByteArray contentHash(const QString &path)
{
    QFile file(path);
    if (!InputFile::refusal(path, std::numeric_limits<qint64>::max()).isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex();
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

QString PluginGate::hostProgram() const
{
    return QFileInfo(m_helper).dir().filePath(VeldoraIdentity::programFileName(QStringLiteral("veldora-plughost")));
}

PluginProbeResult PluginGate::check(const QString &pluginPath)
{
    return checkAll({pluginPath}).value(0);
}

QList<PluginProbeResult> PluginGate::checkAll(const QStringList &pluginPaths)
{
    const qsizetype count = pluginPaths.size();
    QList<QByteArray> hashes(count);
    QList<PluginProbeResult> verdicts(count);
    std::vector<qsizetype> toTry;
    for (qsizetype i = 0; i < count; ++i) {
        hashes[i] = contentHash(pluginPaths.at(i));
        const auto cached = m_cache.constFind(hashes.at(i));
        if (!hashes.at(i).isEmpty() && cached != m_cache.constEnd())
            verdicts[i] = *cached;
        else
            toTry.push_back(i);
    }
    if (toTry.empty())
        return verdicts;

    // Several helpers at a time, each waited for on a thread of its own.
    std::vector<Trial> trials(toTry.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t k = next++; k < toTry.size(); k = next++)
            trials[k] = runHelper(pluginPaths.at(toTry[k]));
    };
    const size_t workers = std::min<size_t>(toTry.size(), size_t(std::clamp(QThread::idealThreadCount(), 1, 8)));
    std::vector<std::thread> threads;
    for (size_t w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();
    for (std::thread &thread : threads)
        thread.join();

    bool changed = false;
    for (size_t k = 0; k < toTry.size(); ++k) {
        const qsizetype i = toTry[k];
        ++m_trials;
        verdicts[i] = trials[k].verdict;
        if (trials[k].cacheable && !hashes.at(i).isEmpty()) {
            m_cache.insert(hashes.at(i), trials[k].verdict);
            m_paths.insert(hashes.at(i), QFileInfo(pluginPaths.at(i)).absoluteFilePath());
            changed = true;
        }
    }
    if (changed)
        saveCache();
    return verdicts;
}

bool PluginGate::firstTelling(const QString &pluginPath)
{
    const QByteArray hash = contentHash(pluginPath);
    if (hash.isEmpty())
        return true;
    if (m_told.contains(hash))
        return false;
    m_told.insert(hash);
    m_paths.insert(hash, QFileInfo(pluginPath).absoluteFilePath());
    saveCache();
    return true;
}

PluginGate::Trial PluginGate::runHelper(const QString &pluginPath) const
{
    const auto helperFailure = [](const QString &what) {
        return Trial{
            {Outcome::Rejected,
                QStringLiteral("не удалось проверить модуль: %1; проверка будет повторена при следующем запуске")
                    .arg(what)},
            false};
    };
    const QByteArray token = QUuid::createUuid().toByteArray(QUuid::Id128);
    QProcess process;
    process.setProgram(m_helper);
    process.setArguments({QFileInfo(pluginPath).absoluteFilePath()});
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(m_timeoutMs)) {
        return helperFailure(QStringLiteral("не запускается программа проверки «%1» (%2)")
                                 .arg(QDir::toNativeSeparators(m_helper), process.errorString()));
    }
    process.write(token + '\n');
    process.closeWriteChannel();

    // Read as it comes, and no more than the helper may say: a plug-in that floods the
    // channel is stopped, not buffered.
    QByteArray output;
    bool flooded = false;
    bool finished = false;
    const QDeadlineTimer deadline(m_timeoutMs);
    while (!finished && !flooded && !deadline.hasExpired()) {
        finished = process.waitForFinished(int(std::min<qint64>(deadline.remainingTime(), 50)));
        output += process.readAllStandardOutput();
        flooded = output.size() > MaxHelperOutput;
    }
    if (!finished) {
        process.kill();
        process.waitForFinished(-1);
    }
    if (flooded) {
        return {{Outcome::Rejected,
                    QStringLiteral("модуль вывел при проверке больше %1 КБ в канал программы проверки")
                        .arg(MaxHelperOutput / 1024)},
            true};
    }
    if (!finished) {
        return {{Outcome::Rejected,
                    QStringLiteral("модуль не ответил за %1 с; проверка будет повторена при следующем запуске")
                        .arg(m_timeoutMs / 1000.0, 0, 'g', 3)},
            false};
    }
    PluginProbeResult verdict;
    if (parseVerdict(output, token, &verdict))
        return {verdict, true};
    if (!parseBegin(output, token)) {
        return helperFailure(QStringLiteral("программа проверки «%1» не работает (код завершения %2)")
                                 .arg(QDir::toNativeSeparators(m_helper))
                                 .arg(process.exitCode()));
    }
    // The trial began and never ended: the plug-in took the helper down.
    if (process.exitStatus() == QProcess::CrashExit) {
        return {{Outcome::Rejected,
                    QStringLiteral("модуль аварийно завершил проверку (%1)").arg(crashText(process.exitCode()))},
            true};
    }
    return {{Outcome::Rejected,
                QStringLiteral("модуль завершил программу во время проверки (код %1)").arg(process.exitCode())},
        true};
}

void PluginGate::loadCache()
{
    if (m_cacheFile.isEmpty())
        return;
    QByteArray bytes;
    QString reason;
    if (!InputFile::read(m_cacheFile, MaxCacheSize, &bytes, &reason))
        return; // no cache yet, or an unusable one: every plug-in is tried again
    for (const QByteArray &line : bytes.split('\n')) {
        // V2 TAB hash TAB outcome TAB reason TAB path, or TOLD TAB hash TAB path
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 3 && fields.at(0) == ToldRecord && !fields.at(1).isEmpty()) {
            m_told.insert(fields.at(1));
            m_paths.insert(fields.at(1), QString::fromUtf8(fields.at(2)));
            continue;
        }
        Outcome outcome;
        if (fields.size() != 5 || fields.at(0) != VerdictRecord || fields.at(1).isEmpty()
            || !outcomeOfWord(fields.at(2), &outcome))
            continue;
        m_cache.insert(
            fields.at(1), {outcome, outcome == Outcome::Usable ? QString() : QString::fromUtf8(fields.at(3))});
        m_paths.insert(fields.at(1), QString::fromUtf8(fields.at(4)));
    }
}

void PluginGate::saveCache() const
{
    if (m_cacheFile.isEmpty())
        return;
    const auto clean = [](QString text) {
        return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8();
    };
    QByteArray bytes;
    for (auto it = m_cache.constBegin(); it != m_cache.constEnd(); ++it) {
        bytes += VerdictRecord + '\t' + it.key() + '\t' + outcomeWord(it->outcome) + '\t' + clean(it->reason) + '\t'
            + clean(m_paths.value(it.key())) + '\n';
    }
    for (const QByteArray &hash : m_told)
        bytes += ToldRecord + '\t' + hash + '\t' + clean(m_paths.value(hash)) + '\n';
    QDir().mkpath(QFileInfo(m_cacheFile).absolutePath());
    QString reason;
    // The cache only saves time: when it cannot be written, the next start tries the
    // plug-ins again, which is no reason to trouble the user.
    (void)SafeFile::tryWrite(m_cacheFile, bytes, &reason);
}
