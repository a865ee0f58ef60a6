#include "document/CurrencyEdit.h"

#include <QLocale>

CurrencyEdit::CurrencyEdit(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

QString CurrencyEdit::display(double value)
{
    return QLocale().toCurrencyString(value);
}

void CurrencyEdit::setValue(double value)
{
    m_value = value;
    showValue();
}

void CurrencyEdit::clearValue()
{
    m_value.reset();
    showValue();
}

void CurrencyEdit::setValueText(const QString &text)
{
    const QLocale locale;
    QString digits = text.trimmed();
    digits.remove(locale.groupSeparator());
    bool ok = false;
    const double value = locale.toDouble(digits, &ok);
    if (ok)
        setValue(value);
    else
        clearValue();
}

void CurrencyEdit::showValue()
{
    setText(m_value ? display(*m_value) : QString());
}
