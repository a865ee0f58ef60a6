#pragma once

#include "document/FillInput.h"
#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// One document that left the program, as the journal keeps it: when and by whom, which way,
// the document's kind and numbers, the case it belongs to, the details it carried (as they
// were then), the amount and where it came from, and the file written. Only the status and
// the note change later.
struct JournalEntry {
    enum class Way {
        Print, // printed on paper
        Pdf,   // saved as PDF
        Bank,  // exported to the bank's client program
        Batch, // made in a batch of claims
    };
    // Where the amount came from.
    enum class AmountSource {
        None,        // no amount
        Typed,       // typed by hand
        Calculation, // the calculation window's duty
        Catalogue,   // a rate of the catalogue
        Batch,       // computed for a row of a batch
    };

    qint64 id = 0;  // the store's; 0 before the entry is added
    QDateTime made; // UTC
    QString who;
    Way way = Way::Print;
    int kind = ReceiptKind;
    QString orderNumber;
    QString orderDate;
    QString caseNumber;
    RecipientFillText recipient;
    PayerFillText payer;
    Currency amount = 0;
    QString amountText;
    AmountSource amountSource = AmountSource::None;
    std::optional<Currency> claimPrice; // the price the duty was computed from, when known
    QString rules;                      // the rules version of a calculation
    QString explanation;                // the calculation's explanation, with its citations
    QString catalogueRow;               // the catalogue's rate, by its name
    QString file;                       // the file written; empty for paper
    QString status;                     // one of statuses()
    QString note;

    QString court() const { return recipient.name_court; }
    QString payerName() const { return payer.FIOplt; }

    // The statuses an entry goes through, in order; the first is a new entry's.
    static const QStringList &statuses();
    // For people: "печать", "PDF", "банк", "пакет"; "набрана вручную", "расчет", ...
    static QString wayName(Way way);
    static QString sourceName(AmountSource source);
    static QString kindName(int kind);
    // The store's words for them, and back (an unknown word gives the first value).
    static QString wayKey(Way way);
    static Way wayOf(const QString &key);
    static QString sourceKey(AmountSource source);
    static AmountSource sourceOf(const QString &key);

    // The user's name on this system (USERNAME, USER, LOGNAME, else "?").
    static QString systemUser();
};
