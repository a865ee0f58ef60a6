#pragma once

#include "calc/PluginProbe.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// Decides which plug-ins the program may use, by trying each one in the checking helper
// (veldora-plugcheck) under a time limit. Verdicts about a plug-in are remembered in a cache
// file of the data folder, keyed by a hash of the plug-in file's content, so that a start with
// known plug-ins runs no extra process and a changed file (even one of the same size and time)
// is tried again. What says nothing about the plug-in (a helper that does not run or does not
// work, a trial that ran out of time) is not remembered: it is tried again next time.
class PluginGate
{
public:
    static constexpr int DefaultTimeoutMs = 5000;
    // The helper says a few short lines; anything past this is not the helper's doing.
    static constexpr qint64 MaxHelperOutput = 64 * 1024;

    // `cacheFile` may be empty: no cache, every plug-in is tried.
    PluginGate(const QString &helperPath, const QString &cacheFile, int timeoutMs = DefaultTimeoutMs);

    // The checking helper beside the running program.
    static QString defaultHelperPath();

    PluginProbeResult check(const QString &pluginPath);
    // The verdicts of `pluginPaths`, in their order, trying several at a time.
    QList<PluginProbeResult> checkAll(const QStringList &pluginPaths);
    // Whether the refusal of the plug-in file `pluginPath` is to be told: true the first time
    // for the file's present content, false after that (until the file changes).
    bool firstTelling(const QString &pluginPath);
    // The plug-in host beside the checking helper (veldora-plughost): a manager with a gate
    // runs every plug-in it takes in a host of its own.
    QString hostProgram() const;
    // How long a plug-in may take over one call in its host before it is given up.
    int hostTimeoutMs() const { return m_hostTimeoutMs; }
    void setHostTimeoutMs(int milliseconds) { m_hostTimeoutMs = milliseconds; }
    // How many times the helper ran; for the tests of the cache.
    int trials() const { return m_trials; }

private:
    struct Trial {
        PluginProbeResult verdict;
        bool cacheable = false;
    };
    Trial runHelper(const QString &pluginPath) const;
    void loadCache();
    void saveCache() const;

    QString m_helper;
    QString m_cacheFile;
    int m_timeoutMs;
    int m_hostTimeoutMs = 10000;
    int m_trials = 0;
    // By content hash.
    QHash<QByteArray, PluginProbeResult> m_cache;
    QHash<QByteArray, QString> m_paths; // for a readable cache file
    QSet<QByteArray> m_told;
};
