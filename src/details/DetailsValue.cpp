#include "details/DetailsValue.h"

#include <QDebug>
#include <QLocale>

#include <cmath>

namespace {
// Beyond this many days from DayZero a number is no calendar date we can show (QDate goes
// much further, but a date field never holds such a thing except by corruption).
constexpr double MaxDays = 3.0e6;

QString localeShortFormat()
{
    return QLocale().dateFormat(QLocale::ShortFormat);
}

// Every run of "y" in `format` replaced by what `year` makes of its length. Done by hand: the
// date form is worked out while the windows are made at start-up.
template <typename Year>
QString withYears(const QString &format, Year year)
{
    QString result;
    result.reserve(format.size() + 2);
    for (qsizetype i = 0; i < format.size();) {
        if (format.at(i) != QLatin1Char('y')) {
            result += format.at(i++);
            continue;
        }
        qsizetype end = i;
        while (end < format.size() && format.at(end) == QLatin1Char('y'))
            ++end;
        result += year(end - i);
        i = end;
    }
    return result;
}

// Replaces a lone "yy" year by "yyyy"; a format that already has four-digit years stays.
QString withFourDigitYear(const QString &format)
{
    return withYears(format,
        [](qsizetype length) { return length == 2 ? QStringLiteral("yyyy") : QString(length, QLatin1Char('y')); });
}

// The same form with every year in two digits.
QString withTwoDigitYear(const QString &format)
{
    return withYears(format, [](qsizetype) { return QStringLiteral("yy"); });
}
} // namespace

DetailsValue DetailsValue::text(const QString &text)
{
    DetailsValue value;
    value.m_kind = Kind::Text;
    value.m_text = text;
    return value;
}

DetailsValue DetailsValue::date(double dayNumber)
{
    DetailsValue value;
    value.m_kind = Kind::Date;
    value.m_day = dayNumber;
    return value;
}

DetailsValue DetailsValue::date(const QDate &date)
{
    if (!date.isValid())
        return {};
    return DetailsValue::date(static_cast<double>(dayZero().daysTo(date)));
}

DetailsValue DetailsValue::dateTime(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const double days = static_cast<double>(dayZero().daysTo(moment.date()));
    const double fraction = moment.time().msecsSinceStartOfDay() / 86400000.0;
    return DetailsValue::date(days + fraction);
}

QString DetailsValue::toText() const
{
    switch (m_kind) {
    case Kind::Text:
        return m_text;
    case Kind::Date:
        return formatDate(m_day);
    case Kind::NoValue:
        break;
    }
    return {};
}

QDate DetailsValue::toDate() const
{
    if (m_kind != Kind::Date || !std::isfinite(m_day) || std::fabs(m_day) > MaxDays)
        return {};
    // The whole days count; a negative number's fraction is a time of the same day.
    return dayZero().addDays(static_cast<qint64>(std::trunc(m_day)));
}

bool DetailsValue::operator==(const DetailsValue &other) const
{
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Text:
        return m_text == other.m_text;
    case Kind::Date:
        return m_day == other.m_day;
    case Kind::NoValue:
        break;
    }
    return true;
}

QString DetailsValue::dateFormat()
{
    return withFourDigitYear(localeShortFormat());
}

QString DetailsValue::formatDate(double dayNumber)
{
    const QDate date = DetailsValue::date(dayNumber).toDate();
    if (!date.isValid())
        return {};
    return QLocale().toString(date, dateFormat());
}

std::optional<QDate> DetailsValue::parseDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QLocale locale;
    const QDate full = locale.toDate(trimmed, dateFormat());
    if (full.isValid())
        return full;
    QDate shortYear = locale.toDate(trimmed, withTwoDigitYear(localeShortFormat()));
    if (shortYear.isValid()) {
        // Qt reads "yy" as 19yy; put two-digit years in the window 1930..2029 instead, the
        // usual one of the system's regional settings.
        if (shortYear.year() < 1930)
            shortYear = shortYear.addYears(100);
        return shortYear;
    }
    // A file written on a machine with other regional settings: the Russian form, then ISO.
    const QDate russian = QDate::fromString(trimmed, QStringLiteral("d.M.yyyy"));
    if (russian.isValid())
        return russian;
    const QDate iso = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (iso.isValid())
        return iso;
    return std::nullopt;
}

QDebug operator<<(QDebug debug, const DetailsValue &value)
{
    QDebugStateSaver saver(debug);
    switch (value.kind()) {
    case DetailsValue::Kind::NoValue:
        debug.nospace() << "NoValue";
        break;
    case DetailsValue::Kind::Text:
        debug.nospace() << "Text(" << value.toText() << ')';
        break;
    case DetailsValue::Kind::Date:
        debug.nospace() << "Date(" << value.dayNumber() << ')';
        break;
    }
    return debug;
}
