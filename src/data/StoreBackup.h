#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class StoreConnection;

// Backups of the store in a folder of their own (the data folder's "backup/"): copies made by
// SQLite's VACUUM INTO from an open, checked connection (never a file copy of a store in use),
// named "<store>-YYYY-MM-DD[-hhmmss].<ext>" so that their names sort by age; the last Keep are
// kept.
class StoreBackup
{
public:
    static constexpr int Keep = 7;

    explicit StoreBackup(const QString &folder) : m_folder(folder) { }

    QString folder() const { return m_folder; }

    // Writes a copy of the open store; `stamp` adds the time of day to the name, so that
    // several copies a day do not replace each other. Returns the copy's path. Throws
    // VeldoraError naming the copy when it cannot be written; no partial copy stays.
    QString write(StoreConnection &store, const QDateTime &moment, bool stamp);
    // The first start of a day writes that day's copy; later starts write none. Returns the
    // path written, or an empty text.
    QString daily(StoreConnection &store, const QDate &today);
    // The backups of `storePath`, oldest first.
    QStringList backups(const QString &storePath) const;

    // Replaces the store at `storePath` by the backup `file`, after checking that `file` is
    // a sound store of ours, and after keeping the current store as a backup (a file copy
    // when it is too damaged to be opened). Nothing may use the store meanwhile. Throws
    // VeldoraError, leaving the store as it was, when `file` is damaged or anything fails.
    // Returns the path of the backup of the replaced store (empty when there was none).
    QString restore(const QString &storePath, const QString &file, const QDateTime &moment);

private:
    QString nameFor(const QString &storePath, const QDateTime &moment, bool stamp) const;
    void prune(const QString &storePath) const;

    QString m_folder;
};
