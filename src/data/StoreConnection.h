#pragma once

#include "data/FieldValue.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>

class QSqlError;
class QSqlQuery;

// The one connection to the store file. Several running copies of the program may use the
// same file: a write waits for another copy's write to finish (up to BusyTimeoutMs) and is
// reported, not lost, when it cannot get through.
class StoreConnection final : public QObject
{
    Q_OBJECT
public:
    static constexpr int SchemaVersion = 1;
    static constexpr int BusyTimeoutMs = 5000;

    explicit StoreConnection(QObject *parent = nullptr);
    ~StoreConnection() override;

    // How long a write waits for another copy's write before it fails; set before open.
    void setBusyTimeout(int milliseconds) { m_busyTimeout = milliseconds; }
    // Where the backups of the store lie, for the message that refuses a damaged store.
    void setBackupFolder(const QString &folder) { m_backupFolder = folder; }

    // Opens an existing store; never creates or changes the file. Throws VeldoraError naming
    // the file when it is missing, locked, damaged, not a database or not a store of ours.
    void open(const QString &path);
    // Closes every data set over the connection (without notifications), then the file.
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    QSqlDatabase database() const;

    // The kind of the column with this name in any table (letter case ignored); Text for a
    // name the schema does not know.
    ColumnKind columnKind(const QString &column) const;

    // Writes a new store with the schema and the seed rows to `path`, which must not exist.
    static void createStoreFile(const QString &path, bool withSeed = true);
    // The schema and seed scripts that come with the program.
    static QString schemaScript();
    static QString seedScript();

    // The message for a failed store operation: a plain Russian explanation, then the
    // engine's own text in brackets.
    static QString errorMessage(const QSqlError &error);
    // "ACTION (база данных «PATH»): EXPLANATION (ENGINE TEXT)"
    QString failureText(const QString &action, const QSqlError &error) const;

Q_SIGNALS:
    // Raised before the file is closed, so that data sets close first.
    void aboutToClose();

private:
    void registerFunctions();
    void checkSchema();
    void checkIntegrity(QSqlQuery &query);
    QString backupHint() const;
    void readColumnKinds();

    QString m_name;
    QString m_path;
    QString m_backupFolder;
    QHash<QString, ColumnKind> m_kinds;
    int m_busyTimeout = BusyTimeoutMs;
};
