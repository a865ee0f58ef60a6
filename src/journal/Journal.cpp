#include "journal/Journal.h"

#include "batch/BatchEngine.h"
#include "data/StoreConnection.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The first schema version with the journal.
constexpr int JournalVersion = 4;

const auto recipientMembers = std::to_array<std::pair<const char *, QString RecipientFillText::*>>({
    {"name_court", &RecipientFillText::name_court},
    {"instant", &RecipientFillText::instant},
    {"dest", &RecipientFillText::dest},
    {"bank_name", &RecipientFillText::bank_name},
    {"numer", &RecipientFillText::numer},
    {"ks", &RecipientFillText::ks},
    {"bik", &RecipientFillText::bik},
    {"destINN", &RecipientFillText::destINN},
    {"destKPP", &RecipientFillText::destKPP},
    {"kbk", &RecipientFillText::kbk},
    {"OKATO", &RecipientFillText::OKATO},
    {"purpose", &RecipientFillText::purpose},
    {"date_actual", &RecipientFillText::date_actual},
    {"autor", &RecipientFillText::autor},
});

const auto payerMembers = std::to_array<std::pair<const char *, QString PayerFillText::*>>({
    {"FIOplt", &PayerFillText::FIOplt},
    {"Adres", &PayerFillText::Adres},
    {"INN", &PayerFillText::INN},
    {"numer", &PayerFillText::numer},
    {"bik", &PayerFillText::bik},
    {"KPP", &PayerFillText::KPP},
    {"bank_name", &PayerFillText::bank_name},
    // Entries made before these were kept read them as empty.
    {"ks", &PayerFillText::ks},
    {"UIN", &PayerFillText::UIN},
    {"kind", &PayerFillText::kind},
});

template <typename Record, typename List>
QString toJson(const Record &record, const List &members)
{
    QJsonObject object;
    for (const auto &[key, member] : members)
        object.insert(QLatin1String(key), record.*member);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

template <typename Record, typename List>
Record fromJson(const QString &text, const List &members)
{
    Record record;
    const QJsonObject object = QJsonDocument::fromJson(text.toUtf8()).object();
    for (const auto &[key, member] : members)
        record.*member = object.value(QLatin1String(key)).toString();
    return record;
}

const char *const columns = "\"rowid\", \"made\", \"who\", \"way\", \"kind\", \"order_number\", \"order_date\", "
                            "\"case_number\", \"court\", \"recipient\", \"payer_name\", \"payer\", \"amount\", "
                            "\"amount_text\", \"amount_source\", \"claim_price\", \"rules\", \"explanation\", "
                            "\"catalogue_row\", \"file\", \"status\", \"note\"";

QString isoMoment(const QDateTime &moment)
{
    return moment.toUTC().toString(Qt::ISODate);
}

JournalEntry entryOf(const QSqlQuery &q)
{
    JournalEntry e;
    int i = 0;
    e.id = q.value(i++).toLongLong();
    e.made = QDateTime::fromString(q.value(i++).toString(), Qt::ISODate);
    e.made.setTimeZone(QTimeZone::utc());
    e.who = q.value(i++).toString();
    e.way = JournalEntry::wayOf(q.value(i++).toString());
    e.kind = q.value(i++).toInt();
    e.orderNumber = q.value(i++).toString();
    e.orderDate = q.value(i++).toString();
    e.caseNumber = q.value(i++).toString();
    ++i; // the court's name is in the copy of the recipient
    e.recipient = fromJson<RecipientFillText>(q.value(i++).toString(), recipientMembers);
    ++i;
    e.payer = fromJson<PayerFillText>(q.value(i++).toString(), payerMembers);
    e.amount = q.value(i++).toLongLong();
    e.amountText = q.value(i++).toString();
    e.amountSource = JournalEntry::sourceOf(q.value(i++).toString());
    if (!q.isNull(i))
        e.claimPrice = q.value(i).toLongLong();
    ++i;
    e.rules = q.value(i++).toString();
    e.explanation = q.value(i++).toString();
    e.catalogueRow = q.value(i++).toString();
    e.file = q.value(i++).toString();
    e.status = q.value(i++).toString();
    e.note = q.value(i++).toString();
    return e;
}

// A LIKE pattern that finds `text` anywhere, its own wildcards taken literally.
QString containing(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

// The WHERE clause of `filter` and its values, in order.
std::pair<QString, QVariantList> whereOf(const JournalFilter &filter)
{
    QStringList conditions;
    QVariantList values;
    // "made" is UTC; the days of the filter are the user's.
    if (filter.from.isValid()) {
        conditions << QStringLiteral("\"made\" >= ?");
        values << isoMoment(filter.from.startOfDay());
    }
    if (filter.to.isValid()) {
        conditions << QStringLiteral("\"made\" < ?");
        values << isoMoment(filter.to.addDays(1).startOfDay());
    }
    const QString text = filter.text.trimmed();
    if (!text.isEmpty()) {
        QStringList any;
        for (const char *column : {"case_number", "court", "payer_name", "note", "file"}) {
            any << QStringLiteral("casefold(\"%1\") LIKE casefold(?) ESCAPE '\\'").arg(QLatin1String(column));
            values << containing(text);
        }
        conditions << QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    if (!filter.court.trimmed().isEmpty()) {
        conditions << QStringLiteral("casefold(\"court\") LIKE casefold(?) ESCAPE '\\'");
        values << containing(filter.court.trimmed());
    }
    if (!filter.status.isEmpty()) {
        conditions << QStringLiteral("\"status\" = ?");
        values << filter.status;
    }
    return {conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")),
        values};
}

} // namespace

Journal::Journal(StoreConnection &store) : m_store(store) { }

bool Journal::available() const
{
    if (!m_store.isOpen())
        return false;
    m_store.ensureConnected();
    return m_store.schemaVersion() >= JournalVersion;
}

QString Journal::unavailableMessage() const
{
    if (!m_store.isOpen())
        return QStringLiteral("Журнал платежей недоступен: база данных не открыта");
    return QStringLiteral("В базе данных «%1» нет журнала платежей: она создана прежней версией программы. "
                          "Журнал добавляет команда veldora-cli db upgrade --store %1")
        .arg(m_store.isServer() ? m_store.path() : QDir::toNativeSeparators(m_store.path()));
}

void Journal::requireAvailable() const
{
    if (!available())
        throw VeldoraError(unavailableMessage());
}

qint64 Journal::add(JournalEntry e)
{
    requireAvailable();
    if (!e.made.isValid())
        e.made = QDateTime::currentDateTimeUtc();
    if (e.who.isEmpty())
        e.who = JournalEntry::systemUser();
    if (e.status.isEmpty())
        e.status = JournalEntry::statuses().first();
    QSqlQuery q = m_store.query();
    const QString insert = QStringLiteral("INSERT INTO \"journal\" (%1) VALUES (%2)")
                               .arg(QString::fromLatin1(columns).section(QLatin1Char(','), 1).trimmed(),
                                   QStringLiteral("?, ").repeated(20) + QLatin1Char('?'));
    if (!q.prepare(insert))
        throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось записать в журнал платежей"), q.lastError()));
    // A null text would be bound as NULL; the journal's texts are empty, never null.
    const auto text = [](const QString &t) { return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t); };
    for (const QVariant &value : QVariantList{isoMoment(e.made), text(e.who), JournalEntry::wayKey(e.way), e.kind,
             text(e.orderNumber), text(e.orderDate), text(e.caseNumber), text(e.court()),
             toJson(e.recipient, recipientMembers), text(e.payerName()), toJson(e.payer, payerMembers), e.amount,
             text(e.amountText), JournalEntry::sourceKey(e.amountSource),
             e.claimPrice ? QVariant(*e.claimPrice) : QVariant(QMetaType(QMetaType::LongLong)), text(e.rules),
             text(e.explanation), text(e.catalogueRow), text(e.file), text(e.status), text(e.note)})
        q.addBindValue(value);
    if (!q.exec())
        throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось записать в журнал платежей"), q.lastError()));
    const QVariant id = q.lastInsertId();
    if (id.isValid())
        return id.toLongLong();
    // A server gives the new key back only when asked for it: the newest entry of this moment.
    QSqlQuery last = m_store.query();
    if (last.exec(QStringLiteral("SELECT max(\"rowid\") FROM \"journal\"")) && last.next())
        return last.value(0).toLongLong();
    return 0;
}

QList<JournalEntry> Journal::list(const JournalFilter &filter, int limit, int offset) const
{
    requireAvailable();
    const auto [where, values] = whereOf(filter);
    QString sql = QStringLiteral("SELECT %1 FROM \"journal\"%2 ORDER BY \"made\" DESC, \"rowid\" DESC")
                      .arg(QLatin1String(columns), where);
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1 OFFSET %2").arg(limit).arg(std::max(offset, 0));
    QSqlQuery q = m_store.query();
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось прочитать журнал платежей"), q.lastError()));
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (!q.exec())
        throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось прочитать журнал платежей"), q.lastError()));
    QList<JournalEntry> entries;
    while (q.next())
        entries << entryOf(q);
    return entries;
}

int Journal::count(const JournalFilter &filter) const
{
    requireAvailable();
    const auto [where, values] = whereOf(filter);
    QSqlQuery q = m_store.query();
    if (!q.prepare(QStringLiteral("SELECT count(*) FROM \"journal\"") + where))
        throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось прочитать журнал платежей"), q.lastError()));
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (!q.exec() || !q.next())
        throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось прочитать журнал платежей"), q.lastError()));
    return q.value(0).toInt();
}

std::optional<JournalEntry> Journal::entry(qint64 id) const
{
    requireAvailable();
    QSqlQuery q = m_store.query();
    q.prepare(QStringLiteral("SELECT %1 FROM \"journal\" WHERE \"rowid\" = ?").arg(QLatin1String(columns)));
    q.addBindValue(id);
    if (!q.exec())
        throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось прочитать журнал платежей"), q.lastError()));
    if (!q.next())
        return std::nullopt;
    return entryOf(q);
}

namespace {
void changeOne(StoreConnection &store, const QString &sql, const QVariantList &values, const QString &failed)
{
    QSqlQuery q = store.query();
    if (!q.prepare(sql))
        throw VeldoraError(store.failureText(failed, q.lastError()));
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (!q.exec())
        throw VeldoraError(store.failureText(failed, q.lastError()));
    if (q.numRowsAffected() == 0)
        throw VeldoraError(failed + QStringLiteral(": такой записи в журнале нет"));
}
} // namespace

void Journal::setStatus(qint64 id, const QString &status)
{
    requireAvailable();
    if (!JournalEntry::statuses().contains(status))
        throw VeldoraError(QStringLiteral("Неизвестное состояние платежа: «%1»").arg(status));
    changeOne(m_store, QStringLiteral("UPDATE \"journal\" SET \"status\" = ? WHERE \"rowid\" = ?"), {status, id},
        QStringLiteral("Не удалось изменить состояние платежа"));
}

void Journal::setNote(qint64 id, const QString &note)
{
    requireAvailable();
    changeOne(m_store, QStringLiteral("UPDATE \"journal\" SET \"note\" = ? WHERE \"rowid\" = ?"), {note, id},
        QStringLiteral("Не удалось сохранить примечание"));
}

void Journal::remove(qint64 id)
{
    requireAvailable();
    changeOne(m_store, QStringLiteral("DELETE FROM \"journal\" WHERE \"rowid\" = ?"), {id},
        QStringLiteral("Не удалось удалить запись журнала"));
}

QStringList Journal::courts() const
{
    requireAvailable();
    QSqlQuery q = m_store.query();
    if (!q.exec(QStringLiteral("SELECT DISTINCT \"court\" FROM \"journal\" WHERE \"court\" <> '' ORDER BY \"court\"")))
        throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось прочитать журнал платежей"), q.lastError()));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    return names;
}

int recordBatch(Journal &journal, const QList<BatchRowResult> &rows, const QString &outputFolder)
{
    int added = 0;
    for (const BatchRowResult &row : rows) {
        if (!row.made())
            continue;
        JournalEntry entry;
        entry.way = JournalEntry::Way::Batch;
        entry.kind = row.input.documentKind;
        entry.orderNumber = row.input.orderNumber;
        entry.orderDate = row.input.orderDate;
        entry.caseNumber = row.caseNumber;
        entry.recipient = row.input.recipient;
        entry.payer = row.input.payer;
        entry.amount = row.input.amount.value;
        entry.amountText = row.input.amount.text;
        entry.amountSource = JournalEntry::AmountSource::Batch;
        entry.rules = row.rulesVersion;
        entry.explanation = row.explanation;
        entry.file = QDir(outputFolder).filePath(row.file);
        journal.add(entry);
        ++added;
    }
    return added;
}
