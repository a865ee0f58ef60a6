#include "details/Courts.h"

#include "data/StoreConnection.h"
#include "platform/Clock.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// Versions from this one on hold the courts.
constexpr int CourtsVersion = 2;

QString folded(const QString &text)
{
    QString result = text.toCaseFolded();
    result.replace(QChar(u'ё'), QChar(u'е'));
    return result;
}

QStringList words(const QString &text)
{
    return folded(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// One word before "суд" of a court's name in the prepositional case, or nothing when the word
// is not one the names use (an adjective or ordinal numeral in the masculine).
std::optional<QString> prepositional(const QString &word)
{
    static const QStringList unchanged = {
        QStringLiteral("Двадцать"), QStringLiteral("двадцать"), QStringLiteral("Тридцать"), QStringLiteral("тридцать")};
    if (unchanged.contains(word))
        return word;
    if (word.size() > 2 && word.endsWith(u"-й") && allDigits(word.chopped(2)))
        return word.chopped(1) + QChar(u'м'); // "2-й" -> "2-м"
    if (word == u"Третий" || word == u"третий")
        return word.chopped(2) + QStringLiteral("ьем");
    if (word.size() < 4)
        return std::nullopt;
    const QStringView ending = QStringView(word).right(2);
    const QString stem = word.chopped(2);
    if (ending == u"ый" || ending == u"ой")
        return stem + QStringLiteral("ом");
    if (ending == u"ий") {
        const QChar last = stem.back();
        const bool hard = last == u'к' || last == u'г' || last == u'х';
        return stem + (hard ? QStringLiteral("ом") : QStringLiteral("ем"));
    }
    return std::nullopt;
}

} // namespace

Courts::Courts(StoreConnection &store) : m_store(store) { }

bool Courts::available() const
{
    if (!m_store.isOpen())
        return false;
    m_store.ensureConnected();
    return m_store.reading([this] { return m_store.schemaVersion() >= CourtsVersion; });
}

QString Courts::unavailableMessage() const
{
    if (!m_store.isOpen())
        return QStringLiteral("Справочник судов недоступен: база данных не открыта");
    return QStringLiteral("В базе данных «%1» нет справочника судов: она создана прежней версией программы. "
                          "Справочник добавляет команда veldora-cli db upgrade --store %1")
        .arg(m_store.isServer() ? m_store.path() : QDir::toNativeSeparators(m_store.path()));
}

void Courts::requireAvailable() const
{
    if (!available())
        throw VeldoraError(unavailableMessage());
}

QList<Court> Courts::all() const
{
    requireAvailable();
    return m_store.reading([this] { return readAll(); });
}

QList<Court> Courts::readAll() const
{
    QSqlQuery query = m_store.query();
    QHash<QString, QList<std::pair<QString, QString>>> corrections;
    if (!query.exec(QStringLiteral("SELECT \"court\", \"field\", \"value\" FROM \"court_corrections\"")))
        throw VeldoraError(
            m_store.failureText(QStringLiteral("Не удалось прочитать исправления судов"), query.lastError()));
    while (query.next())
        corrections[query.value(0).toString()].append({query.value(1).toString(), query.value(2).toString()});

    if (!query.exec(QStringLiteral("SELECT \"code\", \"name\", \"kind\", \"subject\", \"address\", \"oktmo\", "
                                   "\"oktmo_check\", \"kbk\", \"sources\", \"note\" FROM \"courts\" ORDER BY rowid")))
        throw VeldoraError(
            m_store.failureText(QStringLiteral("Не удалось прочитать справочник судов"), query.lastError()));
    QList<Court> courts;
    while (query.next()) {
        Court court;
        QString *fields[] = {&court.row.code, &court.row.name, &court.row.kind, &court.row.subject, &court.row.address,
            &court.row.oktmo, &court.row.oktmo_check, &court.row.kbk, &court.row.sources, &court.row.note};
        for (int i = 0; i < 10; ++i)
            *fields[i] = query.value(i).toString();
        court.table = court.row;
        for (const auto &[field, value] : corrections.value(court.key())) {
            QString *target = field == QLatin1String("oktmo") ? &court.row.oktmo
                : field == QLatin1String("kbk")               ? &court.row.kbk
                : field == QLatin1String("address")           ? &court.row.address
                                                              : nullptr;
            if (target) {
                *target = value;
                court.corrected << field;
            }
        }
        courts.append(court);
    }
    return courts;
}

bool Courts::matches(const Court &court, const QString &text, const QString &kind, const QString &subject)
{
    if (!kind.isEmpty() && court.row.kind != kind)
        return false;
    if (!subject.trimmed().isEmpty() && !folded(court.row.subject).contains(folded(subject.trimmed())))
        return false;
    const QString haystack =
        folded(court.row.name + QLatin1Char(' ') + court.row.code + QLatin1Char(' ') + court.row.subject);
    const QStringList wanted = words(text);
    return std::all_of(wanted.cbegin(), wanted.cend(), [&haystack](const QString &w) { return haystack.contains(w); });
}

QList<Court> Courts::search(const QString &text, const QString &kind, const QString &subject) const
{
    QList<Court> found;
    for (const Court &court : all()) {
        if (matches(court, text, kind, subject))
            found.append(court);
    }
    return found;
}

std::optional<Court> Courts::find(const QString &key) const
{
    const QString wanted = folded(key.trimmed());
    for (const Court &court : all()) {
        if (folded(court.key()) == wanted)
            return court;
    }
    return std::nullopt;
}

TreasuryValues Courts::treasury() const
{
    requireAvailable();
    return m_store.reading([this] { return readTreasury(); });
}

TreasuryValues Courts::readTreasury() const
{
    QSqlQuery query = m_store.query();
    if (!query.exec(QStringLiteral("SELECT \"field\", \"value\", \"valid_from\", \"valid_to\", \"status\", \"source\" "
                                   "FROM \"treasury\" ORDER BY rowid")))
        throw VeldoraError(
            m_store.failureText(QStringLiteral("Не удалось прочитать реквизиты казначейства"), query.lastError()));
    QList<CourtTables::TreasuryRow> rows;
    while (query.next()) {
        rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toString(), query.value(5).toString()});
    }
    return TreasuryValues(rows);
}

RecipientDetails Courts::recipientFor(const QString &key, const QDate &date) const
{
    const std::optional<Court> court = find(key);
    if (!court)
        throw VeldoraError(QStringLiteral("В справочнике судов нет суда «%1». Районные суды и мировых судей "
                                          "добавляет veldora-cli courts import ФАЙЛ.tsv")
                               .arg(key));
    return recipientFor(*court, treasury(), date);
}

RecipientDetails Courts::recipientFor(const Court &court, const TreasuryValues &treasury, const QDate &date)
{
    if (!date.isValid())
        throw VeldoraError(QStringLiteral("Не задана дата платежа"));
    QDate newest;
    QStringList missing;
    const auto value = [&](const QString &field) {
        const std::optional<TreasuryValues::Value> v = treasury.on(field, date);
        if (!v) {
            missing << field;
            return DetailsValue::text(QString());
        }
        newest = std::max(newest, v->from);
        return DetailsValue::text(v->value);
    };
    RecipientDetails details = RecipientDetails::cleared(date);
    details.type = DetailsValue::text(QStringLiteral("Госпошлина в суд"));
    details.name_court = DetailsValue::text(court.row.name);
    details.dest = value(QStringLiteral("recipient"));
    details.destINN = value(QStringLiteral("recipient_inn"));
    details.destKPP = value(QStringLiteral("recipient_kpp"));
    details.numer = value(QStringLiteral("treasury_account"));
    details.ks = value(QStringLiteral("single_treasury_account"));
    details.bik = value(QStringLiteral("bik"));
    details.bank_name = value(QStringLiteral("bank_name"));
    // The court's own КБК (the user's correction or the table's), else its kind's.
    details.kbk =
        court.row.kbk.isEmpty() ? value(CourtTables::kbkField(court.row.kind)) : DetailsValue::text(court.row.kbk);
    details.OKATO = DetailsValue::text(court.row.oktmo);
    details.purpose = DetailsValue::text(purposeFor(court.row.name));
    details.autor = DetailsValue::text(QStringLiteral("Велдора"));
    if (!missing.isEmpty()) {
        QDate first;
        for (const QString &field : missing) {
            const QList<TreasuryValues::Value> history = treasury.history(field);
            if (!history.isEmpty() && (!first.isValid() || history.first().from < first))
                first = history.first().from;
        }
        throw VeldoraError(
            QStringLiteral("На %1 в программе нет реквизитов казначейства для уплаты госпошлины%2")
                .arg(date.toString(QStringLiteral("dd.MM.yyyy")),
                    first.isValid()
                        ? QStringLiteral(" (они известны с %1)").arg(first.toString(QStringLiteral("dd.MM.yyyy")))
                        : QString()));
    }
    details.date_actual = DetailsValue::date(newest);
    return details;
}

QString Courts::purposeFor(const QString &courtName)
{
    const QString name = courtName.simplified();
    const QStringList parts = name.split(QLatin1Char(' '));
    const qsizetype court = parts.indexOf(QStringLiteral("суд")) >= 0 ? parts.indexOf(QStringLiteral("суд"))
                                                                      : parts.indexOf(QStringLiteral("Суд"));
    QStringList inflected;
    bool sound = court >= 0;
    for (qsizetype i = 0; sound && i < court; ++i) {
        const std::optional<QString> word = prepositional(parts.at(i));
        sound = word.has_value();
        if (sound)
            inflected << *word;
    }
    if (!sound)
        return QStringLiteral("Государственная пошлина по делу; суд: %1").arg(name);
    inflected << parts.at(court) + QChar(u'е');
    inflected << parts.mid(court + 1);
    return QStringLiteral("Государственная пошлина по делу, рассматриваемому в ") + inflected.join(QLatin1Char(' '));
}

CourtTables::Upserted Courts::importFile(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw VeldoraError(QStringLiteral("Не удалось открыть файл «%1»").arg(shown));
    if (file.size() > MaxImportSize)
        throw VeldoraError(QStringLiteral("Файл «%1» больше %2 МБ: это не таблица судов")
                               .arg(shown)
                               .arg(MaxImportSize / (1024 * 1024)));
    return importData(file.readAll(), shown);
}

CourtTables::Upserted Courts::importData(const QByteArray &data, const QString &shownName)
{
    requireAvailable();
    QStringList problems;
    const QList<CourtTables::CourtRow> rows = CourtTables::parseCourts(data, problems);
    if (!problems.isEmpty())
        throw VeldoraError(QStringLiteral("Файл «%1» не загружен, в нём ошибки:\n%2")
                               .arg(shownName, problems.join(QLatin1Char('\n'))));
    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось начать запись"), db.lastError()));
    try {
        const CourtTables::Upserted result = CourtTables::upsertCourts(db, rows);
        if (!db.commit())
            throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось завершить запись"), db.lastError()));
        return result;
    } catch (...) {
        db.rollback();
        throw;
    }
}

const QStringList &Courts::correctableFields()
{
    static const QStringList fields = {QStringLiteral("oktmo"), QStringLiteral("kbk"), QStringLiteral("address")};
    return fields;
}

void Courts::correct(const QString &key, const QString &field, const QString &value)
{
    if (!correctableFields().contains(field))
        throw VeldoraError(QStringLiteral("Поле «%1» суда не исправляется; можно: %2")
                               .arg(field, correctableFields().join(QStringLiteral(", "))));
    const QString v = value.trimmed();
    if (field == QLatin1String("oktmo") && !v.isEmpty() && (v.size() != 8 || !allDigits(v)))
        throw VeldoraError(QStringLiteral("ОКТМО «%1»: нужно 8 цифр").arg(v));
    if (field == QLatin1String("kbk") && !v.isEmpty() && (v.size() != 20 || !allDigits(v)))
        throw VeldoraError(QStringLiteral("КБК «%1»: нужно 20 цифр").arg(v));
    const std::optional<Court> court = find(key);
    if (!court)
        throw VeldoraError(QStringLiteral("В справочнике судов нет суда «%1»").arg(key));

    QSqlDatabase db = m_store.database();
    if (!db.transaction())
        throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось начать запись"), db.lastError()));
    try {
        QSqlQuery query = m_store.query();
        query.prepare(QStringLiteral("DELETE FROM \"court_corrections\" WHERE \"court\" = ? AND \"field\" = ?"));
        query.addBindValue(court->key());
        query.addBindValue(field);
        if (!query.exec())
            throw VeldoraError(
                m_store.failureText(QStringLiteral("Не удалось записать исправление"), query.lastError()));
        if (!v.isEmpty()) {
            query.prepare(QStringLiteral("INSERT INTO \"court_corrections\" (\"court\", \"field\", \"value\", "
                                         "\"changed\") VALUES (?, ?, ?, ?)"));
            query.addBindValue(court->key());
            query.addBindValue(field);
            query.addBindValue(v);
            query.addBindValue(Clock::instance().today().toString(Qt::ISODate));
            if (!query.exec())
                throw VeldoraError(
                    m_store.failureText(QStringLiteral("Не удалось записать исправление"), query.lastError()));
        }
        if (!db.commit())
            throw VeldoraError(m_store.failureText(QStringLiteral("Не удалось завершить запись"), db.lastError()));
    } catch (...) {
        db.rollback();
        throw;
    }
}
