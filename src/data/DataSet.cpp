#include "data/DataSet.h"

#include "data/FieldValue.h"

#include "platform/VeldoraError.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString quoted(const QString &identifier)
{
    QString text = identifier;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

const QRegularExpression &plainSelect()
{
    static const QRegularExpression re(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+(\"?)([A-Za-z_][A-Za-z0-9_]*)\\1(?=\\s|;|$)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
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

void DataSet::bindParameters(QSqlQuery &query) const
{
    for (const QVariant &value : m_positional)
        query.addBindValue(value);
    for (auto it = m_named.cbegin(); it != m_named.cend(); ++it)
        query.bindValue(it.key().startsWith(QLatin1Char(':')) ? it.key() : QLatin1Char(':') + it.key(), it.value());
}

DataSet::Row DataSet::readRow(QSqlQuery &query, int offset) const
{
    Row row;
    if (offset)
        row.rowid = query.value(0).toLongLong();
    row.stored.reserve(m_columns.size());
    for (int i = 0; i < m_columns.size(); ++i) {
        if (query.isNull(i + offset)) {
            row.stored.append(QVariant());
            continue;
        }
        QVariant value = query.value(i + offset);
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

    QString sql = m_command;
    const QRegularExpressionMatch plain = plainSelect().match(m_command);
    const QString table = plain.hasMatch() ? plain.captured(2) : QString();
    if (!table.isEmpty())
        sql = QStringLiteral("select rowid, * from ") + quoted(table) + m_command.mid(plain.capturedEnd(0));
    const int offset = table.isEmpty() ? 0 : 1;

    QSqlQuery query(m_connection->database());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw VeldoraError(QStringLiteral("%1: %2").arg(
            objectName(), m_connection->failureText(QStringLiteral("не удалось прочитать"), query.lastError())));
    bindParameters(query);
    if (!query.exec())
        throw VeldoraError(QStringLiteral("%1: %2").arg(
            objectName(), m_connection->failureText(QStringLiteral("не удалось прочитать"), query.lastError())));

    const QSqlRecord record = query.record();
    QStringList columns;
    QList<ColumnKind> kinds;
    for (int i = offset; i < record.count(); ++i) {
        columns << record.fieldName(i);
        kinds << m_connection->columnKind(record.fieldName(i));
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

    m_table = table;
    m_columns = columns;
    m_kinds = kinds;
    m_visible = visible;
    m_rows.clear();
    m_filteredOut.clear();
    while (query.next()) {
        m_rows.append(readRow(query, offset));
        m_rows.last().order = m_rows.size();
    }
    if (query.lastError().isValid()) {
        const QString message = m_connection->failureText(QStringLiteral("не удалось прочитать"), query.lastError());
        m_rows.clear();
        throw VeldoraError(QStringLiteral("%1: %2").arg(objectName(), message));
    }
    m_current = m_rows.isEmpty() ? -1 : 0;
    setState(State::Browse);
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT dataChange(QString());
}

void DataSet::filterRows(const QString &field, const std::function<bool(QStringView text)> &keep)
{
    const int column = m_visible.at(requireField(field));
    if (m_state != State::Browse)
        throw VeldoraError(QStringLiteral("%1: сначала сохраните или отмените изменяемую запись").arg(objectName()));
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
    moveTo(int(m_rows.size()) - 1);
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
    setCurrent(row);
}

bool DataSet::locate(const QString &field, const QVariant &value, Qt::CaseSensitivity cs)
{
    requireActive();
    checkBrowseMode();
    const int column = m_visible.at(requireField(field));
    const bool textual = m_kinds.at(column) == ColumnKind::Text;
    const QVariant target = textual || !value.isValid() ? value : FieldValue::toStored(m_kinds.at(column), value);
    for (int row = 0; row < m_rows.size(); ++row) {
        const QVariant &held = m_rows.at(row).values.at(column);
        bool equal;
        if (!target.isValid() || !held.isValid())
            equal = !target.isValid() && !held.isValid();
        else if (textual)
            equal = held.toString().compare(target.toString(), cs) == 0;
        else
            equal = held == target;
        if (equal) {
            setCurrent(row);
            return true;
        }
    }
    return false;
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
    if (m_rows.isEmpty()) {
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
        throw VeldoraError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    requireWritable();
    if (m_state == State::Edit) {
        m_rows[m_current].values = m_editBackup;
        m_editBackup.clear();
        setState(State::Browse);
    }

    const Row &row = m_rows.at(m_current);
    QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted(m_table));
    for (const QString &column : m_columns)
        sql += QStringLiteral(" AND %1 IS ?").arg(quoted(column));
    QSqlQuery query(m_connection->database());
    query.prepare(sql);
    query.addBindValue(row.rowid);
    for (const QVariant &stored : row.stored)
        query.addBindValue(stored);
    if (!query.exec())
        throw VeldoraError(m_connection->failureText(QStringLiteral("Не удалось удалить запись"), query.lastError()));
    if (query.numRowsAffected() == 0)
        throw VeldoraError(
            QStringLiteral("Не удалось удалить запись: её уже изменили или удалили в другой копии программы. "
                           "Откройте список заново и повторите удаление."));

    m_rows.removeAt(m_current);
    if (m_current >= m_rows.size())
        m_current = int(m_rows.size()) - 1;
    Q_EMIT rowsReset();
    Q_EMIT currentRowChanged(m_current);
    Q_EMIT dataChange(QString());
}

void DataSet::writeRow()
{
    Row &row = m_rows[m_current];
    QSqlQuery query(m_connection->database());
    if (m_state == State::Insert) {
        QStringList names, marks;
        QVariantList values;
        for (int i = 0; i < m_columns.size(); ++i) {
            if (!row.values.at(i).isValid())
                continue; // leave it to the column's default
            names << quoted(m_columns.at(i));
            marks << QStringLiteral("?");
            values << row.values.at(i);
        }
        const QString sql = names.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(m_table), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        query.prepare(sql);
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec())
            throw VeldoraError(
                m_connection->failureText(QStringLiteral("Не удалось сохранить запись"), query.lastError()));
        row.rowid = query.lastInsertId().toLongLong();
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
        sets << QStringLiteral("%1 = ?").arg(quoted(m_columns.at(i)));
        values << now;
    }
    if (sets.isEmpty())
        return;
    QString sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted(m_table), sets.join(QStringLiteral(", ")));
    for (const QString &column : m_columns)
        sql += QStringLiteral(" AND %1 IS ?").arg(quoted(column));
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.addBindValue(row.rowid);
    for (const QVariant &stored : row.stored)
        query.addBindValue(stored);
    if (!query.exec())
        throw VeldoraError(m_connection->failureText(QStringLiteral("Не удалось сохранить запись"), query.lastError()));
    if (query.numRowsAffected() == 0)
        throw VeldoraError(
            QStringLiteral("Не удалось сохранить запись: её уже изменили или удалили в другой копии программы. "
                           "Ваши изменения не сохранены, но не потеряны: отмените их или откройте список заново."));
    reread(row);
}

void DataSet::reread(Row &row)
{
    QSqlQuery query(m_connection->database());
    query.prepare(QStringLiteral("SELECT rowid, * FROM %1 WHERE rowid = ?").arg(quoted(m_table)));
    query.addBindValue(row.rowid);
    if (query.exec() && query.next() && query.record().count() == m_columns.size() + 1) {
        const qint64 rowid = row.rowid;
        row = readRow(query, 1);
        row.rowid = rowid;
    } else {
        row.stored = row.values;
    }
}
