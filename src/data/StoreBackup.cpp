#include "data/StoreBackup.h"

#include "data/StoreConnection.h"
#include "platform/FileReplace.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

namespace {

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Writes a compacted copy of the open `store` to `target`, which must not exist, through a
// scratch file beside it.
void vacuumInto(StoreConnection &store, const QString &target)
{
    const QString scratch = target + QStringLiteral(".part");
    QFile::remove(scratch);
    QSqlQuery query(store.database());
    if (!query.prepare(QStringLiteral("VACUUM INTO ?")))
        throw VeldoraError(store.failureText(QStringLiteral("Не удалось сделать резервную копию"), query.lastError()));
    query.addBindValue(scratch);
    if (!query.exec()) {
        const QString message = StoreConnection::errorMessage(query.lastError());
        QFile::remove(scratch);
        throw VeldoraError(QStringLiteral("Не удалось записать резервную копию базы данных «%1»: %2")
                               .arg(nativePath(target), message));
    }
    query.finish();
    if (!QFile::rename(scratch, target)) {
        QFile::remove(scratch);
        throw VeldoraError(
            QStringLiteral("Не удалось записать резервную копию базы данных «%1»").arg(nativePath(target)));
    }
}

void ensureFolder(const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw VeldoraError(QStringLiteral("Не удалось создать папку резервных копий «%1»").arg(nativePath(folder)));
}

} // namespace

QString StoreBackup::nameFor(const QString &storePath, const QDateTime &moment, bool stamp) const
{
    const QFileInfo store(storePath);
    QString name = store.completeBaseName() + QLatin1Char('-') + moment.date().toString(QStringLiteral("yyyy-MM-dd"));
    if (stamp)
        name += QLatin1Char('-') + moment.time().toString(QStringLiteral("hhmmss"));
    if (!store.suffix().isEmpty())
        name += QLatin1Char('.') + store.suffix();
    return QDir(m_folder).filePath(name);
}

QStringList StoreBackup::backups(const QString &storePath) const
{
    const QFileInfo store(storePath);
    // "<name>-YYYY-MM-DD<anything>.<suffix>", letter case not counting. Compared by hand: the
    // store's backups are listed at every start, before the window shows.
    const QString head = store.completeBaseName() + QLatin1Char('-');
    const QString tail = store.suffix().isEmpty() ? QString() : QLatin1Char('.') + store.suffix();
    auto dated = [&head, &tail](const QString &name) {
        constexpr qsizetype date = 10; // YYYY-MM-DD
        if (name.size() < head.size() + date + tail.size() || !name.startsWith(head, Qt::CaseInsensitive)
            || !name.endsWith(tail, Qt::CaseInsensitive))
            return false;
        for (qsizetype i = 0; i < date; ++i) {
            const QChar c = name.at(head.size() + i);
            const bool dash = i == 4 || i == 7;
            if (dash ? c != QLatin1Char('-') : !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                return false;
        }
        return true;
    };
    QStringList found;
    const QDir dir(m_folder);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        if (dated(name) && !name.endsWith(QLatin1String(".part")))
            found << dir.filePath(name);
    }
    return found;
}

void StoreBackup::prune(const QString &storePath) const
{
    QStringList all = backups(storePath);
    while (all.size() > Keep)
        QFile::remove(all.takeFirst());
}

QString StoreBackup::write(StoreConnection &store, const QDateTime &moment, bool stamp)
{
    if (store.isServer())
        throw VeldoraError(
            QStringLiteral("Резервные копии базы данных на сервере делает сервер (pg_dump), а не программа"));
    ensureFolder(m_folder);
    QString target = nameFor(store.path(), moment, stamp);
    // Two copies within one second: keep both.
    for (int n = 2; QFileInfo::exists(target); ++n) {
        const QFileInfo first(nameFor(store.path(), moment, stamp));
        target = first.dir().filePath(first.completeBaseName() + QStringLiteral("-%1").arg(n)
            + (first.suffix().isEmpty() ? QString() : QLatin1Char('.') + first.suffix()));
    }
    vacuumInto(store, target);
    prune(store.path());
    return target;
}

QString StoreBackup::daily(StoreConnection &store, const QDate &today)
{
    const QString prefix = QFileInfo(nameFor(store.path(), QDateTime(today, QTime(0, 0)), false)).completeBaseName();
    for (const QString &existing : backups(store.path())) {
        if (QFileInfo(existing).completeBaseName().startsWith(prefix))
            return {};
    }
    return write(store, QDateTime(today, QTime(0, 0)), false);
}

QString StoreBackup::restore(const QString &storePath, const QString &file, const QDateTime &moment)
{
    const QString shownFile = nativePath(file);
    if (QFileInfo(file).absoluteFilePath() == QFileInfo(storePath).absoluteFilePath())
        throw VeldoraError(QStringLiteral("Файл «%1» и есть текущая база данных").arg(shownFile));

    StoreConnection source;
    try {
        source.open(file);
    } catch (const VeldoraError &error) {
        throw VeldoraError(QStringLiteral("Резервная копия не восстановлена: %1").arg(error.message()));
    }

    // Keep what is there now.
    QString kept;
    if (QFileInfo::exists(storePath)) {
        StoreConnection current;
        bool opened = false;
        try {
            current.open(storePath);
            opened = true;
        } catch (const VeldoraError &) {
            // Too damaged to be opened: nothing can use it, so a file copy is safe and is
            // all that can be kept of it.
        }
        if (opened) {
            kept = write(current, moment, true);
        } else {
            ensureFolder(m_folder);
            kept = QFileInfo(nameFor(storePath, moment, true))
                       .dir()
                       .filePath(QFileInfo(nameFor(storePath, moment, true)).completeBaseName()
                           + QStringLiteral("-damaged.") + QFileInfo(storePath).suffix());
            QFile::remove(kept);
            if (!QFile::copy(storePath, kept))
                throw VeldoraError(
                    QStringLiteral("Не удалось сохранить копию текущей базы данных в «%1»").arg(nativePath(kept)));
        }
    }

    // A fresh, compacted copy beside the store, then renamed over it. A journal left by the
    // replaced store would be played into the new one: it goes first.
    const QString scratch = storePath + QStringLiteral(".restore");
    QFile::remove(scratch);
    vacuumInto(source, scratch);
    source.close();
    for (const char *suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(storePath + QLatin1String(suffix));
    // The rename replaces the store in one step: there is always a store under its name.
    QString reason;
    if (!replaceFile(scratch, storePath, &reason)) {
        QFile::remove(scratch);
        throw VeldoraError(QStringLiteral("Не удалось заменить базу данных «%1»; прежняя база сохранена в «%2»")
                               .arg(nativePath(storePath), nativePath(kept)));
    }
    return kept;
}
