#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QSqlDatabase;

// The courts table and the treasury recipient's dated details as files (tab-separated UTF-8
// text with a header line, the form the program ships them in and imports them from) and as
// the store's tables "courts" and "treasury".
namespace CourtTables {

// One court, its fields in the order of the file's columns.
struct CourtRow {
    QString code;    // "71AS0068"; empty for a court whose code is not known
    QString name;    // full name
    QString kind;    // two capitals, see kinds()
    QString subject; // subject of the Federation
    QString address;
    QString oktmo;       // 8 digits, or empty
    QString oktmo_check; // two, one, conflict, none (or empty: not said)
    QString kbk;         // 20 digits, or empty: the kind's КБК
    QString sources;
    QString note;

    // How the court is known: its code, or its name while it has none.
    QString key() const { return code.isEmpty() ? name : code; }
    bool operator==(const CourtRow &other) const = default;
};

// One dated value of the treasury recipient.
struct TreasuryRow {
    QString field; // recipient, recipient_inn, recipient_kpp, ..., kbk_AS
    QString value;
    QString valid_from; // YYYY-MM-DD
    QString valid_to;   // YYYY-MM-DD, or empty: in force
    QString status;
    QString source;
};

// The columns of a courts file, as its header names them.
const QStringList &courtColumns();
const QStringList &treasuryColumns();

// The kinds of court by the two letters of their codes, with a name for people.
struct Kind {
    QString code;
    QString name;
    bool arbitration; // its duty goes to the arbitration courts' КБК
};
const QList<Kind> &kinds();
const Kind *kind(const QString &code);
// The treasury field that holds the КБК of a kind: "kbk_AS", "kbk_OS" or "kbk_VS".
QString kbkField(const QString &kind);
// A check of an ОКТМО as people read it ("две независимые проверки совпали", ...).
QString checkName(const QString &check);

// Reads a courts file. Every line that cannot be taken goes into `problems` as a sentence
// naming its line; the rows are meaningful only when there are none.
QList<CourtRow> parseCourts(const QByteArray &data, QStringList &problems);
QList<TreasuryRow> parseTreasury(const QByteArray &data, QStringList &problems);

// The tables that come with the program; a damaged resource throws VeldoraError.
const QList<CourtRow> &builtInCourts();
const QList<TreasuryRow> &builtInTreasury();

// The store's side, inside whatever transaction the caller holds; names and values are the
// same on both engines. Throws VeldoraError with the engine's message on failure.
struct Upserted {
    int added = 0;
    int updated = 0;
};
// Adds every row whose court the table does not know and replaces the rest (the user's
// corrections, in a table of their own, stay).
Upserted upsertCourts(QSqlDatabase &db, const QList<CourtRow> &rows);
// Replaces the treasury values with `rows`.
void replaceTreasury(QSqlDatabase &db, const QList<TreasuryRow> &rows);
// The built-in tables into a store that has just got the tables (a schema step's rows).
void fillBuiltIn(QSqlDatabase &db);

} // namespace CourtTables
