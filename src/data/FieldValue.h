#pragma once

#include "platform/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// What a column holds, as the schema declares it. Money columns keep exact
// ten-thousandths, date-time columns ISO 8601 text.
enum class ColumnKind {
    Text,
    Integer,
    Decimal,
    DateTime
};

// Conversions between what a store column holds and what a data set's field reads and
// takes. A null column is an invalid QVariant on both sides. Money columns hold Currency as
// an integer (older files may hold a floating value or text); date-time columns hold local
// time as ISO 8601 text. Text a user wrote is read with the default locale. Failures throw
// VeldoraError with a message for the user.
namespace FieldValue {

// The value a field reads: a date-time column as QDateTime, money as a double, whole
// numbers as qint64, text as it is.
QVariant toField(ColumnKind kind, const QVariant &stored);
// The value to store for what was written to a field: text, numbers, dates, day numbers.
// Empty text in a column that holds no text stores null.
QVariant toStored(ColumnKind kind, const QVariant &value);
// The value as a grid shows it: money without trailing zeros, dates in the locale's short
// form with a four-digit year, the time only when it is not midnight.
QString toText(ColumnKind kind, const QVariant &stored);

// The stored value read as the data set's typed readers read it; null reads as 0 or as an
// invalid date-time.
Currency toCurrency(ColumnKind kind, const QVariant &stored); // exact for money columns
double toFloat(ColumnKind kind, const QVariant &stored);      // a date-time: its day number
qint64 toInteger(ColumnKind kind, const QVariant &stored);    // money rounds to whole units
QDateTime toDateTime(ColumnKind kind, const QVariant &stored);

// Money text through the money unit: "1 234,5" or "1234.5" to ten-thousandths; none when the
// text is no amount or does not fit Currency.
std::optional<Currency> parseMoney(const QString &text);
// As parseMoney, but throws when the text is no amount.
Currency parseAmount(const QString &text);
// An amount as the user reads it: the user's decimal separator, no group separators, no
// trailing zeros.
QString formatAmount(Currency amount);

// A date and time in the locale's short date form (with or without a time) or ISO 8601.
QDateTime parseDateTime(const QString &text);
// Day numbers from 30 December 1899, the fraction being the time of day.
double dayNumber(const QDateTime &moment);
QDateTime fromDayNumber(double day);

// A non-null empty text, so that it binds as '' rather than as null.
QString nonNull(const QString &text);
bool isIntegral(const QVariant &value);

} // namespace FieldValue
