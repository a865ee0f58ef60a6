#pragma once

#include "calc/PluginProbe.h"

#include <QDateTime>
#include <QHash>
#include <QString>

// Decides which plug-ins the program may load, by trying each one in the checking helper
// (veldora-plugcheck) under a time limit. Verdicts are remembered in a cache file of the data
// folder, keyed by the plug-in's path, size and modification time, so that a start with known
// plug-ins runs no extra process and a changed file is tried again.
class PluginGate
{
public:
    static constexpr int DefaultTimeoutMs = 5000;

    // `cacheFile` may be empty: no cache, every plug-in is tried.
    PluginGate(const QString &helperPath, const QString &cacheFile, int timeoutMs = DefaultTimeoutMs);

    // The checking helper beside the running program.
    static QString defaultHelperPath();

    PluginProbeResult check(const QString &pluginPath);
    // How many times the helper ran; for the tests of the cache.
    int trials() const { return m_trials; }

private:
    struct Entry {
        qint64 size = 0;
        qint64 modified = 0; // ms since the epoch
        PluginProbeResult verdict;
    };

    PluginProbeResult runHelper(const QString &pluginPath, bool *cacheable);
    void loadCache();
    void saveCache() const;

    QString m_helper;
    QString m_cacheFile;
    int m_timeoutMs;
    int m_trials = 0;
    QHash<QString, Entry> m_cache;
};
