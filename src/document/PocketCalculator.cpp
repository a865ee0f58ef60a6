#include "document/PocketCalculator.h"

#include <QLocale>

namespace {

constexpr int MaxIntegerDigits = 14;
constexpr int MaxDecimals = 4;

// a / b rounded to the nearest integer, halves to the even neighbour (b != 0).
__int128 dividedRounded(__int128 a, __int128 b)
{
    if (b < 0) {
        a = -a;
        b = -b;
    }
    __int128 q = a / b;
    __int128 r = a % b;
    if (r < 0) {
        // Floor division, so that the rest is 0 <= r < b.
        q -= 1;
        r += b;
    }
    if (2 * r > b || (2 * r == b && q % 2 != 0))
        q += 1;
    return q;
}

} // namespace

PocketCalculator::PocketCalculator(Currency value) : m_shown(value) { }

std::optional<Currency> PocketCalculator::typed() const
{
    if (m_entry.isEmpty())
        return std::nullopt;
    const qsizetype mark = m_entry.indexOf(QLatin1Char('.'));
    const QString whole = mark < 0 ? m_entry : m_entry.left(mark);
    QString fraction = mark < 0 ? QString() : m_entry.mid(mark + 1);
    fraction = fraction.leftJustified(MaxDecimals, QLatin1Char('0'));
    const qint64 w = whole.isEmpty() ? 0 : whole.toLongLong();
    const qint64 f = fraction.toLongLong();
    const Currency magnitude = w * CurrencyScale + f;
    return m_entryNegative ? -magnitude : magnitude;
}

void PocketCalculator::digit(int d)
{
    if (d < 0 || d > 9)
        return;
    if (m_error)
        clear();
    const qsizetype mark = m_entry.indexOf(QLatin1Char('.'));
    if (mark < 0) {
        if (m_entry == QLatin1String("0"))
            m_entry.clear();
        if (m_entry.size() >= MaxIntegerDigits)
            return;
    } else if (m_entry.size() - mark - 1 >= MaxDecimals) {
        return;
    }
    if (m_entry.isEmpty())
        m_entryNegative = false;
    m_entry += QChar(u'0' + d);
}

void PocketCalculator::decimalMark()
{
    if (m_error)
        clear();
    if (m_entry.contains(QLatin1Char('.')))
        return;
    if (m_entry.isEmpty()) {
        m_entryNegative = false;
        m_entry = QStringLiteral("0");
    }
    m_entry += QLatin1Char('.');
}

void PocketCalculator::finishTyping()
{
    if (const std::optional<Currency> v = typed())
        m_shown = *v;
    m_entry.clear();
    m_entryNegative = false;
}

void PocketCalculator::apply()
{
    const __int128 a = m_accumulator;
    const __int128 b = m_shown;
    __int128 result = b;
    switch (m_pending) {
    case Operation::None:
        break;
    case Operation::Add:
        result = a + b;
        break;
    case Operation::Subtract:
        result = a - b;
        break;
    case Operation::Multiply:
        result = dividedRounded(a * b, CurrencyScale);
        break;
    case Operation::Divide:
        if (b == 0) {
            m_error = true;
            return;
        }
        result = dividedRounded(a * CurrencyScale, b);
        break;
    }
    if (result > Limit || result < -Limit) {
        m_error = true;
        return;
    }
    m_shown = static_cast<Currency>(result);
}

void PocketCalculator::operation(Operation op)
{
    if (m_error)
        return;
    const bool typing = !m_entry.isEmpty();
    finishTyping();
    // A second operation key in a row only changes the operation.
    if (typing || m_pending == Operation::None)
        apply();
    if (m_error)
        return;
    m_accumulator = m_shown;
    m_pending = op;
}

void PocketCalculator::equals()
{
    if (m_error)
        return;
    finishTyping();
    apply();
    m_pending = Operation::None;
}

void PocketCalculator::backspace()
{
    if (m_error) {
        clear();
        return;
    }
    if (m_entry.isEmpty())
        return;
    m_entry.chop(1);
    if (m_entry.isEmpty())
        m_entryNegative = false;
}

void PocketCalculator::clear()
{
    *this = PocketCalculator(0);
}

void PocketCalculator::negate()
{
    if (m_error)
        return;
    if (!m_entry.isEmpty())
        m_entryNegative = !m_entryNegative;
    else
        m_shown = -m_shown;
}

QString PocketCalculator::display() const
{
    if (m_error)
        return QStringLiteral("Ошибка");
    const QLocale locale;
    if (!m_entry.isEmpty()) {
        QString text = m_entry;
        text.replace(QLatin1Char('.'), locale.decimalPoint());
        return m_entryNegative ? QLatin1Char('-') + text : text;
    }
    const Currency magnitude = m_shown < 0 ? -m_shown : m_shown;
    QString text = QString::number(magnitude / CurrencyScale);
    Currency fraction = magnitude % CurrencyScale;
    if (fraction != 0) {
        QString digits = QStringLiteral("%1").arg(fraction, MaxDecimals, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += locale.decimalPoint() + digits;
    }
    return m_shown < 0 ? QLatin1Char('-') + text : text;
}

std::optional<Currency> PocketCalculator::value() const
{
    if (m_error)
        return std::nullopt;
    if (const std::optional<Currency> v = typed())
        return v;
    return m_shown;
}
