#include "data/StoreCopy.h"

#include "data/StoreConnection.h"
#include "platform/VeldoraError.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace StoreCopy {

namespace {

// The rows of a table in the order the data sets read them.
QString readAll(const StoreConnection &store, const QString &table)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(store.sqlName(table));
}

int rowCount(StoreConnection &store)
{
    int rows = 0;
    for (const QString &table : StoreConnection::tableNames()) {
        QSqlQuery query = store.query();
        if (!query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(store.sqlName(table))) || !query.next())
            throw VeldoraError(
                store.failureText(QStringLiteral("Не удалось прочитать таблицу %1").arg(table), query.lastError()));
        rows += query.value(0).toInt();
    }
    return rows;
}

void copyTable(StoreConnection &from, StoreConnection &to, const QString &table, int &copied)
{
    QSqlQuery read = from.query();
    read.setForwardOnly(true);
    if (!read.exec(readAll(from, table)))
        throw VeldoraError(
            from.failureText(QStringLiteral("Не удалось прочитать таблицу %1").arg(table), read.lastError()));
    const QSqlRecord record = read.record();
    QList<int> sources;
    QList<ColumnKind> kinds;
    QStringList names, marks;
    for (int i = 0; i < record.count(); ++i) {
        // The server's own key is made anew by the target.
        if (from.isServer() && record.fieldName(i) == QLatin1String("rowid"))
            continue;
        const QString column = from.usualName(record.fieldName(i), table);
        sources << i;
        kinds << from.columnKind(column);
        names << to.sqlName(column);
        marks << QStringLiteral("?");
    }
    QSqlQuery write = to.query();
    const QString insert =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(to.sqlName(table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!write.prepare(insert))
        throw VeldoraError(
            to.failureText(QStringLiteral("Не удалось записать таблицу %1").arg(table), write.lastError()));
    while (read.next()) {
        for (int i = 0; i < sources.size(); ++i) {
            const QVariant value = read.isNull(sources.at(i)) ? QVariant() : read.value(sources.at(i));
            write.addBindValue(to.toEngine(kinds.at(i), from.fromEngine(kinds.at(i), value)));
        }
        if (!write.exec())
            throw VeldoraError(
                to.failureText(QStringLiteral("Не удалось записать строку %1 таблицы %2").arg(copied + 1).arg(table),
                    write.lastError()));
        ++copied;
    }
    if (read.lastError().isValid())
        throw VeldoraError(
            from.failureText(QStringLiteral("Не удалось прочитать таблицу %1").arg(table), read.lastError()));
}

} // namespace

int copyRows(StoreConnection &from, StoreConnection &to)
{
    int copied = 0;
    for (const QString &table : StoreConnection::tableNames())
        copyTable(from, to, table, copied);
    // A new target holds the courts of this release already; the source's (with whatever was
    // imported and corrected there) take their place. A source older than the courts has none.
    if (from.schemaVersion() < 2)
        return copied;
    for (const QString &table : StoreConnection::referenceTableNames()) {
        QSqlQuery wipe = to.query();
        if (!wipe.exec(QStringLiteral("DELETE FROM %1").arg(to.sqlName(table))))
            throw VeldoraError(
                to.failureText(QStringLiteral("Не удалось очистить таблицу %1").arg(table), wipe.lastError()));
        copyTable(from, to, table, copied);
    }
    // The journal of a source that has one takes the place of the target's.
    if (from.schemaVersion() < 3)
        return copied;
    QSqlQuery wipe = to.query();
    if (!wipe.exec(QStringLiteral("DELETE FROM %1").arg(to.sqlName(QStringLiteral("journal")))))
        throw VeldoraError(to.failureText(QStringLiteral("Не удалось очистить журнал"), wipe.lastError()));
    copyTable(from, to, QStringLiteral("journal"), copied);
    return copied;
}

namespace {
Result copyInto(const QString &fromLocation, const QString &toLocation, bool replace)
{
    StoreConnection from;
    from.open(fromLocation);
    if (!StoreConnection::hasSchema(toLocation))
        StoreConnection::createStore(toLocation, false);
    StoreConnection to;
    to.open(toLocation);
    const auto same = [](const StoreConnection &a, const StoreConnection &b) {
        if (a.isServer() || b.isServer())
            return a.location().text() == b.location().text();
        return QFileInfo(a.location().filePath).canonicalFilePath()
            == QFileInfo(b.location().filePath).canonicalFilePath();
    };
    if (same(from, to))
        throw VeldoraError(QStringLiteral("База данных «%1» — та же, что и источник").arg(to.path()));

    QSqlDatabase db = to.database();
    if (!db.transaction())
        throw VeldoraError(to.failureText(QStringLiteral("Не удалось начать запись"), db.lastError()));
    Result result;
    try {
        const int present = rowCount(to);
        if (present > 0 && !replace)
            throw VeldoraError(QStringLiteral("В базе данных «%1» уже есть записи (%2). Чтобы заменить их записями "
                                              "из «%3», повторите команду с ключом --replace")
                                   .arg(to.path(), QString::number(present), from.path()));
        for (const QString &table : StoreConnection::tableNames()) {
            QSqlQuery wipe = to.query();
            if (present > 0 && !wipe.exec(QStringLiteral("DELETE FROM %1").arg(to.sqlName(table))))
                throw VeldoraError(
                    to.failureText(QStringLiteral("Не удалось очистить таблицу %1").arg(table), wipe.lastError()));
        }
        result.rows = copyRows(from, to);
        if (!db.commit())
            throw VeldoraError(to.failureText(QStringLiteral("Не удалось завершить запись"), db.lastError()));
    } catch (...) {
        db.rollback();
        throw;
    }
    return result;
}
} // namespace

Result copy(const QString &fromLocation, const QString &toLocation, bool replace)
{
    // A store file that the copy made goes again when the copy fails: no empty store stays
    // behind under the name the user gave (a store on a server was there before).
    const StoreLocation target = StoreLocation::parse(toLocation);
    const QFileInfo targetFile(target.filePath);
    const bool madeHere = !target.isServer() && !targetFile.exists() && !targetFile.isSymLink();
    try {
        return copyInto(fromLocation, toLocation, replace);
    } catch (...) {
        if (madeHere) {
            for (const char *suffix : {"", "-journal", "-wal", "-shm"})
                QFile::remove(target.filePath + QLatin1String(suffix));
        }
        throw;
    }
}

} // namespace StoreCopy
