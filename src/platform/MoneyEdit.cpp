#include "platform/MoneyEdit.h"

#include "platform/Money.h"

#include <QValidator>

namespace {

const QString RublesSuffix = QStringLiteral("р.");

// Lets through what may still become an amount while it is typed: the money unit decides
// what it is worth.
class MoneyValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        QString text = input.trimmed();
        if (text.endsWith(RublesSuffix))
            text.chop(RublesSuffix.size());
        int digits = 0;
        int decimals = 0;
        bool mark = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if ((c == QLatin1Char('-') || c == QChar(0x2212)) && i == 0)
                continue;
            if (c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F))
                continue;
            if ((c == QLatin1Char(',') || c == QLatin1Char('.')) && !mark) {
                mark = true;
                continue;
            }
            if (!c.isDigit() || c.unicode() > 127)
                return Invalid;
            (mark ? decimals : digits) += 1;
        }
        if (digits > 14 || decimals > 4)
            return Invalid;
        return Acceptable;
    }
};

} // namespace

MoneyEdit::MoneyEdit(Style style, QWidget *parent) : QLineEdit(parent), m_style(style)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new MoneyValidator(this));
    connect(this, &QLineEdit::textEdited, this, &MoneyEdit::onTextEdited);
    connect(this, &QLineEdit::editingFinished, this, &MoneyEdit::showValue);
}

QString MoneyEdit::display(Style style, Currency value)
{
    switch (style) {
    case Style::Number:
        return Money::numberText(value);
    case Style::NumberRubles:
        return Money::numberText(value) + RublesSuffix;
    case Style::CurrencyFormat:
        return Money::currencyText(value);
    }
    return {};
}

void MoneyEdit::setValue(Currency value)
{
    take(value);
    showValue();
}

void MoneyEdit::clearValue()
{
    take(std::nullopt);
    showValue();
}

void MoneyEdit::setValueText(const QString &text)
{
    const std::optional<Currency> value = Money::parse(text);
    if (value && *value <= MaxAmount && *value >= -MaxAmount)
        setValue(*value);
    else
        clearValue();
}

void MoneyEdit::take(std::optional<Currency> value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged(this->value());
}

void MoneyEdit::onTextEdited(const QString &text)
{
    Money::ParseError error = Money::ParseError::None;
    const std::optional<Currency> typed = Money::parse(text, QLocale(), &error);
    if (error == Money::ParseError::Empty)
        take(std::nullopt);
    else if (typed)
        take(typed);
    else if (error == Money::ParseError::NotAmount) {
        // A lone sign or decimal mark on its way to an amount counts as zero.
        QString rest = text.trimmed();
        rest.remove(QLatin1Char('-')).remove(QChar(0x2212)).remove(QLatin1Char(',')).remove(QLatin1Char('.'));
        if (rest.trimmed().isEmpty())
            take(0);
    }
}

void MoneyEdit::showValue()
{
    const QString text = m_value ? display(m_style, *m_value) : QString();
    if (text != QLineEdit::text())
        setText(text);
}
