#pragma once

#include "document/FillInput.h"
#include "document/PaymentAmount.h"

#include <QGroupBox>

class CalcEdit;
class CurrencyEdit;
class QPushButton;
class QRadioButton;

// " Сумма платежа ": which amount the payment document carries. Exactly one of the four
// sources is chosen; every box keeps its value while another source is chosen.
class AmountBox final : public QGroupBox
{
    Q_OBJECT
public:
    explicit AmountBox(QWidget *parent = nullptr);

    // The amount of the chosen source at this moment: the box's text and its value.
    PaymentAmount paymentAmount() const;
    // Which of the four sources is chosen.
    AmountSource source() const;

    QRadioButton *cxRadioButton11 = nullptr; // Не указывать сумму
    QRadioButton *cxRadioButton12 = nullptr; // Вручную введенная
    QRadioButton *cxRadioButton13 = nullptr; // Из расчета госпошлины
    QRadioButton *cxRadioButton14 = nullptr; // Из списка госпошлины
    CalcEdit *cxCalcEdit1 = nullptr;
    CurrencyEdit *cxCurrencyEdit8 = nullptr;
    CurrencyEdit *cxCurrencyEdit9 = nullptr;
    QPushButton *cxButton2 = nullptr;
    QPushButton *cxButton3 = nullptr;

Q_SIGNALS:
    // A click on any of the four sources: the document is filled anew.
    void sourceClicked();
    // The typed amount was committed: Enter, or the focus left its box.
    void typedAmountCommitted();
};
