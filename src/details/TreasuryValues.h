#pragma once

#include "data/CourtTables.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The treasury recipient's details, each value with the days it holds: what a payment on a
// given day must carry, and what a value was replaced by.
class TreasuryValues
{
public:
    struct Value {
        QString value;
        QDate from;
        QDate to;              // invalid: still in force
        bool confirmed = true; // false where the table says the value is not confirmed yet
    };

    explicit TreasuryValues(const QList<CourtTables::TreasuryRow> &rows);
    // The values that come with the program.
    static const TreasuryValues &builtIn();

    // The value of `field` in force on `date`, if any.
    std::optional<Value> on(const QString &field, const QDate &date) const;
    // Every value `field` has had, oldest first.
    QList<Value> history(const QString &field) const;
    bool isEmpty() const { return m_rows.isEmpty(); }

private:
    QList<std::pair<QString, Value>> m_rows;
};
