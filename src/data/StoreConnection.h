#pragma once

#include "data/FieldValue.h"
#include "data/StoreLocation.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

class QThread;
#include <QStringList>

#include <future>
#include <memory>

class QSqlError;
class QSqlQuery;

// The one connection to the store: a file (SQLite) or a database on a PostgreSQL server,
// named by a location (see StoreLocation). Several running copies of the program may use the
// same store: on a file a write waits for another copy's write to finish (up to
// BusyTimeoutMs) and is reported, not lost, when it cannot get through; on a server the
// server orders the writes.
//
// What differs between the engines stays here: data sets ask the connection how to name a
// table or column in a statement, and hand values to it and take them from it in one form,
// the SQLite file's (money as a count of ten-thousandths, dates as ISO 8601 text).
class StoreConnection final : public QObject
{
    Q_OBJECT
public:
    static constexpr int SchemaVersion = 6;
    // The oldest schema the program still works on; what a later version added is then
    // missing, and the parts that need it say that "veldora-cli db upgrade" adds it.
    static constexpr int OldestWorkingVersion = 1;
    // The first version with the catalogue's search index; a store before it searches
    // without the index.
    static constexpr int SearchIndexVersion = 3;
    // The first version whose server keeps each rate's folded description in a table of its
    // own, which the catalogue's search reads; a server store before it folds as it searches.
    static constexpr int FoldedSearchVersion = 6;
    static constexpr int BusyTimeoutMs = 5000;

    explicit StoreConnection(QObject *parent = nullptr);
    ~StoreConnection() override;

    // How long a write waits for another copy's write before it fails; set before open.
    void setBusyTimeout(int milliseconds) { m_busyTimeout = milliseconds; }
    // Where the backups of the store lie, for the message that refuses a damaged store.
    void setBackupFolder(const QString &folder) { m_backupFolder = folder; }

    // The integrity check of a store file, run ahead on a thread and a connection of its own.
    struct IntegrityAhead;
    // Starts checking the store file `path` so (nothing for a file that is not there); the
    // start-up checks the store while it builds the main window.
    static std::shared_ptr<IntegrityAhead> checkAhead(const QString &path);
    // The next opening of that file takes the findings of `ahead` instead of checking the file
    // again, as long as the file is as it was when the check began.
    void adoptCheck(std::shared_ptr<IntegrityAhead> ahead)
    {
        m_checkAhead = std::move(ahead);
        m_checkLater = false;
    }
    // The same, but the opening does not wait for the check, so that the time it takes does
    // not grow with the file: the store opens at once, nothing is written to it until the
    // check has found it sound (a write waits for the check), and pollCheck tells what the
    // check found. Reading meanwhile changes nothing.
    void adoptCheckLater(std::shared_ptr<IntegrityAhead> ahead)
    {
        m_checkAhead = std::move(ahead);
        m_checkLater = true;
    }
    enum class CheckState {
        None,    // nothing pending: the opening checked the store, or it is not a file
        Running, // still checking; writes wait for it
        Sound,
        Damaged // refusal() says what; nothing is written to the store
    };
    CheckState pollCheck();
    // The message that refuses the damaged store, as the opening would have given it.
    QString refusal() const { return m_refusal; }

    // Opens an existing store; never creates or changes it. Throws VeldoraError naming the
    // store when it is missing, locked, damaged, out of reach, not a store of ours or of
    // another schema version than this program's (an older one: "veldora-cli db upgrade").
    void open(const QString &location);
    // Closes every data set over the connection (without notifications), then the store.
    void close();
    bool isOpen() const;
    // The location as the user gave it (for a file: its path).
    QString path() const { return m_path; }
    const StoreLocation &location() const { return m_location; }
    bool isServer() const { return m_location.isServer(); }
    QSqlDatabase database() const;

    // After the server closed the connection (a restart, a network failure), the next
    // operation comes here first and connects again. Throws VeldoraError when the server
    // is still out of reach. Does nothing on a file.
    void ensureConnected();
    // Whether the last failure said the server went away.
    bool lostConnection() const { return m_lost; }
    // Runs `read`, a step that only reads and reports its failures through failureText; when
    // it fails because the server dropped the connection (a restart, a network failure while
    // the seat stood idle), connects again and runs it once more, as a write does at its next
    // attempt. A second failure reaches the caller.
    template <typename Read>
    auto reading(Read read) -> decltype(read())
    {
        try {
            return read();
        } catch (const std::exception &) {
            if (!m_lost)
                throw;
        }
        ensureConnected();
        return read();
    }

    // How a statement names a table or column of the schema (quoted), given its usual
    // spelling, and the usual spelling of a column the engine names.
    QString sqlName(const QString &name) const;
    QString usualName(const QString &engineName, const QString &table = {}) const;
    // "a IS b" for null-safe equality in this engine.
    QString sameAs() const;
    // Values between the engine and the data sets' one form (see above).
    QVariant fromEngine(ColumnKind kind, const QVariant &value) const;
    QVariant toEngine(ColumnKind kind, const QVariant &value) const;
    // A statement over the connection, set to read money exactly.
    QSqlQuery query() const;

    // The schema version the store records.
    int schemaVersion() const;
    // Applies the migrations from the store's schema version up to SchemaVersion, each in a
    // transaction of its own. Returns the version the store had. Throws VeldoraError for a
    // store of a newer version or one that is not ours.
    static int upgrade(const QString &location);
    struct Migration {
        int version; // the version the step leads to
        QString sqlite;
        QString postgresql;
        // Rows the step's new tables start with, written after its script in its transaction.
        void (*fill)(QSqlDatabase &db) = nullptr;
    };
    static int upgrade(const QString &location, const QList<Migration> &steps, int target);
    // The steps from version 1 on: an upgrade runs those above the store's version, a new
    // store all of them.
    static const QList<Migration> &migrations();

    // The kind of the column with this name in any table (letter case ignored); Text for a
    // name the schema does not know.
    ColumnKind columnKind(const QString &column) const;

    // Writes a new store with the schema and the seed rows to `path`, which must not exist.
    static void createStoreFile(const QString &path, bool withSeed = true);
    // A new store at `location`: a file that must not exist, or a database on a server that
    // exists and holds no table of the store yet (its owner creates it). All of it or nothing.
    static void createStore(const QString &location, bool withSeed = true);
    // Whether the server database at `location` holds the store's tables.
    static bool hasSchema(const QString &location);
    // The schema and seed scripts that come with the program.
    static QString schemaScript();
    static QString serverSchemaScript();
    static QString seedScript();
    // The tables of the store, in their usual spelling and the order they are copied.
    static QStringList tableNames();
    // The tables of reference data a schema step brought (the courts), which a new store
    // already holds; a copy replaces them with the source's.
    static QStringList referenceTableNames();

    // The message for a failed store operation: a plain Russian explanation, then the
    // engine's own text in brackets.
    static QString errorMessage(const QSqlError &error);
    static QString serverErrorMessage(const QSqlError &error);
    // The message for an error of this connection's engine.
    QString describe(const QSqlError &error) const;
    // "ACTION (база данных «PATH»): EXPLANATION (ENGINE TEXT)". An error that says the
    // server went away marks the connection for ensureConnected.
    QString failureText(const QString &action, const QSqlError &error);

Q_SIGNALS:
    // Raised before the file is closed, so that data sets close first.
    void aboutToClose();

private:
    void openFile(const QString &path);
    void openServer();
    // Connects to the server without looking at what the database holds.
    void openServerRaw();
    void connectServer(QSqlDatabase &db) const;
    static void runScript(QSqlDatabase &db, const QString &script, const QString &what);
    // Writes the steps' rows into a new store file; the failure's message, empty on success.
    static QString fillSteps(const QString &file);
    void registerFunctions();
    void checkSchema();
    void checkServerSchema();
    void checkIntegrity(QSqlQuery &query);
    // Takes the verdict of the check pending since the opening (waiting for it), checking the
    // file again on a connection of its own when it changed meanwhile.
    void settleCheck();
    // SQLite asks before every statement it prepares: a write waits for the pending check and
    // is refused on a damaged store.
    static int authorize(void *connection, int action, const char *, const char *, const char *, const char *);
    // "файл базы данных повреждён (…)" for findings other than "ok"; empty for a sound file.
    static QString damageOf(const QStringList &findings);
    QString backupHint() const;
    void readColumnKinds();

    QString m_name;
    QString m_path;
    StoreLocation m_location;
    // Set by any failure that says the server went away, the const readers' included.
    mutable bool m_lost = false;
    bool m_upgrading = false; // opens a store of another schema version
    QString m_backupFolder;
    QHash<QString, ColumnKind> m_kinds;
    int m_busyTimeout = BusyTimeoutMs;
    std::shared_ptr<IntegrityAhead> m_checkAhead;
    bool m_checkLater = false;
    std::shared_ptr<IntegrityAhead> m_pendingCheck; // taken over by an opening that did not wait
    bool m_checkedLater = false;                    // a pending check gave its verdict
    QString m_damage;                               // what it found wrong
    QString m_refusal;
};

struct StoreConnection::IntegrityAhead {
    IntegrityAhead();
    ~IntegrityAhead(); // waits for the check's thread
    IntegrityAhead(const IntegrityAhead &) = delete;
    IntegrityAhead &operator=(const IntegrityAhead &) = delete;

    QString path;
    qint64 size = -1;
    QDateTime modified;
    // What the check listed ("ok" for a sound file); empty when it could not run, and the
    // opening then checks the file itself.
    std::future<QStringList> findings;
    // A thread of Qt's own: Qt on Windows finishes a thread it did not start (std::async's)
    // from a watcher thread of its own after the thread has gone, which crashed now and then
    // in Qt Core while the program went on starting.
    std::unique_ptr<QThread> thread;
};
