#pragma once

#include "data/StoreConnection.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class VeldoraError;

// A query result over the store with a current row, read as it is shown: a plain
// "select * from <table> [where ...]" is read in pages in the order of the rows' keys, each
// page one statement that starts after the last key read (so neither the store nor the
// program ever goes over the rows before it), and opening reads only the first page. Grids
// ask for the next page when they show its rows (canFetchMore, fetchMore); moving to a row
// not read yet reads up to it. Any other command is read whole on opening.
//
// A new or changed row is written back only when it is posted, and only
// if the row in the store still holds what was read (optimistic locking), so that a change
// made meanwhile by another copy of the program is reported instead of overwritten: the
// row is then read again, with the user's own changes kept pending on top of it.
//
// Fields are found by name with letter case ignored. A null value is NoValue: an invalid
// QVariant, the empty text through asString.
class DataSet final : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Inactive,
        Browse,
        Edit,
        Insert
    };

    // Runs right after a new row has been started, to set the fields of the new row.
    using AfterInsert = std::function<void(DataSet &)>;

    DataSet(StoreConnection &connection, const QString &name, QObject *parent = nullptr, AfterInsert afterInsert = {});
    ~DataSet() override;

    // The command: a statement with "?" or ":name" placeholders. Only a plain
    // "select * from <table> ..." can be changed; any other command is read-only.
    void setCommandText(const QString &sql);
    QString commandText() const { return m_command; }
    StoreConnection *connection() const { return m_connection; }
    void setParameters(const QVariantList &positional);
    void setParameters(const QVariantMap &named);
    QVariantList positionalParameters() const { return m_positional; }
    // Where the data set declares its fields it exposes exactly those, in this order; an
    // empty list exposes the columns as the command yields them.
    void setDeclaredFields(const QStringList &fields);

    void open();
    // For a paged command whose condition an index of the store answers faster than a pass
    // over the table: a statement of one column "rowid", with positional parameters, that
    // yields the keys of the rows that may meet the condition (at least all that do). Pages
    // then take their keys from it, in key order, and the command's own condition still
    // decides which rows are shown. Empty: none. Set before opening; not with named
    // parameters.
    void setKeySource(const QString &sql, const QVariantList &parameters = {});
    // Rows per page of a paged command; set before opening.
    void setPageSize(int rows) { m_pageSize = qMax(1, rows); }
    int pageSize() const { return m_pageSize; }
    // Hides, on the client side as a data grid's filter does, the rows whose field (as text)
    // fails `keep`: moving, counting, editing and deleting see only the others. The next
    // filter starts again from every row the command read; a row added or changed meanwhile
    // stays until then. A null `keep` shows every row. Opening drops the filter. Needs the
    // browsing state; the current record stays current when it is still shown. Reads every
    // row of the command first: a filter of the store's own, in the command, reads less.
    void filterRows(const QString &field, const std::function<bool(QStringView text)> &keep);
    // Drops any pending change; raises no change notification.
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    // Every row of the result: reads the rows not read yet.
    int recordCount() const;
    bool isEmpty() const;
    // The rows read so far, which a grid shows; the rows not read yet follow them.
    int fetchedCount() const { return int(m_rows.size()); }
    bool canFetchMore() const { return isActive() && !m_complete; }
    // Reads the next page (nothing when every row is read).
    void fetchMore();
    void fetchAll();
    // The current row, 0-based; -1 when there is none.
    int recNo() const { return m_current; }
    void first();
    void last(); // reads every row
    void next();
    void prior();
    void moveTo(int row);
    // Moves to the first row whose field equals `value` (as text when `value` is text);
    // false, and no move, when there is none. Of a paged command the rows not read yet are
    // asked of the store: the one found is read alone and shown after those read so far.
    bool locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // The row of this key (the store's own key of a row); false, and no move, when the
    // result has none.
    bool locateKey(qint64 key);
    // The current row's key; -1 when there is none or the command has no keys.
    qint64 currentKey() const;
    // The same for the first row that holds every one of these values in its field.
    bool locate(const QStringList &fields, const QVariantList &values, Qt::CaseSensitivity cs = Qt::CaseSensitive);

    int fieldCount() const { return int(m_visible.size()); }
    QStringList fieldNames() const;
    bool hasField(const QString &field) const { return fieldIndex(field) >= 0; }
    int fieldIndex(const QString &field) const;
    ColumnKind fieldKind(int field) const;

    // The current row's fields. Reading on an empty data set gives NoValue.
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const { return !value(field).isValid(); }
    QString asString(const QString &field) const;
    double asFloat(const QString &field) const;      // a date-time: its day number
    Currency asCurrency(const QString &field) const; // exact for money columns
    qint64 asInteger(const QString &field) const;
    QDateTime asDateTime(const QString &field) const;

    // Writing needs the editing or inserting state. An invalid QVariant writes null.
    void setValue(const QString &field, const QVariant &value);
    void setString(const QString &field, const QString &text);
    void setFloat(const QString &field, double number);
    void setCurrency(const QString &field, Currency amount);
    void setInteger(const QString &field, qint64 number);
    void setDateTime(const QString &field, const QDateTime &moment);
    void clearField(const QString &field) { setValue(field, QVariant()); }

    // Any row, for grids: the value as the field reads and as it is shown.
    QVariant rowValue(int row, int field) const;
    QString rowText(int row, int field) const;

    // Starts a new row before the current one and runs the after-insert step.
    void insert();
    // Starts editing the current row; on an empty data set starts a new row instead.
    void edit();
    void post();
    void cancel();
    // Deletes the current row from the table at once; the next row becomes current, the
    // previous one when the last was deleted.
    void deleteRow();

Q_SIGNALS:
    // The change notification: on opening, moving, starting or cancelling a new row or an
    // edit, posting and deleting with an empty `field`; on a field change with its name.
    // Closing raises none.
    void dataChange(const QString &field);
    void stateChanged(DataSet::State state);
    // For grids: the rows were replaced, or one value of a row changed.
    void rowsReset();
    void rowChanged(int row);
    // Rows read from the store are about to follow the rows read so far, and did.
    void rowsAboutToBeAppended(int first, int last);
    void rowsAppended();
    // The current row moved (or the rows were replaced); -1 when there is none.
    void currentRowChanged(int row);

private:
    struct Row {
        qint64 rowid = -1;
        QList<QVariant> stored; // the columns as read from the file
        QList<QVariant> values; // the columns as they stand now
        qint64 order = 0;       // place among the rows the command read
    };

    void requireActive() const;
    void requireEditing(const QString &operation) const;
    void requireWritable() const;
    int requireField(const QString &field) const;
    void setState(State state);
    void checkBrowseMode();
    void setCurrent(int row);
    // The current row's value of a field as the store holds it; null without a current row.
    QVariant currentStored(int field) const;
    // Runs a reading statement with the command's parameters and then `extra`; once more
    // after connecting again when the server had dropped the connection.
    QSqlQuery read(const QString &sql, const QVariantList &extra, bool withCommand = true) const;
    // "<name>: не удалось прочитать (…)" for a reading statement that failed.
    VeldoraError readFailure(const QSqlQuery &query) const;
    // The rows of the next keys of the key source.
    QList<Row> readKeyedPage(qint64 limit);
    // The statement of a page: the command's rows after a key, with `condition` (a column
    // test with its own placeholder) when given, in key order, "limit" rows at most.
    QString pageStatement(const QString &condition = {}) const;
    // Reads up to `limit` rows after the last key read and appends those not shown yet.
    void fetchPage(qint64 limit);
    // Makes sure that `count` rows are read, or every row there is.
    void ensureRows(int count) const;
    void appendRows(QList<Row> rows);
    Row readRow(class QSqlQuery &query) const;
    void writeRow();
    void reread(Row &row);
    // After a refused write: the row as the store holds it now, or none when it is gone.
    bool readStored(qint64 rowid, Row &fresh);
    // Whether the row as `fresh` read it back holds every change the user made to `row`.
    bool holdsChanges(const Row &row, const Row &fresh) const;
    // `row` becomes what the store holds, saved.
    void takeFresh(Row &row, const Row &fresh);
    // After an update whose connection was lost: connects again, reads the row back and either
    // takes it as saved (telling the user) or throws saying what the store holds.
    void checkAfterLostConnection(Row &row, const QString &failure);
    // "col1 IS ? AND col2 IS ?...": the row still holds what was read.
    QString unchangedCondition() const;
    void bindStored(class QSqlQuery &query, const Row &row) const;

    QPointer<StoreConnection> m_connection;
    const AfterInsert m_afterInsert;
    QString m_command;
    QVariantList m_positional;
    QVariantMap m_named;
    QStringList m_declared;

    State m_state = State::Inactive;
    QString m_table;             // empty: read-only
    QStringList m_columns;       // every column the command yields, as the schema spells it
    QStringList m_engineColumns; // the same as the engine names them
    QList<int> m_source;         // column -> place in the engine's record
    int m_key = -1;              // place of the row's key in the engine's record
    int m_recordWidth = 0;
    QList<ColumnKind> m_kinds;
    QList<int> m_visible; // field index -> column index
    QList<Row> m_rows;
    QList<Row> m_filteredOut; // rows a filter hides, in their order
    // Paging: the command's head ("select ... from <table>") and its condition, empty when
    // the command is read whole; the last key read; whether every row is read.
    QString m_pageHead;
    QString m_pageCondition;
    QString m_keySource;
    QVariantList m_keyParameters;
    bool m_paged = false;
    int m_pageSize = 200;
    qint64 m_lastKey = 0;
    bool m_complete = true;
    // Rows shown before their page came: posted new rows and rows found by locate. A page
    // that brings one again skips it.
    QSet<qint64> m_shownAhead;
    qint64 m_nextOrder = 0;
    int m_current = -1;
    int m_beforeInsert = -1;
    QList<QVariant> m_editBackup;
};
