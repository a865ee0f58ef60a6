#pragma once

#include "document/BankFields.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Payment orders as a file the bank's client program imports: the exchange text that begins
// with "1CClientBankExchange", format version 1.03, Windows-1251, one "key=value" a line, lines
// ended by CR LF. The orders' values are the fields the printed order shows
// (BankFields::paymentOrderFields), written unchanged but for line breaks inside a value, which
// would end the line early and are written as blanks.
namespace BankExchange {

// What keeps an order out of the file: no number, a date that is no ДД.ММ.ГГГГ, no amount, no
// payer or no payer's account, no recipient. Messages for the user, empty when it may go.
QStringList orderProblems(const BankFields::PaymentOrderFields &order);

// The file's lines without their ends: the header (created at `created`, the period from the
// first to the last order's date, one "РасчСчет" for each payer's account), one document section
// per order, "КонецФайла".
QStringList lines(const QList<BankFields::PaymentOrderFields> &orders, const QDateTime &created);

// The file's bytes. Throws VeldoraError when an order has a problem (orderProblems) or a value
// holds a character Windows-1251 has no byte for, naming the order and the field.
QByteArray fileBytes(const QList<BankFields::PaymentOrderFields> &orders, const QDateTime &created);

// Writes the file at `path` whole or not at all (SafeFile): an existing file is replaced only
// by a complete new one. Throws VeldoraError as fileBytes() does or when the file cannot be
// written; nothing is written then.
void write(const QString &path, const QList<BankFields::PaymentOrderFields> &orders, const QDateTime &created);

// The file name proposed for one order: "Платежное поручение № 12 от 04.01.2027.txt".
QString proposedFileName(const BankFields::PaymentOrderFields &order);

} // namespace BankExchange
