#pragma once

#include "platform/MoneyEdit.h"

// An amount box of the calculation window: grouped thousands and two decimals ("1 234,50",
// "-1 234,50"); reads as 0 while empty.
class CalcMoneyEdit final : public MoneyEdit
{
    Q_OBJECT
public:
    explicit CalcMoneyEdit(QWidget *parent = nullptr) : MoneyEdit(Style::Number, parent) { }
};
