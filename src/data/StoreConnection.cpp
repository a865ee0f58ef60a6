#include "data/StoreConnection.h"

#include "data/CourtTables.h"
#include "data/StoreCopy.h"
#include "platform/UnicodeLike.h"
#include "platform/VeldoraError.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <initializer_list>
#include <limits>
#include <optional>

namespace {

QAtomicInt connectionCounter;

QString nativePath(const QString &path)
{
    return StoreLocation::looksLikeUrl(path) ? path : QDir::toNativeSeparators(path);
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

QString quotedName(const QString &identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Table and column names as the schema spells them, by "table.column" and by "column" with
// letter case folded; a server gives them back in lower case.
const QHash<QString, QString> &usualNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> found;
        QString table;
        // Every line that starts, after blanks, with a name in double quotes names a column;
        // with "CREATE TABLE" in front, a table. Read by hand: the first store opened at
        // start-up asks.
        QString script = StoreConnection::schemaScript();
        for (const StoreConnection::Migration &step : StoreConnection::migrations())
            script += QLatin1Char('\n') + step.sqlite;
        const qsizetype n = script.size();
        const QLatin1String createTable("CREATE TABLE");
        for (qsizetype lineStart = 0; lineStart < n;) {
            qsizetype i = lineStart;
            while (i < n && script.at(i).isSpace())
                ++i;
            bool isTable = false;
            if (QStringView(script).sliced(i).startsWith(createTable)) {
                qsizetype after = i + createTable.size();
                const qsizetype blanksFrom = after;
                while (after < n && script.at(after).isSpace())
                    ++after;
                if (after > blanksFrom && after < n && script.at(after) == QLatin1Char('"')) {
                    isTable = true;
                    i = after;
                }
            }
            const qsizetype close =
                i < n && script.at(i) == QLatin1Char('"') ? script.indexOf(QLatin1Char('"'), i + 1) : -1;
            if (close <= i + 1) {
                const qsizetype next = script.indexOf(QLatin1Char('\n'), lineStart);
                lineStart = next < 0 ? n : next + 1;
                continue;
            }
            const qsizetype next = script.indexOf(QLatin1Char('\n'), close + 1);
            lineStart = next < 0 ? n : next + 1;
            const QString name = script.mid(i + 1, close - i - 1);
            if (isTable) {
                table = name.toCaseFolded();
                found.insert(table, name);
                continue;
            }
            found.insert(table + QLatin1Char('.') + name.toCaseFolded(), name);
            if (!found.contains(name.toCaseFolded()))
                found.insert(name.toCaseFolded(), name);
        }
        return found;
    }();
    return names;
}

// The server's key of every row, which the program's tables do not show.
const QString ServerKey = QStringLiteral("rowid");

bool connectionLost(const QSqlError &error)
{
    const QString state = error.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P")))
        return true;
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    for (const char *sign : {"server closed the connection", "no connection to the server", "terminating connection",
             "could not receive data", "could not send data", "connection to server", "Connection refused",
             "could not connect", "SSL connection has been closed", "Unable to send query", "Unable to connect"}) {
        if (text.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// "-1234.5678" from a count of ten-thousandths.
QString decimalText(qint64 amount)
{
    const bool negative = amount < 0;
    // The lowest qint64 has no positive counterpart: work on the unsigned magnitude.
    const quint64 magnitude = negative ? quint64(0) - quint64(amount) : quint64(amount);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / quint64(CurrencyScale))
        .arg(magnitude % quint64(CurrencyScale), 4, 10, QLatin1Char('0'));
}

// A count of ten-thousandths from the server's exact text of a numeric(19,4).
std::optional<qint64> decimalAmount(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(-?)(\\d+)(?:\\.(\\d{0,4}))?$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const quint64 whole = m.captured(2).toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    const quint64 fraction = m.captured(3).leftJustified(4, QLatin1Char('0')).toULongLong();
    quint64 magnitude = 0;
    if (qMulOverflow(whole, quint64(CurrencyScale), &magnitude) || qAddOverflow(magnitude, fraction, &magnitude))
        return std::nullopt;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (m.capturedLength(1) ? 1 : 0);
    if (magnitude > limit)
        return std::nullopt;
    return m.capturedLength(1) ? qint64(quint64(0) - magnitude) : qint64(magnitude);
}

QString isoText(const QDateTime &moment)
{
    return moment.toString(
        moment.time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// A server script split into its statements: one ends with ";" at the end of a line.
QStringList statements(const QString &script)
{
    QStringList result;
    QString current;
    for (const QString &line : script.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            result << current.trimmed();
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

// The lines of SQLite's quick check of every page ("ok" for a sound file); nothing when the
// check could not run, and the query's error says why.
std::optional<QStringList> quickCheck(QSqlQuery &query)
{
    if (!query.exec(QStringLiteral("PRAGMA quick_check(5)")))
        return std::nullopt;
    QStringList findings;
    while (query.next())
        findings << query.value(0).toString();
    if (query.lastError().isValid())
        return std::nullopt;
    return findings;
}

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

void StoreConnection::open(const QString &location)
{
    close();
    m_pendingCheck.reset();
    m_checkedLater = false;
    m_damage.clear();
    m_refusal.clear();
    m_location = StoreLocation::parse(location);
    if (m_location.isServer()) {
        m_path = m_location.text();
        openServer();
        return;
    }
    openFile(location);
}

void StoreConnection::openFile(const QString &path)
{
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

void StoreConnection::connectServer(QSqlDatabase &db) const
{
    db.setDatabaseName(m_location.database);
    if (!m_location.host.isEmpty())
        db.setHostName(m_location.host);
    if (m_location.port > 0)
        db.setPort(m_location.port);
    if (!m_location.user.isEmpty())
        db.setUserName(m_location.user);
    // No password here: libpq finds it in ~/.pgpass, PGPASSWORD or a service file.
    // Keepalives let a seat notice a server that vanished without closing the connection.
    db.setConnectOptions(QStringLiteral(
        "connect_timeout=10;application_name=veldora;keepalives_idle=30;keepalives_interval=10;keepalives_count=3"));
    db.open();
}

void StoreConnection::openServer()
{
    openServerRaw();
    m_lost = false;
    try {
        checkServerSchema();
        readColumnKinds();
    } catch (const VeldoraError &error) {
        close();
        throw VeldoraError(QStringLiteral("Не удалось открыть базу данных «%1»: %2").arg(m_path, error.message()));
    }
}

void StoreConnection::ensureConnected()
{
    if (!m_lost || !QSqlDatabase::contains(m_name))
        return;
    QString failure;
    {
        QSqlDatabase db = database();
        db.close();
        connectServer(db);
        if (!db.isOpen())
            failure = serverErrorMessage(db.lastError());
    }
    if (!failure.isEmpty())
        throw VeldoraError(QStringLiteral("Нет связи с базой данных «%1»: %2").arg(m_path, failure));
    m_lost = false;
}

QString StoreConnection::sqlName(const QString &name) const
{
    return quotedName(isServer() ? name.toLower() : name);
}

QString StoreConnection::usualName(const QString &engineName, const QString &table) const
{
    if (!isServer())
        return engineName;
    const QString column = engineName.toCaseFolded();
    const QString inTable = usualNames().value(table.toCaseFolded() + QLatin1Char('.') + column);
    return inTable.isEmpty() ? usualNames().value(column, engineName) : inTable;
}

QString StoreConnection::sameAs() const
{
    return isServer() ? QStringLiteral("IS NOT DISTINCT FROM") : QStringLiteral("IS");
}

QVariant StoreConnection::fromEngine(ColumnKind kind, const QVariant &value) const
{
    if (!isServer() || !value.isValid() || value.isNull())
        return value.isNull() ? QVariant() : value;
    switch (kind) {
    case ColumnKind::Decimal:
        if (value.typeId() == QMetaType::QString) {
            if (const std::optional<qint64> amount = decimalAmount(value.toString()))
                return QVariant(*amount);
        }
        return value;
    case ColumnKind::DateTime:
        if (value.typeId() == QMetaType::QDateTime) {
            const QDateTime moment = value.toDateTime();
            return isoText(QDateTime(moment.date(), moment.time()));
        }
        return value;
    case ColumnKind::Integer:
        return value.toLongLong();
    case ColumnKind::Text:
        return value;
    }
    return value;
}

QVariant StoreConnection::toEngine(ColumnKind kind, const QVariant &value) const
{
    if (!isServer() || !value.isValid() || value.isNull())
        return value;
    switch (kind) {
    case ColumnKind::Decimal:
        return decimalText(FieldValue::isIntegral(value) ? value.toLongLong() : FieldValue::toCurrency(kind, value));
    case ColumnKind::DateTime:
        if (value.typeId() == QMetaType::QDateTime)
            return isoText(value.toDateTime());
        return value.toString();
    default:
        return value;
    }
}

QSqlQuery StoreConnection::query() const
{
    QSqlQuery query(database());
    // A server's numeric comes as its exact text instead of a double.
    if (isServer())
        query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    return query;
}

int StoreConnection::schemaVersion() const
{
    QSqlQuery query(database());
    const QString sql = isServer() ? QStringLiteral("SELECT max(\"version\") FROM \"veldora_schema\"")
                                   : QStringLiteral("PRAGMA user_version");
    if (!query.exec(sql) || !query.next()) {
        if (isServer() && connectionLost(query.lastError()))
            m_lost = true;
        throw VeldoraError(describe(query.lastError()));
    }
    return query.value(0).toInt();
}

void StoreConnection::checkServerSchema()
{
    QSqlQuery query(database());
    QStringList missing;
    const QStringList tables = tableNames() << QStringLiteral("veldora_schema");
    for (const QString &table : tables) {
        query.prepare(QStringLiteral("SELECT 1 FROM information_schema.tables "
                                     "WHERE table_schema = current_schema() AND table_name = ?"));
        query.addBindValue(table.toLower());
        if (!query.exec())
            throw VeldoraError(describe(query.lastError()));
        if (!query.next())
            missing << table;
    }
    if (missing.size() == tableNames().size() + 1)
        throw VeldoraError(QStringLiteral("в базе на сервере нет таблиц программы; создайте их: "
                                          "veldora-cli db create --store %1")
                               .arg(m_path));
    if (!missing.isEmpty())
        throw VeldoraError(
            QStringLiteral("это не база данных программы (нет таблиц: %1)").arg(missing.join(QStringLiteral(", "))));
    const int version = schemaVersion();
    if (version > SchemaVersion && !m_upgrading)
        throw VeldoraError(
            QStringLiteral("база создана более новой версией программы (версия схемы %1, эта программа знает %2); "
                           "обновите программу")
                .arg(version)
                .arg(SchemaVersion));
    if (version < OldestWorkingVersion && !m_upgrading)
        throw VeldoraError(QStringLiteral("база данных старой версии (версия схемы %1); обновите её: "
                                          "veldora-cli db upgrade --store %2")
                               .arg(version)
                               .arg(m_path));
}

QStringList StoreConnection::tableNames()
{
    QStringList names;
    for (const char *table : requiredTables)
        names << QString::fromLatin1(table);
    return names;
}

QStringList StoreConnection::referenceTableNames()
{
    return {QStringLiteral("courts"), QStringLiteral("treasury"), QStringLiteral("court_corrections")};
}

void StoreConnection::runScript(QSqlDatabase &db, const QString &script, const QString &what)
{
    QSqlQuery query(db);
    for (const QString &statement : statements(script)) {
        if (!query.exec(statement))
            throw VeldoraError(QStringLiteral("%1: %2").arg(what,
                db.driverName() == QLatin1String("QPSQL") ? serverErrorMessage(query.lastError())
                                                          : errorMessage(query.lastError())));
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
    rc |= sqlite3_set_authorizer(db, &StoreConnection::authorize, this);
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
    if (version > SchemaVersion && !m_upgrading)
        throw VeldoraError(QStringLiteral("файл создан более новой версией программы (версия схемы %1, эта программа "
                                          "знает %2); обновите программу")
                               .arg(version)
                               .arg(SchemaVersion));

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
    if (version < OldestWorkingVersion && !m_upgrading)
        throw VeldoraError(QStringLiteral("файл старой версии (версия схемы %1); обновите его: "
                                          "veldora-cli db upgrade --store %2")
                               .arg(version)
                               .arg(nativePath(m_path)));
}

std::shared_ptr<StoreConnection::IntegrityAhead> StoreConnection::checkAhead(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return nullptr;
    auto ahead = std::make_shared<IntegrityAhead>();
    ahead->path = path;
    ahead->size = file.size();
    ahead->modified = file.lastModified();
    const QString uri = QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    auto promise = std::make_shared<std::promise<QStringList>>();
    ahead->findings = promise->get_future();
    const auto check = [uri] {
        // A connection of this thread alone, gone before the thread ends. Opened as the store
        // itself is (read-write, never created): on a read-only connection SQLite's check
        // skips the CHECK constraints, and a store that the opening refuses would pass here.
        const QString name = QStringLiteral("veldora-check-%1").arg(quintptr(QThread::currentThreadId()));
        QStringList findings;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(uri + QStringLiteral("?mode=rw"));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
            if (db.open()) {
                QSqlQuery query(db);
                findings = quickCheck(query).value_or(QStringList());
            }
        }
        QSqlDatabase::removeDatabase(name);
        return findings;
    };
    ahead->thread.reset(QThread::create([check, promise] {
        try {
            promise->set_value(check());
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    }));
    ahead->thread->start();
    return ahead;
}

QString StoreConnection::damageOf(const QStringList &problems)
{
    if (problems == QStringList{QStringLiteral("ok")})
        return {};
    // SQLite lists its findings over several lines; the first one says enough.
    QStringList findings;
    for (const QString &line : problems.join(QLatin1Char('\n')).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.startsWith(QLatin1String("***")))
            findings << line.trimmed();
    }
    const QString first = findings.isEmpty() ? problems.value(0) : findings.first();
    return QStringLiteral("файл базы данных повреждён (%1%2)")
        .arg(first, findings.size() > 1 ? QStringLiteral(" и другое") : QString());
}

StoreConnection::IntegrityAhead::IntegrityAhead() = default;

StoreConnection::IntegrityAhead::~IntegrityAhead()
{
    if (thread)
        thread->wait();
}

void StoreConnection::checkIntegrity(QSqlQuery &query)
{
    // A quick check of every page keeps a damaged file from being worked on (and from being
    // backed up over good copies).
    QStringList problems;
    const std::shared_ptr<IntegrityAhead> ahead = std::exchange(m_checkAhead, nullptr);
    if (ahead && ahead->path == m_path && std::exchange(m_checkLater, false)) {
        // Its verdict is taken when it comes or before the first write.
        m_pendingCheck = ahead;
        return;
    }
    if (ahead && ahead->path == m_path) {
        const QFileInfo file(m_path);
        QStringList findings = ahead->findings.get();
        if (file.size() == ahead->size && file.lastModified() == ahead->modified)
            problems = std::move(findings);
    }
    if (problems.isEmpty()) {
        const std::optional<QStringList> checked = quickCheck(query);
        if (!checked)
            throw VeldoraError(errorMessage(query.lastError()));
        problems = *checked;
        // The check read every page into the connection's cache; the work ahead reads few of
        // them.
        query.exec(QStringLiteral("PRAGMA shrink_memory"));
    }
    const QString damage = damageOf(problems);
    if (!damage.isEmpty())
        throw VeldoraError(damage);
}

void StoreConnection::settleCheck()
{
    const std::shared_ptr<IntegrityAhead> pending = std::exchange(m_pendingCheck, nullptr);
    if (!pending)
        return;
    QStringList findings = pending->findings.get();
    const QFileInfo file(m_path);
    // Another copy of the program wrote meanwhile, or the check could not run: check the file
    // as it is now, never on this connection (SQLite may be asking from inside a statement).
    if (findings.isEmpty() || file.size() != pending->size || file.lastModified() != pending->modified) {
        const std::shared_ptr<IntegrityAhead> again = checkAhead(m_path);
        findings = again ? again->findings.get() : QStringList();
        if (findings.isEmpty())
            findings << QStringLiteral("проверку не удалось выполнить");
    }
    m_checkedLater = true;
    m_damage = damageOf(findings);
    if (!m_damage.isEmpty())
        m_refusal =
            QStringLiteral("Не удалось открыть базу данных «%1»: %2%3").arg(nativePath(m_path), m_damage, backupHint());
}

StoreConnection::CheckState StoreConnection::pollCheck()
{
    if (m_pendingCheck) {
        if (m_pendingCheck->findings.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return CheckState::Running;
        settleCheck();
    }
    if (!m_checkedLater)
        return CheckState::None;
    return m_damage.isEmpty() ? CheckState::Sound : CheckState::Damaged;
}

int StoreConnection::authorize(void *connection, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_PRAGMA:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        break;
    }
    auto *self = static_cast<StoreConnection *>(connection);
    self->settleCheck();
    return self->m_damage.isEmpty() ? SQLITE_OK : SQLITE_DENY;
}

QString StoreConnection::backupHint() const
{
    if (m_backupFolder.isEmpty())
        return {};
    return QStringLiteral(". Резервные копии базы данных — в папке «%1»; восстановить: veldora-cli db restore ФАЙЛ")
        .arg(nativePath(m_backupFolder));
}

QString StoreConnection::failureText(const QString &action, const QSqlError &error)
{
    if (isServer() && connectionLost(error))
        m_lost = true;
    return QStringLiteral("%1 (база данных «%2»): %3").arg(action, nativePath(m_path), describe(error));
}

QString StoreConnection::describe(const QSqlError &error) const
{
    // A write the check of a damaged store refused.
    if (!m_damage.isEmpty() && error.nativeErrorCode() == QString::number(SQLITE_AUTH))
        return m_damage + QStringLiteral("; изменения не записаны") + backupHint();
    return isServer() ? serverErrorMessage(error) : errorMessage(error);
}

QString StoreConnection::serverErrorMessage(const QSqlError &error)
{
    // libpq writes its hints on lines of their own, indented.
    QString engine = error.databaseText().simplified();
    if (engine.isEmpty())
        engine = error.text().simplified();
    const QString state = error.nativeErrorCode();
    const auto explained = [&engine](const char *what) {
        return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(what), engine);
    };
    // A refused login comes as a failed connection, with the server's words in libpq's text and
    // no SQLSTATE: what the server refused is told apart before a lost connection is assumed.
    const auto says = [&engine](std::initializer_list<const char *> signs) {
        return std::any_of(signs.begin(), signs.end(),
            [&engine](const char *sign) { return engine.contains(QString::fromUtf8(sign), Qt::CaseInsensitive); });
    };
    if (state == QLatin1String("28P01")
        || says({"password authentication failed", "no password supplied", "не прошёл проверку подлинности (по паролю)",
            "не прошёл проверку подлинности (scram-sha-256)", "не прошёл проверку подлинности (md5)",
            "пароль не указан"}))
        return explained("сервер не принял пароль; программа не хранит пароль: укажите его в ~/.pgpass или в "
                         "переменной PGPASSWORD");
    if (state == QLatin1String("28000") || (says({"role \"", "роль \""}) && says({"does not exist", "не существует"}))
        || says({"no pg_hba.conf entry", "нет записи в pg_hba.conf", "Peer authentication failed",
            "Ident authentication failed"}))
        return explained("сервер не знает такого пользователя или не пускает его к этой базе данных; проверьте имя "
                         "пользователя в адресе базы данных");
    if (state == QLatin1String("3D000")
        || (says({"database \"", "база данных \""}) && says({"does not exist", "не существует"})))
        return explained("на сервере нет такой базы данных; проверьте её имя в адресе базы данных");
    if (connectionLost(error))
        return explained("нет связи с сервером базы данных; проверьте сеть и сервер и повторите действие");
    if (engine.contains(QLatin1String("does not exist")))
        return explained("на сервере нет такой таблицы");
    if (state == QLatin1String("42501"))
        return explained("нет прав на это действие в базе данных");
    if (state.startsWith(QLatin1String("23")))
        return explained("запись нарушает ограничение базы данных");
    if (state == QLatin1String("22001") || state == QLatin1String("22003"))
        return explained("значение слишком велико для базы данных");
    if (state.startsWith(QLatin1String("22")))
        return explained("неверное значение для базы данных");
    if (state == QLatin1String("40001") || state == QLatin1String("40P01") || state == QLatin1String("55P03"))
        return explained("база данных занята другой копией программы; повторите действие позже");
    if (state.startsWith(QLatin1String("53")))
        return explained("серверу базы данных не хватает места или памяти");
    return explained("ошибка базы данных");
}

void StoreConnection::readColumnKinds()
{
    m_kinds.clear();
    QSqlQuery query(database());
    if (isServer()) {
        query.prepare(QStringLiteral("SELECT column_name, data_type FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() AND table_name IN (?, ?, ?, ?)"));
        for (const QString &table : tableNames())
            query.addBindValue(table.toLower());
        if (!query.exec())
            throw VeldoraError(describe(query.lastError()));
        while (query.next()) {
            const QString type = query.value(1).toString();
            const ColumnKind kind = type == QLatin1String("numeric")                  ? ColumnKind::Decimal
                : type.startsWith(QLatin1String("timestamp"))                         ? ColumnKind::DateTime
                : type == QLatin1String("integer") || type == QLatin1String("bigint") ? ColumnKind::Integer
                                                                                      : ColumnKind::Text;
            m_kinds.insert(query.value(0).toString().toCaseFolded(), kind);
        }
        return;
    }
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
    for (const Migration &step : migrations())
        script += QLatin1Char('\n') + step.sqlite + QStringLiteral("\nPRAGMA user_version = %1;\n").arg(step.version);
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
    if (rc == SQLITE_OK && closed == SQLITE_OK)
        message = fillSteps(scratch);
    if (rc != SQLITE_OK || closed != SQLITE_OK || !message.isEmpty()) {
        QFile::remove(scratch);
        throw VeldoraError(QStringLiteral("Не удалось создать базу данных «%1»: %2").arg(shown, message));
    }
    if (!QFile::rename(scratch, path)) {
        QFile::remove(scratch);
        throw VeldoraError(QStringLiteral("Не удалось записать базу данных «%1»").arg(shown));
    }
}

QString StoreConnection::fillSteps(const QString &file)
{
    // The steps' rows go through the same statements an upgrade runs, on a connection of its own.
    const QString name = QStringLiteral("veldora-create-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open()) {
            failure = errorMessage(db.lastError());
        } else {
            try {
                if (!db.transaction())
                    throw VeldoraError(errorMessage(db.lastError()));
                for (const Migration &step : migrations()) {
                    if (step.fill)
                        step.fill(db);
                }
                if (!db.commit())
                    throw VeldoraError(errorMessage(db.lastError()));
            } catch (const VeldoraError &error) {
                db.rollback();
                failure = error.message();
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return failure;
}

QString StoreConnection::serverSchemaScript()
{
    return readResource(QStringLiteral(":/veldora/db/schema-pg.sql"));
}

bool StoreConnection::hasSchema(const QString &location)
{
    StoreConnection probe;
    probe.m_location = StoreLocation::parse(location);
    probe.m_path = probe.m_location.text();
    if (!probe.isServer())
        return QFileInfo(probe.m_location.filePath).isFile();
    probe.openServerRaw();
    QSqlQuery query(probe.database());
    query.prepare(QStringLiteral(
        "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() AND table_name = ?"));
    query.addBindValue(QStringLiteral("main"));
    if (!query.exec())
        throw VeldoraError(probe.describe(query.lastError()));
    return query.next();
}

void StoreConnection::openServerRaw()
{
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        if (!db.isValid()) {
            failure = QStringLiteral("нет драйвера PostgreSQL для Qt (пакет libqt6sql6-psql)");
        } else {
            connectServer(db);
            if (!db.isOpen())
                failure = serverErrorMessage(db.lastError());
        }
    }
    if (!failure.isEmpty()) {
        QSqlDatabase::removeDatabase(m_name);
        throw VeldoraError(QStringLiteral("Не удалось открыть базу данных «%1»: %2").arg(m_path, failure));
    }
}

void StoreConnection::createStore(const QString &location, bool withSeed)
{
    const StoreLocation parsed = StoreLocation::parse(location);
    if (!parsed.isServer()) {
        createStoreFile(parsed.filePath, withSeed);
        return;
    }
    if (hasSchema(location))
        throw VeldoraError(QStringLiteral("В базе данных «%1» уже есть таблицы программы").arg(parsed.text()));

    // The seed rows come from a store file made the usual way, copied through the same
    // conversions as any other store.
    QTemporaryDir scratch;
    StoreConnection seed;
    if (withSeed) {
        if (!scratch.isValid())
            throw VeldoraError(QStringLiteral("Не удалось создать временную папку для начальных записей"));
        const QString seedFile = scratch.filePath(QStringLiteral("seed.mdb"));
        createStoreFile(seedFile, true);
        seed.open(seedFile);
    }

    StoreConnection target;
    target.m_location = parsed;
    target.m_path = parsed.text();
    target.openServerRaw();
    QSqlDatabase db = target.database();
    const QString failed = QStringLiteral("Не удалось создать базу данных «%1»").arg(target.m_path);
    if (!db.transaction())
        throw VeldoraError(QStringLiteral("%1: %2").arg(failed, serverErrorMessage(db.lastError())));
    try {
        runScript(db, serverSchemaScript(), failed);
        for (const Migration &step : migrations()) {
            runScript(db, step.postgresql, failed);
            runScript(db, QStringLiteral("UPDATE \"veldora_schema\" SET \"version\" = %1;").arg(step.version), failed);
            if (step.fill)
                step.fill(db);
        }
        target.readColumnKinds();
        if (withSeed)
            StoreCopy::copyRows(seed, target);
        if (!db.commit())
            throw VeldoraError(QStringLiteral("%1: %2").arg(failed, serverErrorMessage(db.lastError())));
    } catch (...) {
        db.rollback();
        throw;
    }
}

const QList<StoreConnection::Migration> &StoreConnection::migrations()
{
    // Each later schema version adds its step here.
    static const QList<Migration> steps = {
        {2, readResource(QStringLiteral(":/veldora/db/courts.sql")),
            readResource(QStringLiteral(":/veldora/db/courts-pg.sql")), &CourtTables::fillBuiltIn},
        // 3: an index for the catalogue's search of a text anywhere in a rate's description.
        // The file: a trigram index (FTS5) over "Name", kept by triggers, which gives the
        // rows that may hold the text; the program's own LIKE still decides. The server: a
        // trigram index over the folded description, which its LIKE over casefold() uses; a
        // server without pg_trgm, or a user who may not add it, searches without an index.
        // Run again over a store that has the index, the step rebuilds it.
        {SearchIndexVersion,
            QStringLiteral(
                "CREATE VIRTUAL TABLE IF NOT EXISTS \"main_search\" USING fts5(\"Name\", content='main', "
                "content_rowid='rowid', "
                "tokenize='trigram');\n"
                "INSERT INTO \"main_search\"(\"main_search\") VALUES ('rebuild');\n"
                "CREATE TRIGGER IF NOT EXISTS \"main_search_insert\" AFTER INSERT ON \"main\" BEGIN INSERT INTO "
                "\"main_search\"(rowid, \"Name\") VALUES (new.rowid, new.\"Name\"); END;\n"
                "CREATE TRIGGER IF NOT EXISTS \"main_search_delete\" AFTER DELETE ON \"main\" BEGIN INSERT INTO "
                "\"main_search\"(\"main_search\", rowid, \"Name\") VALUES ('delete', old.rowid, old.\"Name\"); END;\n"
                "CREATE TRIGGER IF NOT EXISTS \"main_search_update\" AFTER UPDATE OF \"Name\" ON \"main\" BEGIN INSERT "
                "INTO "
                "\"main_search\"(\"main_search\", rowid, \"Name\") VALUES ('delete', old.rowid, old.\"Name\"); INSERT "
                "INTO \"main_search\"(rowid, \"Name\") VALUES (new.rowid, new.\"Name\"); END;\n"),
            QStringLiteral(
                "DO $$ BEGIN CREATE EXTENSION IF NOT EXISTS pg_trgm; CREATE INDEX IF NOT EXISTS \"main_name_search\" "
                "ON \"main\" "
                "USING gin (casefold(\"name\") gin_trgm_ops); EXCEPTION WHEN insufficient_privilege OR "
                "undefined_file OR feature_not_supported THEN RAISE NOTICE 'no trigram index: %', SQLERRM; END $$;\n")},
        {4, readResource(QStringLiteral(":/veldora/db/journal.sql")),
            readResource(QStringLiteral(":/veldora/db/journal-pg.sql"))},
        // 5: the directory's lists, one kind of row at a time, read in pages by key, and the
        // row the details window looks for by its values: an index by kind (whose entries
        // come in key order within a kind) and one by kind and name.
        {5,
            QStringLiteral("CREATE INDEX IF NOT EXISTS \"Rekvizits_kind\" ON \"Rekvizits\" (\"RCV_types\");\n"
                           "CREATE INDEX IF NOT EXISTS \"Rekvizits_kind_name\" ON \"Rekvizits\" (\"RCV_types\", "
                           "\"RCV_name\");\n"),
            QStringLiteral(
                "CREATE INDEX IF NOT EXISTS \"rekvizits_kind\" ON \"rekvizits\" (\"rcv_types\", \"rowid\");\n"
                "CREATE INDEX IF NOT EXISTS \"rekvizits_kind_name\" ON \"rekvizits\" (\"rcv_types\", "
                "\"rcv_name\");\n")},
        // 6: the server's search over a stored fold. Folding a description as the search
        // reads it costs far more than the LIKE itself, and the planner guesses from a sample
        // how many rates a text matches: a guess that sends it through the rates in key order
        // then folds tens of thousands of them for one page. "main_folded" holds each rate's
        // folded description (kept by statement triggers, so a bulk insert folds in one pass)
        // with its own trigram index, so either plan costs only plain LIKEs. The file needs
        // nothing: its trigram index already gives the candidates. Run again over a store
        // that has the table, the step refolds every rate.
        {FoldedSearchVersion, QString(), readResource(QStringLiteral(":/veldora/db/folded-pg.sql"))},
    };
    return steps;
}

int StoreConnection::upgrade(const QString &location)
{
    return upgrade(location, migrations(), SchemaVersion);
}

int StoreConnection::upgrade(const QString &location, const QList<Migration> &steps, int target)
{
    StoreConnection store;
    store.m_upgrading = true;
    store.open(location);
    const int from = store.schemaVersion();
    if (from > target)
        throw VeldoraError(QStringLiteral("База данных «%1» создана более новой версией программы (версия схемы %2, "
                                          "эта программа знает %3); обновите программу")
                               .arg(store.path(), QString::number(from), QString::number(target)));
    QSqlDatabase db = store.database();
    int version = from;
    for (const Migration &step : steps) {
        if (step.version <= version || step.version > target)
            continue;
        const QString failed = QStringLiteral("Не удалось обновить базу данных «%1» до версии %2")
                                   .arg(store.path(), QString::number(step.version));
        if (!db.transaction())
            throw VeldoraError(QStringLiteral("%1: %2").arg(failed, store.describe(db.lastError())));
        try {
            runScript(db, store.isServer() ? step.postgresql : step.sqlite, failed);
            if (step.fill)
                step.fill(db);
            runScript(db,
                store.isServer() ? QStringLiteral("UPDATE \"veldora_schema\" SET \"version\" = %1;").arg(step.version)
                                 : QStringLiteral("PRAGMA user_version = %1;").arg(step.version),
                failed);
            if (!db.commit())
                throw VeldoraError(QStringLiteral("%1: %2").arg(failed, store.describe(db.lastError())));
        } catch (...) {
            db.rollback();
            throw;
        }
        version = step.version;
    }
    if (version < target)
        throw VeldoraError(QStringLiteral("База данных «%1»: нет шага обновления с версии %2 до %3")
                               .arg(store.path(), QString::number(version), QString::number(target)));
    return from;
}
