#include "details/TreasuryValues.h"

#include <algorithm>

TreasuryValues::TreasuryValues(const QList<CourtTables::TreasuryRow> &rows)
{
    for (const CourtTables::TreasuryRow &row : rows) {
        Value value{row.value, QDate::fromString(row.valid_from, Qt::ISODate),
            QDate::fromString(row.valid_to, Qt::ISODate), !row.status.startsWith(QLatin1String("UNCONFIRMED"))};
        if (value.from.isValid())
            m_rows.append({row.field, value});
    }
    std::stable_sort(
        m_rows.begin(), m_rows.end(), [](const auto &a, const auto &b) { return a.second.from < b.second.from; });
}

const TreasuryValues &TreasuryValues::builtIn()
{
    static const TreasuryValues values(CourtTables::builtInTreasury());
    return values;
}

std::optional<TreasuryValues::Value> TreasuryValues::on(const QString &field, const QDate &date) const
{
    // The newest value that began by the day and had not ended before it.
    std::optional<Value> found;
    for (const auto &[name, value] : m_rows) {
        if (name == field && value.from <= date && (!value.to.isValid() || date <= value.to))
            found = value;
    }
    return found;
}

QList<TreasuryValues::Value> TreasuryValues::history(const QString &field) const
{
    QList<Value> values;
    for (const auto &[name, value] : m_rows) {
        if (name == field)
            values.append(value);
    }
    return values;
}
