#include "data/StoreConnection.h"

#include "data/UnicodeLike.h"
#include "platform/VeldoraError.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

#include <cstdint>

namespace {

QAtomicInt connectionCounter;

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString valueText(sqlite3_value *value)
{
    const void *data = sqlite3_value_text16(value);
    if (!data)
        return {};
    const int bytes = sqlite3_value_bytes16(value);
    return QString(static_cast<const QChar *>(data), bytes / int(sizeof(QChar)));
}

sqlite3_destructor_type transientText()
{
    return reinterpret_cast<sqlite3_destructor_type>(static_cast<std::intptr_t>(-1));
}

void resultText(sqlite3_context *context, const QString &text)
{
    sqlite3_result_text16(context, text.utf16(), int(text.size() * qsizetype(sizeof(QChar))), transientText());
}

QStringView valueView(sqlite3_value *value)
{
    const void *data = sqlite3_value_text16(value);
    if (!data)
        return {};
    const int bytes = sqlite3_value_bytes16(value);
    return QStringView(static_cast<const QChar *>(data), bytes / int(sizeof(QChar)));
}

void deletePattern(void *pattern)
{
    delete static_cast<UnicodeLike::Pattern *>(pattern);
}

// like(pattern, text [, escape]): what "text LIKE pattern" calls. The pattern is read once
// per statement and kept with it.
void likeFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QStringView e = valueView(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.at(0);
    }
    auto *cached = static_cast<UnicodeLike::Pattern *>(sqlite3_get_auxdata(context, 0));
    if (cached && cached->escape() == escape) {
        sqlite3_result_int(context, cached->matches(valueView(argv[1])) ? 1 : 0);
        return;
    }
    auto *pattern = new UnicodeLike::Pattern(valueView(argv[0]), escape);
    sqlite3_result_int(context, pattern->matches(valueView(argv[1])) ? 1 : 0);
    // SQLite may free it at once: nothing touches it after this.
    sqlite3_set_auxdata(context, 0, pattern, deletePattern);
}

void caseFunction(sqlite3_context *context, int, sqlite3_value **argv, int mode)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = valueText(argv[0]);
    resultText(context, mode == 0 ? text.toLower() : mode == 1 ? text.toUpper() : UnicodeLike::fold(text));
}

void lowerFunction(sqlite3_context *c, int n, sqlite3_value **v)
{
    caseFunction(c, n, v, 0);
}
void upperFunction(sqlite3_context *c, int n, sqlite3_value **v)
{
    caseFunction(c, n, v, 1);
}
void foldFunction(sqlite3_context *c, int n, sqlite3_value **v)
{
    caseFunction(c, n, v, 2);
}

int foldCollation(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const QStringView viewA(static_cast<const QChar *>(a), lengthA / int(sizeof(QChar)));
    const QStringView viewB(static_cast<const QChar *>(b), lengthB / int(sizeof(QChar)));
    return UnicodeLike::compare(viewA, viewB);
}

QString readResource(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw VeldoraError(QStringLiteral("Нет встроенного сценария базы данных %1").arg(name));
    return QString::fromUtf8(file.readAll());
}

ColumnKind kindOfDeclaredType(const QString &declared)
{
    const QString type = declared.toUpper();
    if (type.startsWith(QLatin1String("DECIMAL")))
        return ColumnKind::Decimal;
    if (type.startsWith(QLatin1String("DATE")))
        return ColumnKind::DateTime;
    if (type.contains(QLatin1String("INT")))
        return ColumnKind::Integer;
    return ColumnKind::Text;
}

const char *const requiredTables[] = {"main", "type", "subtype", "Rekvizits"};

} // namespace

StoreConnection::StoreConnection(QObject *parent)
    : QObject(parent), m_name(QStringLiteral("veldora-store-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

StoreConnection::~StoreConnection()
{
    close();
}

QSqlDatabase StoreConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

bool StoreConnection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && database().isOpen();
}

void StoreConnection::open(const QString &path)
{
    close();
    const QString shown = nativePath(path);
    if (!QFileInfo(path).isFile())
        throw VeldoraError(QStringLiteral("Файл базы данных «%1» не найден").arg(shown));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        // mode=rw: never create a file that is not there.
        db.setDatabaseName(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded)
            + QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(m_busyTimeout));
        if (!db.open()) {
            const QString message = errorMessage(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
            throw VeldoraError(QStringLiteral("Не удалось открыть базу данных «%1»: %2").arg(shown, message));
        }
    }
    m_path = path;
    try {
        registerFunctions();
        checkSchema();
        readColumnKinds();
    } catch (const VeldoraError &error) {
        close();
        // Damage, wherever it showed, comes with where the backups are.
        QString message = error.message();
        if (message.contains(QStringLiteral("повреждён")))
            message += backupHint();
        throw VeldoraError(QStringLiteral("Не удалось открыть базу данных «%1»: %2").arg(shown, message));
    }
}

void StoreConnection::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    Q_EMIT aboutToClose();
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
    m_kinds.clear();
}

void StoreConnection::registerFunctions()
{
    const QVariant handle = database().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw VeldoraError(QStringLiteral("драйвер базы данных не SQLite"));
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
    if (!db)
        throw VeldoraError(QStringLiteral("соединение не открыто"));

    const int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    int rc = SQLITE_OK;
    rc |= sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    rc |= sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    rc |= sqlite3_create_function(db, "lower", 1, flags, nullptr, lowerFunction, nullptr, nullptr);
    rc |= sqlite3_create_function(db, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr);
    rc |= sqlite3_create_function(db, "casefold", 1, flags, nullptr, foldFunction, nullptr, nullptr);
    rc |= sqlite3_create_collation(db, "CASEFOLD", SQLITE_UTF16, nullptr, foldCollation);
    if (rc != SQLITE_OK)
        throw VeldoraError(QString::fromUtf8(sqlite3_errmsg(db)));
}

void StoreConnection::checkSchema()
{
    QSqlQuery query(database());
    // The first read of the file: a damaged file or one that is no database fails here.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        throw VeldoraError(errorMessage(query.lastError()));
    const int version = query.value(0).toInt();
    checkIntegrity(query);
    if (version > SchemaVersion)
        throw VeldoraError(QStringLiteral("файл создан более новой версией программы (версия схемы %1)").arg(version));

    QStringList missing;
    for (const char *table : requiredTables) {
        // A damaged schema fails already here; its own message must reach the user, not
        // the bind that would follow a failed prepare.
        if (!query.prepare(
                QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")))
            throw VeldoraError(errorMessage(query.lastError()));
        query.addBindValue(QString::fromLatin1(table));
        if (!query.exec())
            throw VeldoraError(errorMessage(query.lastError()));
        if (!query.next())
            missing << QString::fromLatin1(table);
    }
    if (!missing.isEmpty() || version < 1)
        throw VeldoraError(
            QStringLiteral("это не база данных программы (нет таблиц: %1)")
                .arg(missing.isEmpty() ? QStringLiteral("версии схемы") : missing.join(QStringLiteral(", "))));
    // Later schema versions add their migration steps here, one version at a time.
}

void StoreConnection::checkIntegrity(QSqlQuery &query)
{
    // The store is small: a quick check of every page costs little at each connect and keeps
    // a damaged file from being worked on (and from being backed up over good copies).
    if (!query.exec(QStringLiteral("PRAGMA quick_check(5)")))
        throw VeldoraError(errorMessage(query.lastError()));
    QStringList problems;
    while (query.next())
        problems << query.value(0).toString();
    if (query.lastError().isValid())
        throw VeldoraError(errorMessage(query.lastError()));
    if (problems != QStringList{QStringLiteral("ok")}) {
        // SQLite lists its findings over several lines; the first one says enough.
        QStringList findings;
        for (const QString &line : problems.join(QLatin1Char('\n')).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            if (!line.startsWith(QLatin1String("***")))
                findings << line.trimmed();
        }
        const QString first = findings.isEmpty() ? problems.first() : findings.first();
        throw VeldoraError(QStringLiteral("файл базы данных повреждён (%1%2)")
                               .arg(first, findings.size() > 1 ? QStringLiteral(" и другое") : QString()));
    }
}

QString StoreConnection::backupHint() const
{
    if (m_backupFolder.isEmpty())
        return {};
    return QStringLiteral(". Резервные копии базы данных — в папке «%1»; восстановить: veldora-cli db restore ФАЙЛ")
        .arg(nativePath(m_backupFolder));
}

QString StoreConnection::failureText(const QString &action, const QSqlError &error) const
{
    return QStringLiteral("%1 (база данных «%2»): %3").arg(action, nativePath(m_path), errorMessage(error));
}

void StoreConnection::readColumnKinds()
{
    m_kinds.clear();
    QSqlQuery query(database());
    for (const char *table : requiredTables) {
        if (!query.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(QString::fromLatin1(table))))
            throw VeldoraError(errorMessage(query.lastError()));
        while (query.next())
            m_kinds.insert(query.value(1).toString().toCaseFolded(), kindOfDeclaredType(query.value(2).toString()));
    }
}

ColumnKind StoreConnection::columnKind(const QString &column) const
{
    return m_kinds.value(column.toCaseFolded(), ColumnKind::Text);
}

QString StoreConnection::errorMessage(const QSqlError &error)
{
    QString engine = error.databaseText();
    if (engine.isEmpty())
        engine = error.text();
    bool numeric = false;
    // The driver gives SQLite's extended code; its low byte is the primary one.
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff;
    const auto explained = [&engine](const char *what) {
        return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(what), engine);
    };
    if ((numeric && (code == SQLITE_BUSY || code == SQLITE_LOCKED)) || engine.contains(QLatin1String("locked")))
        return explained("база данных занята другой копией программы; повторите действие позже");
    if ((numeric && code == SQLITE_NOTADB) || engine.contains(QLatin1String("not a database")))
        return explained("файл повреждён или не является базой данных");
    if ((numeric && code == SQLITE_CORRUPT) || engine.contains(QLatin1String("malformed")))
        return explained("файл базы данных повреждён");
    if ((numeric && code == SQLITE_READONLY) || engine.contains(QLatin1String("readonly")))
        return explained("файл базы данных открыт только для чтения");
    if ((numeric && code == SQLITE_FULL) || engine.contains(QLatin1String("disk is full")))
        return explained("на диске нет места для базы данных");
    if (numeric && code == SQLITE_IOERR)
        return explained("ошибка чтения или записи файла базы данных");
    if (numeric && code == SQLITE_CANTOPEN)
        return explained("файл базы данных не открывается");
    if (numeric && code == SQLITE_PERM)
        return explained("нет прав на файл базы данных");
    if (numeric && code == SQLITE_NOMEM)
        return explained("не хватает памяти");
    if (numeric && code == SQLITE_CONSTRAINT)
        return explained("запись нарушает ограничение базы данных");
    if (numeric && code == SQLITE_TOOBIG)
        return explained("значение слишком велико для базы данных");
    return explained("ошибка базы данных");
}

QString StoreConnection::schemaScript()
{
    return readResource(QStringLiteral(":/veldora/db/schema.sql"));
}

QString StoreConnection::seedScript()
{
    return readResource(QStringLiteral(":/veldora/db/seed.sql"));
}

void StoreConnection::createStoreFile(const QString &path, bool withSeed)
{
    const QString shown = nativePath(path);
    if (QFileInfo::exists(path))
        throw VeldoraError(QStringLiteral("Файл «%1» уже существует").arg(shown));
    const QString scratch = path + QStringLiteral(".new");
    QFile::remove(scratch);

    QString script = schemaScript();
    if (withSeed)
        script += QLatin1Char('\n') + seedScript();

    sqlite3 *db = nullptr;
    const QByteArray file = QFile::encodeName(scratch);
    int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    char *failure = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &failure);
    QString message = failure ? QString::fromUtf8(failure) : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_free(failure);
    const int closed = sqlite3_close(db);
    if (rc != SQLITE_OK || closed != SQLITE_OK) {
        QFile::remove(scratch);
        throw VeldoraError(QStringLiteral("Не удалось создать базу данных «%1»: %2").arg(shown, message));
    }
    if (!QFile::rename(scratch, path)) {
        QFile::remove(scratch);
        throw VeldoraError(QStringLiteral("Не удалось записать базу данных «%1»").arg(shown));
    }
}
