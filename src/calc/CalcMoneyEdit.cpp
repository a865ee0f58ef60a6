#include "calc/CalcMoneyEdit.h"

#include <QLocale>
#include <QValidator>

#include <cmath>

namespace {

QString normalised(QString text)
{
    const QLocale locale;
    text.remove(QLatin1Char(' '));
    text.remove(QChar(0x00A0));
    text.remove(QChar(0x202F));
    if (locale.groupSeparator() != locale.decimalPoint())
        text.remove(locale.groupSeparator());
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    text.replace(QChar(0x2212), QLatin1Char('-'));
    return text;
}

// Lets through what may still become an amount while it is typed.
class MoneyValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        const QString text = normalised(input);
        int digits = 0;
        int decimals = 0;
        bool point = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == QLatin1Char('-') && i == 0)
                continue;
            if (c == QLatin1Char('.') && !point) {
                point = true;
                continue;
            }
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return Invalid;
            (point ? decimals : digits) += 1;
        }
        if (digits > 14 || decimals > 4)
            return Invalid;
        return Acceptable;
    }
};

} // namespace

CalcMoneyEdit::CalcMoneyEdit(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new MoneyValidator(this));
    connect(this, &QLineEdit::textEdited, this, &CalcMoneyEdit::onTextEdited);
    // The typed text gets its proper form once the user leaves the box.
    connect(this, &QLineEdit::editingFinished, this, &CalcMoneyEdit::showValue);
}

QString CalcMoneyEdit::display(double value)
{
    // No "-0,00" for a negative zero or a tiny negative remainder.
    const double shown = std::round(value * 100.0) == 0.0 ? 0.0 : value;
    return QLocale().toString(shown, 'f', 2);
}

std::optional<double> CalcMoneyEdit::parse(const QString &text, bool *empty)
{
    const QString plain = normalised(text);
    if (empty != nullptr)
        *empty = plain.isEmpty();
    if (plain.isEmpty() || plain == QLatin1String("-") || plain == QLatin1String(".")
        || plain == QLatin1String("-."))
        return plain.isEmpty() ? std::nullopt : std::optional<double>(0.0);
    bool ok = false;
    const double value = QLocale::c().toDouble(plain, &ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > MaxAmount)
        return std::nullopt;
    return value;
}

void CalcMoneyEdit::setValue(double value)
{
    take(false, value);
    showValue();
}

void CalcMoneyEdit::clearValue()
{
    take(true, 0.0);
    showValue();
}

void CalcMoneyEdit::take(bool empty, double value)
{
    if (empty == m_empty && (empty || value == m_value))
        return;
    m_empty = empty;
    m_value = empty ? 0.0 : value;
    Q_EMIT valueChanged(this->value());
}

void CalcMoneyEdit::onTextEdited(const QString &text)
{
    bool empty = false;
    const std::optional<double> typed = parse(text, &empty);
    if (empty)
        take(true, 0.0);
    else if (typed)
        take(false, *typed);
}

void CalcMoneyEdit::showValue()
{
    const QString text = m_empty ? QString() : display(m_value);
    if (text != QLineEdit::text())
        setText(text);
}
