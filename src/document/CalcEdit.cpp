#include "document/CalcEdit.h"

#include <QLocale>

namespace {
const QString Suffix = QStringLiteral("р.");

QString bareNumber(QString text)
{
    text = text.trimmed();
    if (text.endsWith(Suffix))
        text.chop(Suffix.size());
    text.remove(QLocale().groupSeparator());
    text.remove(QLatin1Char(' '));
    return text.trimmed();
}
} // namespace

CalcEdit::CalcEdit(QWidget *parent) : QDoubleSpinBox(parent)
{
    setDecimals(2);
    setRange(-1e12, 1e12);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setGroupSeparatorShown(true);
    setKeyboardTracking(false);
}

QString CalcEdit::display(double value)
{
    return QLocale().toString(value, 'f', 2) + Suffix;
}

QString CalcEdit::textFromValue(double value) const
{
    return display(value);
}

double CalcEdit::valueFromText(const QString &text) const
{
    return QLocale().toDouble(bareNumber(text));
}

QValidator::State CalcEdit::validate(QString &input, int &) const
{
    const QString bare = bareNumber(input);
    if (bare.isEmpty() || bare == QLatin1String("-"))
        return QValidator::Intermediate;
    bool ok = false;
    QLocale().toDouble(bare, &ok);
    if (ok)
        return QValidator::Acceptable;
    // A decimal point typed as '.' where the locale wants ',' is still on its way.
    return QValidator::Intermediate;
}
