#include "data/FieldValue.h"

#include "platform/Money.h"
#include "platform/VeldoraError.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace FieldValue {

namespace {

const QDate dayZero(1899, 12, 30);

bool isFloating(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// The locale's short date form with a four-digit year.
QString dateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

QString storedDateTime(const QDateTime &moment)
{
    if (!moment.isValid())
        throw VeldoraError(QStringLiteral("Неверная дата"));
    const QDateTime local = QDateTime(moment.date(), moment.time());
    return local.toString(
        local.time().msec() ? QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz") : QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Whole units of money to ten-thousandths.
Currency wholeUnits(const QVariant &value)
{
    Currency scaled = 0;
    if (qMulOverflow(value.toLongLong(), CurrencyScale, &scaled))
        throw VeldoraError(QStringLiteral("Сумма %1 вне допустимого диапазона").arg(value.toString()));
    return scaled;
}

qint64 integerToStore(const QVariant &value)
{
    bool ok = true;
    qint64 number = 0;
    if (isFloating(value)) {
        const double d = value.toDouble();
        ok = std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18;
        number = ok ? qint64(d) : 0;
    } else if (value.typeId() == QMetaType::QString) {
        number = value.toString().trimmed().toLongLong(&ok);
    } else {
        number = value.toLongLong(&ok);
    }
    if (!ok)
        throw VeldoraError(QStringLiteral("«%1» не является целым числом").arg(value.toString()));
    return number;
}

QString dateTimeToStore(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime)
        return storedDateTime(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return storedDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    if (isFloating(value) || isIntegral(value))
        return storedDateTime(fromDayNumber(value.toDouble()));
    return storedDateTime(parseDateTime(value.toString()));
}

} // namespace

// ---- fields and the store ----------------------------------------------------------------

QVariant toField(ColumnKind kind, const QVariant &stored)
{
    if (!stored.isValid())
        return {};
    switch (kind) {
    case ColumnKind::Text:
        return stored;
    case ColumnKind::Integer:
        return stored.toLongLong();
    case ColumnKind::Decimal:
        if (isIntegral(stored))
            return currencyToDouble(stored.toLongLong());
        if (isFloating(stored))
            return stored.toDouble();
        return currencyToDouble(parseAmount(stored.toString()));
    case ColumnKind::DateTime: {
        const QDateTime moment = QDateTime::fromString(stored.toString(), Qt::ISODateWithMs);
        return moment.isValid() ? QVariant(moment) : stored;
    }
    }
    return stored;
}

QVariant toStored(ColumnKind kind, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    const bool text = value.typeId() == QMetaType::QString;
    if (text && kind != ColumnKind::Text && value.toString().trimmed().isEmpty())
        return {};
    switch (kind) {
    case ColumnKind::Text:
        if (value.typeId() == QMetaType::QDateTime)
            return storedDateTime(value.toDateTime());
        return nonNull(value.toString());
    case ColumnKind::Integer:
        return integerToStore(value);
    case ColumnKind::Decimal:
        if (isFloating(value))
            return currencyFromDouble(value.toDouble());
        if (isIntegral(value))
            return wholeUnits(value);
        return parseAmount(value.toString());
    case ColumnKind::DateTime:
        return dateTimeToStore(value);
    }
    return value;
}

QString toText(ColumnKind kind, const QVariant &stored)
{
    if (!stored.isValid())
        return {};
    switch (kind) {
    case ColumnKind::Decimal:
        if (isFloating(stored))
            return QLocale().toString(stored.toDouble(), 'f', 4);
        return formatAmount(isIntegral(stored) ? stored.toLongLong() : parseAmount(stored.toString()));
    case ColumnKind::DateTime: {
        const QDateTime moment = toField(kind, stored).toDateTime();
        if (!moment.isValid())
            return stored.toString();
        QString shown = QLocale().toString(moment.date(), dateFormat());
        if (moment.time() != QTime(0, 0))
            shown += moment.time().toString(QStringLiteral(" HH:mm:ss"));
        return shown;
    }
    default:
        return stored.toString();
    }
}

// ---- typed readers -----------------------------------------------------------------------

Currency toCurrency(ColumnKind kind, const QVariant &stored)
{
    if (!stored.isValid())
        return 0;
    if (kind == ColumnKind::Decimal && isIntegral(stored))
        return stored.toLongLong();
    if (isFloating(stored))
        return currencyFromDouble(stored.toDouble());
    if (isIntegral(stored))
        return wholeUnits(stored);
    return parseAmount(stored.toString());
}

double toFloat(ColumnKind kind, const QVariant &stored)
{
    const QVariant v = toField(kind, stored);
    if (!v.isValid())
        return 0.0;
    switch (kind) {
    case ColumnKind::Decimal:
        return currencyToDouble(toCurrency(kind, stored));
    case ColumnKind::DateTime:
        return v.typeId() == QMetaType::QDateTime ? dayNumber(v.toDateTime()) : dayNumber(parseDateTime(v.toString()));
    default: {
        bool ok = false;
        double d = v.toDouble(&ok);
        if (!ok)
            d = QLocale().toDouble(v.toString().trimmed(), &ok);
        if (!ok)
            throw VeldoraError(QStringLiteral("«%1» не является числом").arg(v.toString()));
        return d;
    }
    }
}

qint64 toInteger(ColumnKind kind, const QVariant &stored)
{
    if (kind == ColumnKind::Decimal)
        return qint64(std::llround(currencyToDouble(toCurrency(kind, stored))));
    const QVariant v = toField(kind, stored);
    if (!v.isValid())
        return 0;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok && !isIntegral(v))
        throw VeldoraError(QStringLiteral("«%1» не является целым числом").arg(v.toString()));
    return ok ? n : v.toLongLong();
}

QDateTime toDateTime(ColumnKind kind, const QVariant &stored)
{
    const QVariant v = toField(kind, stored);
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    return parseDateTime(v.toString());
}

// ---- money -------------------------------------------------------------------------------

std::optional<Currency> parseMoney(const QString &input)
{
    return Money::parse(input);
}

Currency parseAmount(const QString &text)
{
    if (const std::optional<Currency> amount = parseMoney(text))
        return *amount;
    throw VeldoraError(QStringLiteral("«%1» не является суммой").arg(text));
}

QString formatAmount(Currency amount)
{
    return Money::exactText(amount);
}

// ---- dates -------------------------------------------------------------------------------

QDateTime parseDateTime(const QString &input)
{
    const QString text = input.trimmed();
    QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (moment.isValid())
        return moment;
    const QLocale locale;
    const QStringList dateForms = {dateFormat(), locale.dateFormat(QLocale::ShortFormat)};
    for (const QString &form : dateForms) {
        for (const QString &timeForm :
            {QStringLiteral(" HH:mm:ss"), QStringLiteral(" H:mm:ss"), QStringLiteral(" HH:mm"), QString()}) {
            moment = QDateTime::fromString(text, form + timeForm);
            if (moment.isValid())
                return moment;
        }
    }
    throw VeldoraError(QStringLiteral("«%1» не является датой").arg(input));
}

double dayNumber(const QDateTime &moment)
{
    const double days = double(dayZero.daysTo(moment.date()));
    const double fraction = double(moment.time().msecsSinceStartOfDay()) / 86400000.0;
    // Before day zero the fraction still counts forward from midnight.
    return days < 0 ? days - fraction : days + fraction;
}

QDateTime fromDayNumber(double day)
{
    if (!std::isfinite(day) || std::fabs(day) > 3.0e6)
        throw VeldoraError(QStringLiteral("Номер дня %1 вне календаря").arg(day));
    const double whole = std::trunc(day);
    const double fraction = std::fabs(day - whole);
    const int msecs = qBound(0, int(std::llround(fraction * 86400000.0)), 86399999);
    return QDateTime(dayZero.addDays(qint64(whole)), QTime::fromMSecsSinceStartOfDay(msecs));
}

// ---- helpers -----------------------------------------------------------------------------

QString nonNull(const QString &text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

bool isIntegral(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

} // namespace FieldValue
