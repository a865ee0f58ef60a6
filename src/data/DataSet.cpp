#include "data/DataSet.h"

#include "data/FieldValue.h"

#include "platform/Prompts.h"
#include "platform/VeldoraError.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace {

QString quoted(const QString &identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// "select * from <table>" at the head of a command, the table's name plain or in double
// quotes, followed by a blank, ";" or the end, letter case not counting: the table and where
// the head ends, or no table. Read by hand: every data set is opened at start-up.
struct PlainSelect {
    QString table;
    qsizetype end = 0;
};

PlainSelect plainSelect(const QString &command)
{
    const qsizetype n = command.size();
    qsizetype i = 0;
    auto blanks = [&] {
        const qsizetype from = i;
        while (i < n && command.at(i).isSpace())
            ++i;
        return i > from;
    };
    auto word = [&](QLatin1String lower) {
        if (n - i < lower.size())
            return false;
        for (qsizetype k = 0; k < lower.size(); ++k) {
            const char16_t c = command.at(i + k).unicode();
            const char16_t folded = c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
            if (folded != char16_t(lower.at(k).unicode()))
                return false;
        }
        i += lower.size();
        return true;
    };
    auto nameStart = [](QChar c) {
        return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            || c == QLatin1Char('_');
    };
    auto namePart = [&nameStart](QChar c) { return nameStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); };

    blanks();
    if (!word(QLatin1String("select")) || !blanks() || i >= n || command.at(i) != QLatin1Char('*'))
        return {};
    ++i;
    if (!blanks() || !word(QLatin1String("from")) || !blanks())
        return {};
    const bool quoted = i < n && command.at(i) == QLatin1Char('"');
    if (quoted)
        ++i;
    const qsizetype start = i;
    if (i >= n || !nameStart(command.at(i)))
        return {};
    while (i < n && namePart(command.at(i)))
        ++i;
    PlainSelect found{command.mid(start, i - start), 0};
    if (quoted) {
        if (i >= n || command.at(i) != QLatin1Char('"'))
            return {};
        ++i;
    }
    if (i < n && !command.at(i).isSpace() && command.at(i) != QLatin1Char(';'))
        return {};
    found.end = i;
    return found;
}

QString keyName(const StoreConnection &connection)
{
    return connection.isServer() ? QStringLiteral("\"rowid\"") : QStringLiteral("rowid");
}

} // namespace

DataSet::DataSet(StoreConnection &connection, const QString &name, QObject *parent, AfterInsert afterInsert)
    : QObject(parent), m_connection(&connection), m_afterInsert(std::move(afterInsert))
{
    setObjectName(name);
    connect(&connection, &StoreConnection::aboutToClose, this, &DataSet::close);
}

DataSet::~DataSet() = default;

// ---- command and opening ----------------------------------------------------------------

void DataSet::setCommandText(const QString &sql)
{
    if (isActive())
        throw VeldoraError(
            QStringLiteral("%1: команду можно менять только у закрытого набора данных").arg(objectName()));
    m_command = sql;
}

void DataSet::setParameters(const QVariantList &positional)
{
    m_positional = positional;
    m_named.clear();
}

void DataSet::setParameters(const QVariantMap &named)
{
    m_named = named;
    m_positional.clear();
}

void DataSet::setDeclaredFields(const QStringList &fields)
{
    m_declared = fields;
}

void DataSet::setKeySource(const QString &sql, const QVariantList &parameters)
{
    if (isActive())
        throw VeldoraError(
            QStringLiteral("%1: команду можно менять только у закрытого набора данных").arg(objectName()));
    m_keySource = sql;
    m_keyParameters = parameters;
}

QSqlQuery DataSet::read(const QString &sql, const QVariantList &extra, bool withCommand) const
{
    QSqlQuery query = m_connection->query();
    const auto run = [this, &query, &sql, &extra, withCommand] {
        query = m_connection->query();
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            return false;
        if (withCommand) {
            for (const QVariant &value : m_positional)
                query.addBindValue(value);
            for (auto it = m_named.cbegin(); it != m_named.cend(); ++it)
                query.bindValue(
                    it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
        }
        // The page's own placeholders are named when the command's are.
        for (int i = 0; i < extra.size(); ++i) {
            if (m_named.isEmpty())
                query.addBindValue(extra.at(i));
            else
                query.bindValue(QStringLiteral(":veldora_page_%1").arg(i), extra.at(i));
        }
        return query.exec();
    };
    if (!run()) {
        QString message = m_connection->failureText(QStringLiteral("не удалось прочитать"), query.lastError());
        // A connection the server dropped while the seat stood idle: reading changes nothing,
        // so connect again and read once more before troubling the user.
        if (m_connection->lostConnection()) {
            m_connection->ensureConnected();
            if (run())
                message.clear();
            else
                message = m_connection->failureText(QStringLiteral("не удалось прочитать"), query.lastError());
        }
        if (!message.isEmpty())
            throw VeldoraError(QStringLiteral("%1: %2").arg(objectName(), message));
    }
    return query;
}

VeldoraError DataSet::readFailure(const QSqlQuery &query) const
{
    return VeldoraError(QStringLiteral("%1: %2").arg(
        objectName(), m_connection->failureText(QStringLiteral("не удалось прочитать"), query.lastError())));
}

QString DataSet::pageStatement(const QString &condition) const
{
    const QString key = keyName(*m_connection);
    const auto mark = [this](int i) {
        return m_named.isEmpty() ? QStringLiteral("?") : QStringLiteral(":veldora_page_%1").arg(i);
    };
    QStringList conditions;
    if (!m_pageCondition.isEmpty())
        conditions << QLatin1Char('(') + m_pageCondition + QLatin1Char(')');
    int next = 0;
    if (!condition.isEmpty()) {
        // Each "?" outside a quoted name is one placeholder.
        QString marked;
        bool inName = false;
        for (const QChar c : condition) {
            if (c == QLatin1Char('"'))
                inName = !inName;
            if (c == QLatin1Char('?') && !inName)
                marked += mark(next++);
            else
                marked += c;
        }
        conditions << marked;
    }
    conditions << QStringLiteral("%1 > %2").arg(key, mark(next++));
    return QStringLiteral("%1 where %2 order by %3 limit %4")
        .arg(m_pageHead, conditions.join(QStringLiteral(" and ")), key, mark(next));
}

DataSet::Row DataSet::readRow(QSqlQuery &query) const
{
    Row row;
    if (m_key >= 0)
        row.rowid = query.value(m_key).toLongLong();
    row.stored.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        const int source = m_source.at(i);
        if (query.isNull(source)) {
            row.stored.append(QVariant());
            continue;
        }
        QVariant value = m_connection->fromEngine(m_kinds.at(i), query.value(source));
        if (value.typeId() == QMetaType::QString)
            value = FieldValue::nonNull(value.toString());
        row.stored.append(value);
    }
    row.values = row.stored;
    return row;
}

void DataSet::open()
{
    if (isActive())
        return;
    if (!m_connection || !m_connection->isOpen())
        throw VeldoraError(QStringLiteral("%1: нет соединения с базой данных").arg(objectName()));
    m_connection->ensureConnected();

    QString sql = m_command;
    const PlainSelect plain = plainSelect(m_command);
    const QString table = plain.table;
    const bool server = m_connection->isServer();
    // A plain command with no order or grouping of its own is read in pages by key, which
    // is also the order a file keeps its rows in and the order a server's rows were
    // written in.
    QString rest = m_command.mid(plain.end).trimmed();
    while (rest.endsWith(QLatin1Char(';')))
        rest = rest.chopped(1).trimmed();
    static const QRegularExpression ordered(QStringLiteral("\\b(order|limit|offset|group|union|intersect|except)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("^where\\b"), QRegularExpression::CaseInsensitiveOption);
    const bool ownOrder = ordered.match(rest).hasMatch();
    m_paged = false;
    m_pageHead.clear();
    m_pageCondition.clear();
    if (!table.isEmpty() && !ownOrder && (rest.isEmpty() || where.match(rest).hasMatch())) {
        m_paged = true;
        m_pageHead = server ? QStringLiteral("select * from ") + m_connection->sqlName(table)
                            : QStringLiteral("select rowid, * from ") + quoted(table);
        m_pageCondition = rest.isEmpty() ? QString() : rest.mid(5).trimmed();
    }
    if (!table.isEmpty() && !server)
        sql = QStringLiteral("select rowid, * from ") + quoted(table) + m_command.mid(plain.end);
    if (!table.isEmpty() && server) {
        sql = QStringLiteral("select * from ") + m_connection->sqlName(table) + m_command.mid(plain.end);
        while (sql.endsWith(QLatin1Char(';')) || sql.endsWith(QLatin1Char(' ')))
            sql.chop(1);
        if (!ownOrder)
            sql += QStringLiteral(" order by \"rowid\"");
    }

    const qint64 firstKey = std::numeric_limits<qint64>::min();
    const bool keyed = m_paged && !m_keySource.isEmpty();
    if (keyed && !m_named.isEmpty())
        throw VeldoraError(
            QStringLiteral("%1: источник ключей возможен только с позиционными параметрами команды").arg(objectName()));
    // Keyed pages are read below, once the columns are known.
    QSqlQuery query = m_paged ? read(pageStatement(), {firstKey, qint64(keyed ? 0 : m_pageSize)}) : read(sql, {});
    const QSqlRecord record = query.record();
    QStringList columns, engineColumns;
    QList<ColumnKind> kinds;
    QList<int> sources;
    int key = -1;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (!table.isEmpty() && key < 0 && (server ? name == QLatin1String("rowid") : i == 0)) {
            key = i;
            continue;
        }
        const QString usual = m_connection->usualName(name, table);
        columns << usual;
        engineColumns << name;
        sources << i;
        kinds << m_connection->columnKind(usual);
    }
    QList<int> visible;
    if (m_declared.isEmpty()) {
        for (int i = 0; i < columns.size(); ++i)
            visible << i;
    } else {
        for (const QString &name : m_declared) {
            int found = -1;
            for (int i = 0; i < columns.size() && found < 0; ++i) {
                if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
                    found = i;
            }
            if (found < 0)
                throw VeldoraError(QStringLiteral("%1: поле «%2» не найдено").arg(objectName(), name));
            visible << found;
        }
    }

    m_table = key >= 0 ? table : QString();
    m_columns = columns;
    m_engineColumns = engineColumns;
    m_source = sources;
    m_key = key;
    m_recordWidth = int(record.count());
    m_kinds = kinds;
    m_visible = visible;
    m_rows.clear();
    m_filteredOut.clear();
    m_shownAhead.clear();
    m_nextOrder = 0;
    m_lastKey = firstKey;
    qint64 count = 0;
    while (query.next()) {
        ++count;
        m_rows.append(readRow(query));
        m_rows.last().order = ++m_nextOrder;
        m_lastKey = m_rows.last().rowid;
    }
    if (query.lastError().isValid()) {
        const QString message = m_connection->failureText(QStringLiteral("не удалось прочитать"), query.lastError());
        m_rows.clear();
        throw VeldoraError(QStringLiteral("%1: %2").arg(objectName(), message));
    }
    m_complete = !m_paged || (!keyed && count < m_pageSize);
    if (keyed) {
        try {
            for (Row &row : readKeyedPage(m_pageSize)) {
                row.order = ++m_nextOrder;
                m_rows.append(std::move(row));
            }
        } catch (...) {
            m_rows.clear();
            m_complete = true;
            throw;
        }
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    setState(State::Browse);
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT dataChange(QString());
}

int DataSet::recordCount() const
{
    if (!m_complete)
        ensureRows(std::numeric_limits<int>::max());
    return int(m_rows.size());
}

bool DataSet::isEmpty() const
{
    if (m_rows.isEmpty())
        ensureRows(1);
    return m_rows.isEmpty();
}

void DataSet::fetchMore()
{
    requireActive();
    fetchPage(m_pageSize);
}

void DataSet::fetchAll()
{
    requireActive();
    ensureRows(std::numeric_limits<int>::max());
}

void DataSet::ensureRows(int count) const
{
    // The rows not read yet belong to the result as much as those read: reading them
    // changes nothing a caller sees but the time it takes.
    auto *self = const_cast<DataSet *>(this);
    while (isActive() && !m_complete && m_rows.size() < count)
        self->fetchPage(qMax<qint64>(m_pageSize, qint64(count) - m_rows.size()));
}

QList<DataSet::Row> DataSet::readKeyedPage(qint64 limit)
{
    const QString key = keyName(*m_connection);
    const QString keys = QStringLiteral("select %1 from (%2) where %1 > ?").arg(key, m_keySource);
    QList<Row> page;
    // The command's condition may drop many of the keys: read on until a page is full or the
    // keys run out.
    while (page.size() < limit && !m_complete) {
        const qint64 batch = qMax<qint64>(limit - page.size(), m_pageSize);
        QSqlQuery span = read(QStringLiteral("select count(*), max(%1) from (%2 order by %1 limit ?)").arg(key, keys),
            m_keyParameters + QVariantList{m_lastKey, batch}, false);
        if (!span.next())
            throw readFailure(span);
        const qint64 found = span.value(0).toLongLong();
        if (found == 0) {
            m_complete = true;
            break;
        }
        const qint64 last = span.value(1).toLongLong();
        QStringList conditions;
        if (!m_pageCondition.isEmpty())
            conditions << QLatin1Char('(') + m_pageCondition + QLatin1Char(')');
        conditions << QStringLiteral("%1 in (%2 and %1 <= ?)").arg(key, keys);
        QSqlQuery query = read(
            QStringLiteral("%1 where %2 order by %3").arg(m_pageHead, conditions.join(QStringLiteral(" and ")), key),
            m_keyParameters + QVariantList{m_lastKey, last});
        while (query.next()) {
            Row row = readRow(query);
            if (!m_shownAhead.isEmpty() && m_shownAhead.remove(row.rowid))
                continue;
            page.append(std::move(row));
        }
        if (query.lastError().isValid())
            throw readFailure(query);
        m_lastKey = last;
        if (found < batch)
            m_complete = true;
    }
    return page;
}

void DataSet::fetchPage(qint64 limit)
{
    if (!isActive() || m_complete)
        return;
    m_connection->ensureConnected();
    if (!m_keySource.isEmpty()) {
        QList<Row> page = readKeyedPage(limit);
        if (m_complete)
            m_shownAhead.clear();
        appendRows(std::move(page));
        return;
    }
    QSqlQuery query = read(pageStatement(), {m_lastKey, limit});
    QList<Row> page;
    qint64 seen = 0;
    while (query.next()) {
        ++seen;
        Row row = readRow(query);
        m_lastKey = row.rowid;
        if (!m_shownAhead.isEmpty() && m_shownAhead.remove(row.rowid))
            continue;
        page.append(std::move(row));
    }
    if (query.lastError().isValid())
        throw readFailure(query);
    if (seen < limit) {
        m_complete = true;
        m_shownAhead.clear();
    }
    appendRows(std::move(page));
}

void DataSet::appendRows(QList<Row> rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    Q_EMIT rowsAboutToBeAppended(first, first + int(rows.size()) - 1);
    for (Row &row : rows) {
        row.order = ++m_nextOrder;
        m_rows.append(std::move(row));
    }
    Q_EMIT rowsAppended();
}

void DataSet::filterRows(const QString &field, const std::function<bool(QStringView text)> &keep)
{
    const int column = m_visible.at(requireField(field));
    if (m_state != State::Browse)
        throw VeldoraError(QStringLiteral("%1: сначала сохраните или отмените изменяемую запись").arg(objectName()));
    fetchAll();
    const qint64 currentRowid = m_current >= 0 ? m_rows.at(m_current).rowid : -1;
    // Every row in the command's order: those shown and those hidden by the last filter.
    QList<Row> all;
    all.reserve(m_rows.size() + m_filteredOut.size());
    qsizetype shown = 0, hidden = 0;
    while (shown < m_rows.size() || hidden < m_filteredOut.size()) {
        const bool takeShown = hidden >= m_filteredOut.size()
            || (shown < m_rows.size() && m_rows.at(shown).order <= m_filteredOut.at(hidden).order);
        all.append(std::move(takeShown ? m_rows[shown++] : m_filteredOut[hidden++]));
    }
    m_rows.clear();
    m_filteredOut.clear();
    int current = -1;
    for (Row &row : all) {
        const QVariant &held = row.values.at(column);
        if (!keep || keep(held.isValid() ? held.toString() : QString())) {
            if (row.rowid == currentRowid && currentRowid >= 0)
                current = int(m_rows.size());
            m_rows.append(std::move(row));
        } else {
            m_filteredOut.append(std::move(row));
        }
    }
    m_current = current >= 0 ? current : (m_rows.isEmpty() ? -1 : 0);
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT dataChange(QString());
}

void DataSet::close()
{
    if (!isActive())
        return;
    m_rows.clear();
    m_filteredOut.clear();
    m_shownAhead.clear();
    m_complete = true;
    m_current = -1;
    m_editBackup.clear();
    setState(State::Inactive);
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(-1);
}

void DataSet::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void DataSet::requireActive() const
{
    if (!isActive())
        throw VeldoraError(QStringLiteral("%1: набор данных закрыт").arg(objectName()));
}

void DataSet::requireEditing(const QString &operation) const
{
    requireActive();
    if (m_state != State::Edit && m_state != State::Insert)
        throw VeldoraError(QStringLiteral("%1: %2 возможно только при редактировании или вставке записи")
                               .arg(objectName(), operation));
}

void DataSet::requireWritable() const
{
    if (m_table.isEmpty())
        throw VeldoraError(QStringLiteral("%1: эти данные нельзя изменить").arg(objectName()));
}

// ---- moving ------------------------------------------------------------------------------

void DataSet::checkBrowseMode()
{
    if (m_state == State::Edit || m_state == State::Insert)
        post();
}

void DataSet::setCurrent(int row)
{
    if (m_rows.isEmpty())
        row = -1;
    else
        row = qBound(0, row, int(m_rows.size()) - 1);
    if (row == m_current)
        return;
    m_current = row;
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT dataChange(QString());
}

void DataSet::first()
{
    moveTo(0);
}
void DataSet::last()
{
    requireActive();
    checkBrowseMode();
    fetchAll();
    setCurrent(int(m_rows.size()) - 1);
}
void DataSet::next()
{
    moveTo(m_current + 1);
}
void DataSet::prior()
{
    moveTo(m_current - 1);
}

void DataSet::moveTo(int row)
{
    requireActive();
    checkBrowseMode();
    if (row >= m_rows.size())
        ensureRows(row + 1);
    setCurrent(row);
}

bool DataSet::locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs)
{
    return locate(QStringList{field}, QVariantList{value}, cs);
}

qint64 DataSet::currentKey() const
{
    return m_current < 0 || m_key < 0 ? -1 : m_rows.at(m_current).rowid;
}

bool DataSet::locateKey(qint64 key)
{
    requireActive();
    checkBrowseMode();
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).rowid == key) {
            setCurrent(row);
            return true;
        }
    }
    // Pages come in key order: a key before the last one read is not in the result.
    if (m_complete || key <= m_lastKey)
        return false;
    QSqlQuery query = read(pageStatement(keyName(*m_connection) + QStringLiteral(" = ?")), {key, m_lastKey, qint64(1)});
    if (!query.next()) {
        if (query.lastError().isValid())
            throw readFailure(query);
        return false;
    }
    QList<Row> one;
    one.append(readRow(query));
    m_shownAhead.insert(key);
    appendRows(std::move(one));
    setCurrent(int(m_rows.size()) - 1);
    return true;
}

bool DataSet::locate(const QStringList &fields, const QVariantList &values, Qt::CaseSensitivity cs)
{
    requireActive();
    checkBrowseMode();
    if (fields.size() != values.size())
        throw VeldoraError(QStringLiteral("%1: поиск записи: полей %2, значений %3")
                               .arg(objectName(), QString::number(fields.size()), QString::number(values.size())));
    struct Test {
        int column;
        bool textual;
        QVariant target;
    };
    QList<Test> tests;
    for (int i = 0; i < fields.size(); ++i) {
        const int column = m_visible.at(requireField(fields.at(i)));
        const bool textual = m_kinds.at(column) == ColumnKind::Text;
        const QVariant &value = values.at(i);
        tests.append(
            {column, textual, textual || !value.isValid() ? value : FieldValue::toStored(m_kinds.at(column), value)});
    }
    const auto equal = [&tests, cs](const Row &row) {
        for (const Test &test : tests) {
            const QVariant &held = row.values.at(test.column);
            bool same;
            if (!test.target.isValid() || !held.isValid())
                same = !test.target.isValid() && !held.isValid();
            else if (test.textual)
                same = held.toString().compare(test.target.toString(), cs) == 0;
            else
                same = held == test.target;
            if (!same)
                return false;
        }
        return true;
    };
    for (int row = 0; row < m_rows.size(); ++row) {
        if (equal(m_rows.at(row))) {
            setCurrent(row);
            return true;
        }
    }
    if (m_complete)
        return false;

    // Among the rows not read yet the store finds the first that holds the values, and only
    // that one is read.
    QStringList conditions;
    QVariantList extra;
    for (const Test &test : tests) {
        const QString name = quoted(m_engineColumns.at(test.column));
        if (!test.target.isValid()) {
            conditions << name + QStringLiteral(" is null");
        } else if (test.textual && cs == Qt::CaseInsensitive) {
            conditions << QStringLiteral("casefold(%1) = casefold(?)").arg(name);
            extra << test.target.toString();
        } else {
            conditions << name + QStringLiteral(" = ?");
            extra << m_connection->toEngine(m_kinds.at(test.column), test.target);
        }
    }
    extra << m_lastKey << qint64(1);
    QSqlQuery query = read(pageStatement(conditions.join(QStringLiteral(" and "))), extra);
    if (!query.next()) {
        if (query.lastError().isValid())
            throw readFailure(query);
        return false;
    }
    Row found = readRow(query);
    if (!equal(found)) {
        // The store compares a little differently than the program (a text the engine holds
        // as a number, say): read on until the program finds it itself.
        while (!m_complete) {
            const int from = int(m_rows.size());
            fetchPage(m_pageSize);
            for (int row = from; row < m_rows.size(); ++row) {
                if (equal(m_rows.at(row))) {
                    setCurrent(row);
                    return true;
                }
            }
        }
        return false;
    }
    m_shownAhead.insert(found.rowid);
    QList<Row> one;
    one.append(std::move(found));
    appendRows(std::move(one));
    setCurrent(int(m_rows.size()) - 1);
    return true;
}

// ---- fields ------------------------------------------------------------------------------

QStringList DataSet::fieldNames() const
{
    QStringList names;
    for (int column : m_visible)
        names << m_columns.at(column);
    return names;
}

int DataSet::fieldIndex(const QString &field) const
{
    for (int i = 0; i < m_visible.size(); ++i) {
        if (m_columns.at(m_visible.at(i)).compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int DataSet::requireField(const QString &field) const
{
    requireActive();
    const int index = fieldIndex(field);
    if (index < 0)
        throw VeldoraError(QStringLiteral("%1: поле «%2» не найдено").arg(objectName(), field));
    return index;
}

ColumnKind DataSet::fieldKind(int field) const
{
    return m_kinds.at(m_visible.at(field));
}

QVariant DataSet::currentStored(int field) const
{
    return m_current < 0 ? QVariant() : m_rows.at(m_current).values.at(m_visible.at(field));
}

QVariant DataSet::value(const QString &field) const
{
    const int index = requireField(field);
    return FieldValue::toField(fieldKind(index), currentStored(index));
}

QVariant DataSet::rowValue(int row, int field) const
{
    return FieldValue::toField(fieldKind(field), m_rows.at(row).values.at(m_visible.at(field)));
}

QString DataSet::rowText(int row, int field) const
{
    return FieldValue::toText(fieldKind(field), m_rows.at(row).values.at(m_visible.at(field)));
}

QString DataSet::asString(const QString &field) const
{
    const int index = requireField(field);
    return m_current < 0 ? QString() : rowText(m_current, index);
}

double DataSet::asFloat(const QString &field) const
{
    const int index = requireField(field);
    return FieldValue::toFloat(fieldKind(index), currentStored(index));
}

Currency DataSet::asCurrency(const QString &field) const
{
    const int index = requireField(field);
    return FieldValue::toCurrency(fieldKind(index), currentStored(index));
}

qint64 DataSet::asInteger(const QString &field) const
{
    const int index = requireField(field);
    return FieldValue::toInteger(fieldKind(index), currentStored(index));
}

QDateTime DataSet::asDateTime(const QString &field) const
{
    const int index = requireField(field);
    return FieldValue::toDateTime(fieldKind(index), currentStored(index));
}

void DataSet::setValue(const QString &field, const QVariant &value)
{
    const int index = requireField(field);
    requireEditing(QStringLiteral("изменение поля «%1»").arg(field));
    const int column = m_visible.at(index);
    const QVariant stored = FieldValue::toStored(m_kinds.at(column), value);
    QVariant &held = m_rows[m_current].values[column];
    if (held.isValid() == stored.isValid() && (!held.isValid() || (held.typeId() == stored.typeId() && held == stored)))
        return;
    held = stored;
    Q_EMIT rowChanged(m_current);
    Q_EMIT dataChange(m_columns.at(column));
}

void DataSet::setString(const QString &field, const QString &text)
{
    setValue(field, FieldValue::nonNull(text));
}
void DataSet::setFloat(const QString &field, double number)
{
    setValue(field, number);
}
void DataSet::setInteger(const QString &field, qint64 number)
{
    setValue(field, number);
}
void DataSet::setDateTime(const QString &field, const QDateTime &moment)
{
    setValue(field, moment.isValid() ? QVariant(moment) : QVariant());
}

void DataSet::setCurrency(const QString &field, Currency amount)
{
    const int index = requireField(field);
    if (fieldKind(index) == ColumnKind::Decimal) {
        // Exact: ten-thousandths go to the store as they are.
        requireEditing(QStringLiteral("изменение поля «%1»").arg(field));
        const int column = m_visible.at(index);
        QVariant &held = m_rows[m_current].values[column];
        if (held.isValid() && FieldValue::isIntegral(held) && held.toLongLong() == amount)
            return;
        held = QVariant(qint64(amount));
        Q_EMIT rowChanged(m_current);
        Q_EMIT dataChange(m_columns.at(column));
        return;
    }
    setValue(field, currencyToDouble(amount));
}

// ---- editing -----------------------------------------------------------------------------

void DataSet::insert()
{
    requireActive();
    requireWritable();
    checkBrowseMode();
    Row row;
    for (int i = 0; i < m_columns.size(); ++i) {
        row.stored.append(QVariant());
        row.values.append(QVariant());
    }
    const int position = m_current < 0 ? 0 : m_current;
    // Among the rows of the command it stands where it was started.
    row.order = position < m_rows.size() ? m_rows.at(position).order : (m_rows.isEmpty() ? 0 : m_rows.last().order + 1);
    m_rows.insert(position, row);
    m_current = position;
    setState(State::Insert);
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT dataChange(QString());
    if (m_afterInsert)
        m_afterInsert(*this);
}

void DataSet::edit()
{
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    requireWritable();
    if (isEmpty()) {
        insert();
        return;
    }
    m_editBackup = m_rows.at(m_current).values;
    setState(State::Edit);
    Q_EMIT dataChange(QString());
}

void DataSet::post()
{
    requireActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    m_connection->ensureConnected();
    writeRow();
    m_editBackup.clear();
    setState(State::Browse);
    Q_EMIT rowChanged(m_current);
    Q_EMIT dataChange(QString());
}

void DataSet::cancel()
{
    requireActive();
    if (m_state == State::Insert) {
        m_rows.removeAt(m_current);
        if (m_current >= m_rows.size())
            ensureRows(m_current + 1);
        if (m_current >= m_rows.size())
            m_current = int(m_rows.size()) - 1;
        setState(State::Browse);
        Q_EMIT rowsReset();
        Q_EMIT currentRowChanged(m_current);
        Q_EMIT dataChange(QString());
    } else if (m_state == State::Edit) {
        m_rows[m_current].values = m_editBackup;
        m_editBackup.clear();
        setState(State::Browse);
        Q_EMIT rowChanged(m_current);
        Q_EMIT dataChange(QString());
    }
}

void DataSet::deleteRow()
{
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_rows.isEmpty())
        throw VeldoraError(QStringLiteral("Список пуст: удалять нечего"));
    requireWritable();
    if (m_state == State::Edit) {
        m_rows[m_current].values = m_editBackup;
        m_editBackup.clear();
        setState(State::Browse);
    }

    m_connection->ensureConnected();
    Row &row = m_rows[m_current];
    QSqlQuery query = m_connection->query();
    query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3")
                      .arg(m_connection->sqlName(m_table), keyName(*m_connection), unchangedCondition()));
    query.addBindValue(row.rowid);
    bindStored(query, row);
    if (!query.exec())
        throw VeldoraError(m_connection->failureText(QStringLiteral("Не удалось удалить запись"), query.lastError()));
    if (query.numRowsAffected() == 0) {
        Row fresh;
        if (readStored(row.rowid, fresh)) {
            // Changed elsewhere: show it as it is now and let the user decide again.
            row.stored = fresh.stored;
            row.values = fresh.stored;
            Q_EMIT rowChanged(m_current);
            Q_EMIT dataChange(QString());
            throw VeldoraError(
                QStringLiteral("Запись не удалена: её изменили в другой копии программы. Запись перечитана из базы; "
                               "посмотрите её и удалите снова, если она не нужна."));
        }
        // Already gone: what the user asked for has happened.
    }

    m_rows.removeAt(m_current);
    // The next row becomes current, read now when it was not yet.
    if (m_current >= m_rows.size())
        ensureRows(m_current + 1);
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT dataChange(QString());
}

QString DataSet::unchangedCondition() const
{
    QString condition;
    const QString same = m_connection->sameAs();
    for (const QString &column : m_engineColumns)
        condition += QStringLiteral(" AND %1 %2 ?").arg(quoted(column), same);
    return condition;
}

void DataSet::bindStored(QSqlQuery &query, const Row &row) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        query.addBindValue(m_connection->toEngine(m_kinds.at(i), row.stored.at(i)));
}

void DataSet::writeRow()
{
    Row &row = m_rows[m_current];
    QSqlQuery query = m_connection->query();
    const QString table = m_connection->sqlName(m_table);
    if (m_state == State::Insert) {
        QStringList names, marks;
        QVariantList values;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (!row.values.at(i).isValid())
                continue; // leave it to the column's default
            names << quoted(m_engineColumns.at(i));
            marks << QStringLiteral("?");
            values << m_connection->toEngine(m_kinds.at(i), row.values.at(i));
        }
        QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (m_connection->isServer())
            sql += QStringLiteral(" RETURNING \"rowid\"");
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw VeldoraError(
                m_connection->failureText(QStringLiteral("Не удалось сохранить запись"), query.lastError()));
        row.rowid = m_connection->isServer() ? (query.next() ? query.value(0).toLongLong() : -1)
                                             : query.lastInsertId().toLongLong();
        // A page read later brings the new row again: it is shown already.
        if (!m_complete && row.rowid > m_lastKey)
            m_shownAhead.insert(row.rowid);
        reread(row);
        return;
    }

    QStringList sets;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        const QVariant &now = row.values.at(i), &before = row.stored.at(i);
        const bool same =
            now.isValid() == before.isValid() && (!now.isValid() || (now.typeId() == before.typeId() && now == before));
        if (same)
            continue;
        sets << QStringLiteral("%1 = ?").arg(quoted(m_engineColumns.at(i)));
        values << m_connection->toEngine(m_kinds.at(i), now);
    }
    if (sets.isEmpty())
        return;
    query.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?%4")
                      .arg(table, sets.join(QStringLiteral(", ")), keyName(*m_connection), unchangedCondition()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.addBindValue(row.rowid);
    bindStored(query, row);
    if (!query.exec()) {
        const QString failure =
            m_connection->failureText(QStringLiteral("Не удалось сохранить запись"), query.lastError());
        if (m_connection->lostConnection()) {
            checkAfterLostConnection(row, failure);
            return;
        }
        throw VeldoraError(failure);
    }
    if (query.numRowsAffected() == 0) {
        Row fresh;
        if (!readStored(row.rowid, fresh))
            throw VeldoraError(
                QStringLiteral("Не удалось сохранить запись: её удалили в другой копии программы. Ваши изменения не "
                               "сохранены; отмените их, а если запись нужна, добавьте её заново."));
        // The store holds these very changes already: an earlier save whose answer was lost
        // with the connection went through.
        if (holdsChanges(row, fresh)) {
            takeFresh(row, fresh);
            return;
        }
        // Read it again as the store holds it now, the user's own changes kept on top, so
        // that nothing of either copy is lost and the user sees what changed.
        QList<QVariant> merged = fresh.stored;
        for (int i = 0; i < m_columns.size(); ++i) {
            const QVariant &now = row.values.at(i), &before = row.stored.at(i);
            if (now.isValid() != before.isValid()
                || (now.isValid() && (now.typeId() != before.typeId() || now != before)))
                merged[i] = now;
        }
        row.stored = fresh.stored;
        row.values = merged;
        m_editBackup = fresh.stored;
        Q_EMIT rowChanged(m_current);
        Q_EMIT dataChange(QString());
        throw VeldoraError(
            QStringLiteral("Не удалось сохранить запись: её изменили в другой копии программы. Запись перечитана из "
                           "базы, ваши изменения сохранены в ней, но ещё не записаны: проверьте запись и сохраните её "
                           "снова или отмените свои изменения."));
    }
    reread(row);
}

bool DataSet::holdsChanges(const Row &row, const Row &fresh) const
{
    const auto same = [](const QVariant &a, const QVariant &b) {
        return a.isValid() == b.isValid()
            && (!a.isValid() || (a.typeId() == b.typeId() ? a == b : a.toString() == b.toString()));
    };
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!same(row.values.at(i), row.stored.at(i)) && !same(fresh.stored.at(i), row.values.at(i)))
            return false;
    }
    return true;
}

void DataSet::takeFresh(Row &row, const Row &fresh)
{
    row.stored = fresh.stored;
    row.values = fresh.stored;
    Q_EMIT rowChanged(m_current);
    Q_EMIT dataChange(QString());
}

void DataSet::checkAfterLostConnection(Row &row, const QString &failure)
{
    // The server may have written the change before its answer was lost with the connection:
    // connect again and read the row back, and tell the user what the store holds.
    Row fresh;
    bool found = false;
    try {
        m_connection->ensureConnected();
        found = readStored(row.rowid, fresh);
    } catch (const VeldoraError &) {
        throw VeldoraError(failure
            + QStringLiteral(". Записаны ли изменения, неизвестно: связь с сервером не восстановилась. Когда она "
                             "появится, сохраните запись снова: программа проверит, что в базе."));
    }
    if (!found)
        throw VeldoraError(QStringLiteral("Не удалось сохранить запись: связь с сервером прерывалась, а теперь записи "
                                          "в базе нет (её удалили в другой копии программы). Ваши изменения не "
                                          "сохранены."));
    if (!holdsChanges(row, fresh)) {
        throw VeldoraError(failure
            + QStringLiteral(". Связь восстановлена; запись в базе не изменена, ваши изменения ещё не записаны: "
                             "сохраните запись снова."));
    }
    takeFresh(row, fresh);
    prompts().information(QStringLiteral("Связь с сервером базы данных прервалась во время сохранения, но изменения "
                                         "записаны: запись перечитана из базы, в ней ваши изменения."));
}

bool DataSet::readStored(qint64 rowid, Row &fresh)
{
    QSqlQuery query = m_connection->query();
    query.prepare(QStringLiteral("SELECT %1* FROM %2 WHERE %3 = ?")
                      .arg(m_connection->isServer() ? QString() : QStringLiteral("rowid, "),
                          m_connection->sqlName(m_table), keyName(*m_connection)));
    query.addBindValue(rowid);
    if (!query.exec())
        throw VeldoraError(
            m_connection->failureText(QStringLiteral("Не удалось перечитать запись"), query.lastError()));
    if (!query.next() || query.record().count() != m_recordWidth)
        return false;
    fresh = readRow(query);
    fresh.rowid = rowid;
    return true;
}

void DataSet::reread(Row &row)
{
    Row fresh;
    bool found = false;
    try {
        found = readStored(row.rowid, fresh);
    } catch (const VeldoraError &) {
        // The write went through; the row keeps what was written.
    }
    if (found) {
        fresh.order = row.order;
        row = fresh;
    } else {
        row.stored = row.values;
    }
}
