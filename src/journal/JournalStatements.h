#pragma once

#include "journal/JournalEntry.h"

#include <QList>
#include <QString>

class RichDocument;

// The statements that follow a paid duty, filled from a journal entry: the application for a
// refund of the duty (vozvrat.rtf) and for its offset (zachet.rtf), templates beside the
// program like the payment documents.
namespace JournalStatements {

enum class Kind {
    Refund, // «Заявление о возврате госпошлины»
    Offset, // «Заявление о зачете госпошлины»
};

// A ground of ст. 333.40 and the share of the paid duty it gives back.
struct Ground {
    QString text;  // for the statement, with its article
    int percent;   // of the duty paid
    bool partOnly; // the amount asked for is typed (an overpayment), not a share
};
const QList<Ground> &refundGrounds();
const QList<Ground> &offsetGrounds();

// What the statement asks for besides the entry.
struct Request {
    Kind kind = Kind::Refund;
    int ground = 0;      // index into refundGrounds() or offsetGrounds()
    Currency amount = 0; // the amount asked for when the ground is partOnly
    QString to;          // whom the application goes to
    QString target;      // the offset's target ("за подачу искового заявления ...")
};

// The amount the statement asks for: the ground's share of the duty paid, rounded to kopecks,
// or the typed amount for an overpayment (never more than was paid).
Currency amountAsked(const JournalEntry &entry, const Request &request);

// "vozvrat.rtf" or "zachet.rtf".
QString templateFileName(Kind kind);
// Loads the template from `programFolder` into `document` and fills it. Throws VeldoraError
// naming the template when it cannot be read.
void fill(RichDocument &document, const QString &programFolder, const JournalEntry &entry, const Request &request);

} // namespace JournalStatements
