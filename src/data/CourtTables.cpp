#include "data/CourtTables.h"

#include "platform/VeldoraError.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace CourtTables {

namespace {

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isCapital(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// "71AS0068": the region's two digits, the kind's two letters, four digits.
bool codeShape(const QString &code)
{
    return code.size() == 8 && allDigits(code.left(2)) && isCapital(code.at(2)) && isCapital(code.at(3))
        && allDigits(code.right(4));
}

bool isoDay(const QString &text)
{
    return text.size() == 10 && QDate::fromString(text, Qt::ISODate).isValid();
}

// The lines of a tab-separated file without its byte order mark and line ends; a last empty
// line is no line.
QStringList linesOf(const QByteArray &data)
{
    QString text = QString::fromUtf8(data);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString lineProblem(int line, const QString &what)
{
    return QStringLiteral("строка %1: %2").arg(line).arg(what);
}

// The cells of one line, or nothing (and a problem) when the header or the count is wrong.
bool splitTable(const QStringList &lines, const QStringList &columns, QStringList &problems,
    QList<std::pair<int, QStringList>> &rows)
{
    if (lines.isEmpty()) {
        problems << QStringLiteral("файл пуст: нужна строка заголовка «%1»").arg(columns.join(QLatin1Char(' ')));
        return false;
    }
    const QStringList header = lines.first().split(QLatin1Char('\t'));
    QStringList trimmed;
    for (const QString &cell : header)
        trimmed << cell.trimmed();
    if (trimmed != columns) {
        problems << lineProblem(1,
            QStringLiteral("не тот заголовок; нужны столбцы через табуляцию: %1")
                .arg(columns.join(QStringLiteral(", "))));
        return false;
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const int number = int(i + 1);
        if (lines.at(i).trimmed().isEmpty())
            continue;
        const QStringList cells = lines.at(i).split(QLatin1Char('\t'));
        if (cells.size() != columns.size()) {
            problems << lineProblem(
                number, QStringLiteral("%1 столбцов вместо %2").arg(cells.size()).arg(columns.size()));
            continue;
        }
        QStringList values;
        for (const QString &cell : cells)
            values << cell.trimmed();
        rows.append({number, values});
    }
    return true;
}

QByteArray resource(const QString &name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        throw VeldoraError(QStringLiteral("Нет встроенной таблицы %1").arg(name));
    return file.readAll();
}

void fail(const QSqlQuery &query, const QString &what)
{
    throw VeldoraError(QStringLiteral("%1: %2").arg(what, query.lastError().text()));
}

void exec(QSqlQuery &query, const QString &what)
{
    if (!query.exec())
        fail(query, what);
}

} // namespace

const QStringList &courtColumns()
{
    static const QStringList columns = {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("kind"),
        QStringLiteral("subject"), QStringLiteral("address"), QStringLiteral("oktmo"), QStringLiteral("oktmo_check"),
        QStringLiteral("kbk"), QStringLiteral("sources"), QStringLiteral("note")};
    return columns;
}

const QStringList &treasuryColumns()
{
    static const QStringList columns = {QStringLiteral("field"), QStringLiteral("value"), QStringLiteral("valid_from"),
        QStringLiteral("valid_to"), QStringLiteral("status"), QStringLiteral("source")};
    return columns;
}

const QList<Kind> &kinds()
{
    static const QList<Kind> all = {
        {QStringLiteral("AS"), QStringLiteral("арбитражный суд субъекта"), true},
        {QStringLiteral("AA"), QStringLiteral("арбитражный апелляционный суд"), true},
        {QStringLiteral("AO"), QStringLiteral("арбитражный суд округа"), true},
        {QStringLiteral("AI"), QStringLiteral("Суд по интеллектуальным правам"), true},
        {QStringLiteral("OS"), QStringLiteral("суд субъекта (общей юрисдикции)"), false},
        {QStringLiteral("AJ"), QStringLiteral("апелляционный суд общей юрисдикции"), false},
        {QStringLiteral("KJ"), QStringLiteral("кассационный суд общей юрисдикции"), false},
        {QStringLiteral("OV"), QStringLiteral("окружной (флотский) военный суд"), false},
        {QStringLiteral("AV"), QStringLiteral("Апелляционный военный суд"), false},
        {QStringLiteral("KV"), QStringLiteral("Кассационный военный суд"), false},
        {QStringLiteral("VS"), QStringLiteral("Верховный Суд Российской Федерации"), false},
        {QStringLiteral("RS"), QStringLiteral("районный (городской) суд"), false},
        {QStringLiteral("GV"), QStringLiteral("гарнизонный военный суд"), false},
        {QStringLiteral("MS"), QStringLiteral("мировой судья (судебный участок)"), false},
    };
    return all;
}

const Kind *kind(const QString &code)
{
    const QList<Kind> &all = kinds();
    const auto found = std::find_if(all.cbegin(), all.cend(), [&code](const Kind &k) { return k.code == code; });
    return found == all.cend() ? nullptr : &*found;
}

QString kbkField(const QString &kindCode)
{
    if (kindCode == QLatin1String("VS"))
        return QStringLiteral("kbk_VS");
    const Kind *k = kind(kindCode);
    return k && k->arbitration ? QStringLiteral("kbk_AS") : QStringLiteral("kbk_OS");
}

QString checkName(const QString &check)
{
    if (check == QLatin1String("two"))
        return QStringLiteral("проверен двумя путями");
    if (check == QLatin1String("one"))
        return QStringLiteral("проверен одним путём");
    if (check == QLatin1String("conflict"))
        return QStringLiteral("пути разошлись, взят код города");
    if (check == QLatin1String("none"))
        return QStringLiteral("не найден");
    return QStringLiteral("не проверен");
}

QList<CourtRow> parseCourts(const QByteArray &data, QStringList &problems)
{
    QList<std::pair<int, QStringList>> cells;
    if (!splitTable(linesOf(data), courtColumns(), problems, cells))
        return {};
    static const QStringList checks = {
        QString(), QStringLiteral("two"), QStringLiteral("one"), QStringLiteral("conflict"), QStringLiteral("none")};
    QList<CourtRow> rows;
    QHash<QString, int> seen; // a court's key, folded, and the line it was first seen on
    for (const auto &[line, v] : cells) {
        CourtRow row{v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5), v.at(6), v.at(7), v.at(8), v.at(9)};
        QStringList wrong;
        if (row.name.isEmpty())
            wrong << QStringLiteral("нет наименования суда");
        else if (row.name.size() > 255)
            wrong << QStringLiteral("наименование длиннее 255 знаков");
        if (!kind(row.kind))
            wrong << QStringLiteral("неизвестный вид суда «%1»").arg(row.kind);
        if (!row.code.isEmpty() && !codeShape(row.code))
            wrong << QStringLiteral("код «%1» не вида 71AS0068").arg(row.code);
        else if (!row.code.isEmpty() && kind(row.kind) && row.code.mid(2, 2) != row.kind)
            wrong << QStringLiteral("код «%1» не суда вида %2").arg(row.code, row.kind);
        if (!row.oktmo.isEmpty() && (row.oktmo.size() != 8 || !allDigits(row.oktmo)))
            wrong << QStringLiteral("ОКТМО «%1»: нужно 8 цифр").arg(row.oktmo);
        if (!checks.contains(row.oktmo_check))
            wrong << QStringLiteral("проверка ОКТМО «%1»: нужно two, one, conflict или none").arg(row.oktmo_check);
        if (!row.kbk.isEmpty() && (row.kbk.size() != 20 || !allDigits(row.kbk)))
            wrong << QStringLiteral("КБК «%1»: нужно 20 цифр").arg(row.kbk);
        if (!row.name.isEmpty()) {
            const QString key = row.key().toCaseFolded();
            if (const auto first = seen.constFind(key); first != seen.cend())
                wrong << QStringLiteral("%1 «%2» уже есть в строке %3")
                             .arg(
                                 row.code.isEmpty() ? QStringLiteral("суд без кода") : QStringLiteral("код"), row.key())
                             .arg(*first);
            else
                seen.insert(key, line);
        }
        if (!wrong.isEmpty())
            problems << lineProblem(line, wrong.join(QStringLiteral("; ")));
        else
            rows.append(row);
    }
    return rows;
}

QList<TreasuryRow> parseTreasury(const QByteArray &data, QStringList &problems)
{
    QList<std::pair<int, QStringList>> cells;
    if (!splitTable(linesOf(data), treasuryColumns(), problems, cells))
        return {};
    QList<TreasuryRow> rows;
    for (const auto &[line, v] : cells) {
        TreasuryRow row{v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5)};
        if (row.field.isEmpty() || row.value.isEmpty() || !isoDay(row.valid_from)
            || (!row.valid_to.isEmpty() && (!isoDay(row.valid_to) || row.valid_to < row.valid_from)))
            problems << lineProblem(line, QStringLiteral("нужны поле, значение и даты ГГГГ-ММ-ДД"));
        else
            rows.append(row);
    }
    return rows;
}

const QList<CourtRow> &builtInCourts()
{
    static const QList<CourtRow> rows = [] {
        QStringList problems;
        QList<CourtRow> parsed = parseCourts(resource(QStringLiteral(":/veldora/db/courts.tsv")), problems);
        if (!problems.isEmpty())
            throw VeldoraError(QStringLiteral("Встроенная таблица судов повреждена: %1").arg(problems.first()));
        return parsed;
    }();
    return rows;
}

const QList<TreasuryRow> &builtInTreasury()
{
    static const QList<TreasuryRow> rows = [] {
        QStringList problems;
        QList<TreasuryRow> parsed = parseTreasury(resource(QStringLiteral(":/veldora/db/treasury.tsv")), problems);
        if (!problems.isEmpty())
            throw VeldoraError(
                QStringLiteral("Встроенная таблица реквизитов казначейства повреждена: %1").arg(problems.first()));
        return parsed;
    }();
    return rows;
}

Upserted upsertCourts(QSqlDatabase &db, const QList<CourtRow> &rows)
{
    // The keys the table holds, once, rather than a look-up per row of a long list.
    QHash<QString, QString> present; // folded key -> the key as stored
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT \"code\", \"name\" FROM \"courts\"")))
        fail(query, QStringLiteral("Не удалось прочитать таблицу судов"));
    while (query.next()) {
        CourtRow stored;
        stored.code = query.value(0).toString();
        stored.name = query.value(1).toString();
        present.insert(stored.key().toCaseFolded(), stored.key());
    }

    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO \"courts\" (\"code\", \"name\", \"kind\", \"subject\", \"address\", "
                                  "\"oktmo\", \"oktmo_check\", \"kbk\", \"sources\", \"note\") "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QSqlQuery byCode(db);
    byCode.prepare(QStringLiteral("UPDATE \"courts\" SET \"code\" = ?, \"name\" = ?, \"kind\" = ?, \"subject\" = ?, "
                                  "\"address\" = ?, \"oktmo\" = ?, \"oktmo_check\" = ?, \"kbk\" = ?, \"sources\" = ?, "
                                  "\"note\" = ? WHERE \"code\" = ?"));
    QSqlQuery byName(db);
    byName.prepare(QStringLiteral("UPDATE \"courts\" SET \"code\" = ?, \"name\" = ?, \"kind\" = ?, \"subject\" = ?, "
                                  "\"address\" = ?, \"oktmo\" = ?, \"oktmo_check\" = ?, \"kbk\" = ?, \"sources\" = ?, "
                                  "\"note\" = ? WHERE \"code\" = '' AND \"name\" = ?"));
    Upserted result;
    for (const CourtRow &row : rows) {
        const QString stored = present.value(row.key().toCaseFolded());
        QSqlQuery &q = stored.isEmpty() ? insert : row.code.isEmpty() ? byName : byCode;
        for (const QString *value : {&row.code, &row.name, &row.kind, &row.subject, &row.address, &row.oktmo,
                 &row.oktmo_check, &row.kbk, &row.sources, &row.note})
            q.addBindValue(*value);
        if (!stored.isEmpty())
            q.addBindValue(stored);
        exec(q, QStringLiteral("Не удалось записать суд «%1»").arg(row.name));
        if (stored.isEmpty()) {
            ++result.added;
            present.insert(row.key().toCaseFolded(), row.key());
        } else {
            ++result.updated;
        }
    }
    return result;
}

void replaceTreasury(QSqlDatabase &db, const QList<TreasuryRow> &rows)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("DELETE FROM \"treasury\"")))
        fail(query, QStringLiteral("Не удалось очистить реквизиты казначейства"));
    query.prepare(QStringLiteral("INSERT INTO \"treasury\" (\"field\", \"value\", \"valid_from\", \"valid_to\", "
                                 "\"status\", \"source\") VALUES (?, ?, ?, ?, ?, ?)"));
    for (const TreasuryRow &row : rows) {
        for (const QString *value : {&row.field, &row.value, &row.valid_from, &row.valid_to, &row.status, &row.source})
            query.addBindValue(*value);
        exec(query, QStringLiteral("Не удалось записать реквизиты казначейства"));
    }
}

void fillBuiltIn(QSqlDatabase &db)
{
    replaceTreasury(db, builtInTreasury());
    upsertCourts(db, builtInCourts());
}

} // namespace CourtTables
