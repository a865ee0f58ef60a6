#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// The value of one field of the payment details: a text, a date, or no value at all.
// No value is not the empty text: it is what a null directory column or a cleared date
// holds, and it turns into the empty text wherever a field becomes text.
//
// Dates are day numbers counted from DayZero, 30 December 1899 (day 0). The fraction of a
// day (a time of day) is carried along untouched; nothing shows or uses it.
class DetailsValue
{
public:
    enum class Kind {
        NoValue,
        Text,
        Date
    };

    // No value.
    DetailsValue() = default;

    static DetailsValue noValue() { return {}; }
    static DetailsValue text(const QString &text);
    static DetailsValue date(double dayNumber);
    // The day number of `date` (no fraction); no value when the date is invalid.
    static DetailsValue date(const QDate &date);
    // The day number of `moment` with its time of day as the fraction.
    static DetailsValue dateTime(const QDateTime &moment);

    Kind kind() const { return m_kind; }
    bool isNoValue() const { return m_kind == Kind::NoValue; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isDate() const { return m_kind == Kind::Date; }

    // The field as text: a text as it stands, a date in the user's short date form (see
    // formatDate), no value as the empty text.
    QString toText() const;
    // The day number of a date; 0 (DayZero) for anything else.
    double dayNumber() const { return m_kind == Kind::Date ? m_day : 0.0; }
    // The calendar date of a date (its fraction dropped); invalid for anything else or
    // for a day number outside the calendar.
    QDate toDate() const;

    bool operator==(const DetailsValue &other) const;

    // 30 December 1899, day 0.
    static QDate dayZero() { return QDate(1899, 12, 30); }

    // The date of a day number in the user's short date form (QLocale()), with the year
    // always in four digits so that the text reads back as the same date under any
    // locale. Empty for a day number outside the calendar.
    static QString formatDate(double dayNumber);
    // Reads a date in the user's short date form, with a two- or four-digit year. A
    // two-digit year falls in 1930..2029. A text the user's form does not read is tried as
    // "dd.MM.yyyy" and then as ISO "yyyy-MM-dd", so that files written under other regional
    // settings read too. Nothing for an empty or unreadable text.
    static std::optional<QDate> parseDate(const QString &text);
    // The short date form that formatDate writes: the locale's own with "yyyy" for "yy".
    static QString dateFormat();

private:
    Kind m_kind = Kind::NoValue;
    QString m_text;
    double m_day = 0.0;
};

QDebug operator<<(QDebug debug, const DetailsValue &value);
