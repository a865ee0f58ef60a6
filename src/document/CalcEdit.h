#pragma once

#include "platform/MoneyEdit.h"

class QAction;

// The box of a typed amount: two decimals, grouped thousands and "р." written behind the
// figures ("1 234,50р."), typable as any money box, with a calculator that drops down from the
// button at its end or on Alt+Down or F4. The calculator's result goes into the box as if it
// had been typed there and the box left.
class CalcEdit final : public MoneyEdit
{
    Q_OBJECT
public:
    explicit CalcEdit(QWidget *parent = nullptr);

    // Drops the calculator down, starting from the box's value.
    void showCalculator();
    QAction *calculatorAction() const { return m_calculatorAction; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QAction *m_calculatorAction = nullptr;
};
