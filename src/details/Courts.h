#pragma once

#include "data/CourtTables.h"
#include "details/RecipientDetails.h"
#include "details/TreasuryValues.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class StoreConnection;

// A court as the program offers it: the table's row with the user's own corrections over it.
struct Court {
    CourtTables::CourtRow row;
    CourtTables::CourtRow table; // the row as the table has it, without the corrections
    QStringList corrected;       // the fields the user corrected ("oktmo", "kbk", "address")

    QString key() const { return row.key(); }
    bool isCorrected(const QString &field) const { return corrected.contains(field); }
};

// The courts built into the store and the treasury recipient that takes every court's duty:
// search them, and turn a court into the recipient details of a payment on a given day.
//
//     Courts courts(connection);
//     const RecipientDetails details = courts.recipientFor(QStringLiteral("71AS0068"), day);
//
// Every call reads the store afresh; a failure throws VeldoraError with the user's message.
class Courts
{
public:
    explicit Courts(StoreConnection &store);

    // Whether the store holds the courts (one made by an older program does not).
    bool available() const;
    // What to do about a store without them.
    QString unavailableMessage() const;

    // Every court in the table's order.
    QList<Court> all() const;
    // The courts whose name, code or subject holds every word of `text`, of `kind` when one is
    // given, and of a subject that holds `subject` when it is given; letter case and ё/е do not
    // count.
    QList<Court> search(const QString &text, const QString &kind = {}, const QString &subject = {}) const;
    static bool matches(const Court &court, const QString &text, const QString &kind, const QString &subject);
    // The court with this code (or name, for a court without one); nothing when the table
    // lacks it.
    std::optional<Court> find(const QString &key) const;
    // The treasury values the store holds.
    TreasuryValues treasury() const;

    // The recipient details of a payment to the court `key` on `date`: the treasury values in
    // force that day, the court's КБК and ОКТМО, its name and a purpose naming it;
    // `date_actual` is the day the newest of those values took effect. Throws VeldoraError
    // when the table lacks the court or has no treasury values for the day.
    RecipientDetails recipientFor(const QString &key, const QDate &date) const;
    static RecipientDetails recipientFor(const Court &court, const TreasuryValues &treasury, const QDate &date);
    // "Государственная пошлина по делу, рассматриваемому в Арбитражном суде Тульской
    // области"; a name whose form the program cannot build gets a neutral text with it.
    static QString purposeFor(const QString &courtName);

    // Adds or updates the courts of a file of the table's columns, all in one transaction. A
    // file with any line that cannot be taken imports nothing and throws VeldoraError naming
    // each such line. The user's corrections stay over the imported values.
    CourtTables::Upserted importFile(const QString &path);
    CourtTables::Upserted importData(const QByteArray &data, const QString &shownName);

    // The fields a user may correct, and a correction of one of them (an empty value returns
    // to the table's). Throws VeldoraError for an unknown court or field or an unsound value.
    static const QStringList &correctableFields();
    void correct(const QString &key, const QString &field, const QString &value);

    // The largest file an import reads.
    static constexpr qint64 MaxImportSize = 32 * 1024 * 1024;

private:
    void requireAvailable() const;
    QList<Court> readAll() const;
    TreasuryValues readTreasury() const;

    StoreConnection &m_store;
};
