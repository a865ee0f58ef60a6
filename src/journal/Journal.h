#pragma once

#include "journal/JournalEntry.h"

#include <QDate>
#include <QList>
#include <QString>

class StoreConnection;
struct BatchRowResult;

// What the journal window and `veldora-cli journal list` ask for: every condition that is
// set must hold. Text is looked for in the case number, the court, the payer, the note and
// the file, letter case not counting.
struct JournalFilter {
    QDate from; // the day of `made`, local time; invalid: no bound
    QDate to;
    QString text;
    QString court;  // part of the court's name
    QString status; // one of JournalEntry::statuses(); empty: any
};

// The journal of the documents that left the program, in the store (on a server store every
// seat writes into the one journal). Every call goes to the store; a failure throws
// VeldoraError with the user's message.
class Journal
{
public:
    explicit Journal(StoreConnection &store);

    // Whether the store has the journal (one made by an older program does not).
    bool available() const;
    QString unavailableMessage() const;

    // Adds `entry` (its id and, when unset, its moment, user and status are given here) and
    // returns its id.
    qint64 add(JournalEntry entry);
    // The entries that pass `filter`, newest first, `limit` at most from `offset` (limit 0: all).
    QList<JournalEntry> list(const JournalFilter &filter = {}, int limit = 0, int offset = 0) const;
    int count(const JournalFilter &filter = {}) const;
    std::optional<JournalEntry> entry(qint64 id) const;
    // The only changes an entry takes. An unknown status or id throws.
    void setStatus(qint64 id, const QString &status);
    void setNote(qint64 id, const QString &note);
    void remove(qint64 id);

    // The courts the journal names, for the filter's list.
    QStringList courts() const;

private:
    void requireAvailable() const;
    StoreConnection &m_store;
};

// The journal's entries of a batch: one for each row whose document was made, in
// `outputFolder` (or the combined PDF). Returns how many were added.
int recordBatch(Journal &journal, const QList<BatchRowResult> &rows, const QString &outputFolder);
