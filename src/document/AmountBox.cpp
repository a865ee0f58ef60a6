#include "document/AmountBox.h"

#include "document/CalcEdit.h"
#include "document/CurrencyEdit.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>

AmountBox::AmountBox(QWidget *parent) : QGroupBox(QStringLiteral(" Сумма платежа "), parent)
{
    setObjectName(QStringLiteral("amountBox"));
    auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };

    cxRadioButton11 = new QRadioButton(QStringLiteral("Не указывать сумму"), this);
    cxRadioButton12 = new QRadioButton(QStringLiteral("Вручную введенная"), this);
    cxRadioButton13 = new QRadioButton(QStringLiteral("Из расчета госпошлины"), this);
    cxRadioButton14 = new QRadioButton(QStringLiteral("Из списка госпошлины"), this);
    named(cxRadioButton11, "cxRadioButton11");
    named(cxRadioButton12, "cxRadioButton12");
    named(cxRadioButton13, "cxRadioButton13");
    named(cxRadioButton14, "cxRadioButton14");

    cxCalcEdit1 = new CalcEdit(this);
    named(cxCalcEdit1, "cxCalcEdit1");
    cxCalcEdit1->setValue(0);
    cxCurrencyEdit8 = new CurrencyEdit(this);
    named(cxCurrencyEdit8, "cxCurrencyEdit8");
    cxCurrencyEdit8->setValue(startupPaymentAmount().value);
    cxCurrencyEdit9 = new CurrencyEdit(this);
    named(cxCurrencyEdit9, "cxCurrencyEdit9");

    cxButton2 = new QPushButton(QStringLiteral("..."), this);
    named(cxButton2, "cxButton2");
    cxButton2->setToolTip(QStringLiteral("Рассчитать госпошлину"));
    cxButton3 = new QPushButton(QStringLiteral("..."), this);
    named(cxButton3, "cxButton3");
    cxButton3->setToolTip(QStringLiteral("Выбрать госпошлину из списка"));
    for (QPushButton *button : {cxButton2, cxButton3}) {
        button->setFixedWidth(28);
        // Its caption is three dots: the name a screen reader says is what it does.
        button->setAccessibleName(button->toolTip());
    }

    auto *group = new QButtonGroup(this);
    for (QRadioButton *radio : {cxRadioButton11, cxRadioButton12, cxRadioButton13, cxRadioButton14}) {
        group->addButton(radio);
        connect(radio, &QRadioButton::clicked, this, &AmountBox::sourceClicked);
    }
    // The four sources are one stop of the Tab key, the chosen one, as a group of choices is;
    // the arrow keys move between them.
    for (QRadioButton *radio : {cxRadioButton11, cxRadioButton12, cxRadioButton13, cxRadioButton14}) {
        connect(radio, &QRadioButton::toggled, radio,
            [radio](bool checked) { radio->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); });
        radio->setFocusPolicy(Qt::ClickFocus);
    }
    // Each box's button is the next stop after it: the buttons are made after the boxes.
    setTabOrder(cxCurrencyEdit8, cxButton2);
    setTabOrder(cxButton2, cxCurrencyEdit9);
    setTabOrder(cxCurrencyEdit9, cxButton3);
    cxRadioButton13->setChecked(true);
    connect(cxCalcEdit1, &QLineEdit::editingFinished, this, &AmountBox::typedAmountCommitted);

    auto *grid = new QGridLayout(this);
    grid->addWidget(cxRadioButton11, 0, 0, 1, 3);
    grid->addWidget(cxRadioButton12, 1, 0, 1, 3);
    grid->addWidget(cxCalcEdit1, 2, 0, 1, 2);
    grid->addWidget(cxRadioButton13, 3, 0, 1, 3);
    grid->addWidget(cxCurrencyEdit8, 4, 0, 1, 2);
    grid->addWidget(cxButton2, 4, 2);
    grid->addWidget(cxRadioButton14, 5, 0, 1, 3);
    grid->addWidget(cxCurrencyEdit9, 6, 0, 1, 2);
    grid->addWidget(cxButton3, 6, 2);
    grid->setColumnStretch(0, 1);
}

namespace {
// The box's value rounded to kopecks, and its text made from that rounded value.
PaymentAmount amountOf(const MoneyEdit *box, MoneyEdit::Style style)
{
    if (box->isEmptyValue())
        return {};
    const Currency value = roundedToKopecks(box->value());
    return {MoneyEdit::display(style, value), value};
}
} // namespace

PaymentAmount AmountBox::paymentAmount() const
{
    if (cxRadioButton12->isChecked())
        return amountOf(cxCalcEdit1, MoneyEdit::Style::NumberRubles);
    if (cxRadioButton13->isChecked())
        return amountOf(cxCurrencyEdit8, MoneyEdit::Style::CurrencyFormat);
    if (cxRadioButton14->isChecked())
        return amountOf(cxCurrencyEdit9, MoneyEdit::Style::CurrencyFormat);
    return {};
}

AmountSource AmountBox::source() const
{
    if (cxRadioButton12->isChecked())
        return AmountSource::Typed;
    if (cxRadioButton13->isChecked())
        return AmountSource::Calculated;
    if (cxRadioButton14->isChecked())
        return AmountSource::Catalogue;
    return AmountSource::None;
}
