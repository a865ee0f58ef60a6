#include "platform/Money.h"

#include <limits>

namespace {

constexpr qint64 KopeckScale = CurrencyScale / 100; // ten-thousandths in one kopeck

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F) || c == QLatin1Char('\t');
}

bool isDecimalMark(QChar c, const QLocale &locale)
{
    return c == QLatin1Char(',') || c == QLatin1Char('.') || locale.decimalPoint() == QString(c);
}

// Takes a currency sign off either end: the locale's symbol, its ISO code, "₽", "р.", "руб.".
QStringView withoutCurrencySign(QStringView text, const QLocale &locale)
{
    const QString signs[] = {locale.currencySymbol(QLocale::CurrencySymbol),
        locale.currencySymbol(QLocale::CurrencyIsoCode), QStringLiteral("₽"), QStringLiteral("руб."),
        QStringLiteral("р."), QStringLiteral("RUB")};
    for (const QString &sign : signs) {
        if (sign.isEmpty())
            continue;
        if (text.endsWith(sign, Qt::CaseInsensitive))
            return text.chopped(sign.size()).trimmed();
        if (text.startsWith(sign, Qt::CaseInsensitive))
            return text.sliced(sign.size()).trimmed();
    }
    return text;
}

// Strips blanks from both ends, including the no-break ones QStringView::trimmed keeps.
QStringView trimmedBlanks(QStringView text)
{
    while (!text.isEmpty() && (text.front().isSpace() || isBlank(text.front())))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back().isSpace() || isBlank(text.back())))
        text.chop(1);
    return text;
}

// A comma or point that groups thousands has exactly three digits behind it.
bool threeDigitsFollow(QStringView body, qsizetype at, const QLocale &locale)
{
    qsizetype digits = 0;
    for (qsizetype i = at + 1; i < body.size() && body.at(i).isDigit(); ++i)
        ++digits;
    const qsizetype next = at + 1 + digits;
    return digits == 3 && (next == body.size() || isBlank(body.at(next)) || isDecimalMark(body.at(next), locale));
}

// Which character of `body` is the decimal separator: -1 for none, -2 when the marks make no
// amount. A single comma or point always comes before the kopecks ("1 234,5", "1234.5"),
// whatever the locale. Several of one kind group the thousands ("1,234,567"); a comma and a
// point together: the last one is the decimal mark and the others group ("1,234.56").
qsizetype decimalMarkAt(QStringView body, const QLocale &locale)
{
    qsizetype lastMark = -1;
    int markCount = 0;
    int lastKindCount = 0;
    QChar kind;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (!isDecimalMark(c, locale))
            continue;
        lastKindCount = (markCount > 0 && c == kind) ? lastKindCount + 1 : 1;
        kind = c;
        lastMark = i;
        ++markCount;
    }
    if (markCount <= 1)
        return lastMark;
    if (lastKindCount == 1)
        return lastMark;                         // "1,234.56": the odd one out is the decimal mark
    return lastKindCount == markCount ? -1 : -2; // "1,234,567" groups; "1.234,56,7" is nothing
}

} // namespace

namespace Money {

std::optional<Currency> parse(QStringView text, const QLocale &locale, ParseError *error)
{
    auto fail = [error](ParseError why) -> std::optional<Currency> {
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    if (error != nullptr)
        *error = ParseError::None;

    QStringView body = trimmedBlanks(text);
    if (body.isEmpty())
        return fail(ParseError::Empty);
    bool negative = false;
    // "(1 234,50 $)": some locales write a negative amount of money in parentheses.
    if (body.size() > 2 && body.front() == QLatin1Char('(') && body.back() == QLatin1Char(')')) {
        negative = true;
        body = trimmedBlanks(body.sliced(1, body.size() - 2));
    }
    if (!negative
        && (body.front() == QLatin1Char('-') || body.front() == QChar(0x2212) || body.front() == QLatin1Char('+'))) {
        negative = body.front() != QLatin1Char('+');
        body = trimmedBlanks(body.sliced(1));
    }
    body = trimmedBlanks(withoutCurrencySign(body, locale));
    if (!negative && !body.isEmpty() && (body.front() == QLatin1Char('-') || body.front() == QChar(0x2212))) {
        negative = true; // "₽ -5"
        body = trimmedBlanks(body.sliced(1));
    }

    const qsizetype mark = decimalMarkAt(body, locale);
    if (mark == -2)
        return fail(ParseError::NotAmount);
    const QString group = locale.groupSeparator();

    // Whole rubles and up to four decimals exactly; the rest only decides the rounding.
    __int128 whole = 0;
    qint64 fraction = 0;
    int fractionDigits = 0;
    int firstDropped = -1;      // the fifth decimal
    bool droppedBeyond = false; // any non-zero digit after the fifth
    int digits = 0;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (i == mark)
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            const int d = c.unicode() - '0';
            ++digits;
            if (mark < 0 || i < mark) {
                whole = whole * 10 + d;
                if (whole > std::numeric_limits<qint64>::max())
                    return fail(ParseError::OutOfRange);
            } else if (fractionDigits < 4) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (firstDropped < 0) {
                firstDropped = d;
            } else if (d != 0) {
                droppedBeyond = true;
            }
            continue;
        }
        const bool blank =
            isBlank(c) || (QString(c) == group && group != locale.decimalPoint() && !isDecimalMark(c, locale));
        const bool markGroups =
            isDecimalMark(c, locale) && (mark < 0 || i < mark) && threeDigitsFollow(body, i, locale);
        if (!(blank || markGroups) || (mark >= 0 && i > mark))
            return fail(ParseError::NotAmount);
    }
    if (digits == 0)
        return fail(ParseError::NotAmount);

    for (int i = fractionDigits; i < 4; ++i)
        fraction *= 10;
    __int128 value = whole * CurrencyScale + fraction;
    if (firstDropped > 5 || (firstDropped == 5 && (droppedBeyond || value % 2 != 0)))
        ++value;
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint64>::max() || value < std::numeric_limits<qint64>::min())
        return fail(ParseError::OutOfRange);
    return static_cast<Currency>(value);
}

Currency roundToKopecks(Currency amount)
{
    const bool negative = amount < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(amount) : quint64(amount);
    quint64 kopecks = magnitude / KopeckScale;
    const quint64 rest = magnitude % KopeckScale;
    if (rest > KopeckScale / 2 || (rest == KopeckScale / 2 && kopecks % 2 != 0))
        ++kopecks;
    // The largest amounts cannot round up past what Currency holds.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) / KopeckScale;
    if (kopecks > limit)
        kopecks = limit;
    const qint64 rounded = qint64(kopecks * KopeckScale);
    return negative ? -rounded : rounded;
}

namespace {

QString groupedDigits(quint64 whole, const QString &separator)
{
    QString digits = QString::number(whole);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, separator);
    return digits;
}

// The two parts of an amount rounded to kopecks: rubles and kopecks, and its sign.
struct Kopecks {
    bool negative;
    quint64 rubles;
    int kopecks;
};

Kopecks split(Currency amount)
{
    const Currency rounded = roundToKopecks(amount);
    const bool negative = rounded < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(rounded) : quint64(rounded);
    return {negative, magnitude / CurrencyScale, int((magnitude % CurrencyScale) / KopeckScale)};
}

} // namespace

QString numberText(Currency amount, const QLocale &locale)
{
    const Kopecks k = split(amount);
    QString text = groupedDigits(k.rubles, locale.groupSeparator()) + locale.decimalPoint()
        + QStringLiteral("%1").arg(k.kopecks, 2, 10, QLatin1Char('0'));
    return k.negative ? locale.negativeSign() + text : text;
}

QString currencyText(Currency amount, const QLocale &locale)
{
    // The locale knows where its symbol and sign go; ask it for the pattern with a figure
    // we can find again, then put our exact figures in its place.
    const Kopecks k = split(amount);
    const double probe = k.negative ? -1.0 : 1.0;
    QString pattern = locale.toCurrencyString(probe, QString(), 2);
    const QString probeFigures = locale.toString(1.0, 'f', 2);
    const qsizetype at = pattern.indexOf(probeFigures);
    const QString figures = groupedDigits(k.rubles, locale.groupSeparator()) + locale.decimalPoint()
        + QStringLiteral("%1").arg(k.kopecks, 2, 10, QLatin1Char('0'));
    if (at < 0)
        return (k.negative ? locale.negativeSign() : QString()) + figures;
    return pattern.replace(at, probeFigures.size(), figures);
}

QString plainText(Currency amount, int decimals)
{
    decimals = qBound(0, decimals, 4);
    const bool negative = amount < 0;
    quint64 magnitude = negative ? quint64(0) - quint64(amount) : quint64(amount);
    quint64 unit = 1;
    for (int i = decimals; i < 4; ++i)
        unit *= 10;
    // Halves to even at the last shown digit.
    quint64 units = magnitude / unit;
    const quint64 rest = magnitude % unit;
    if (rest * 2 > unit || (rest * 2 == unit && units % 2 != 0))
        ++units;
    const quint64 scale = quint64(CurrencyScale) / unit;
    QString text = QString::number(units / scale);
    if (decimals > 0)
        text += QLatin1Char('.') + QStringLiteral("%1").arg(units % scale, decimals, 10, QLatin1Char('0'));
    return negative && units != 0 ? QLatin1Char('-') + text : text;
}

QString exactText(Currency amount, const QLocale &locale)
{
    const bool negative = amount < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(amount) : quint64(amount);
    QString text = QString::number(magnitude / quint64(CurrencyScale));
    QString fraction = QStringLiteral("%1").arg(magnitude % quint64(CurrencyScale), 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += locale.decimalPoint() + fraction;
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace Money
