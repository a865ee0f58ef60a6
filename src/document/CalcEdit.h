#pragma once

#include "platform/MoneyEdit.h"

// The box of a typed amount: two decimals, grouped thousands and "р." written behind the
// figures ("1 234,50р.").
class CalcEdit final : public MoneyEdit
{
    Q_OBJECT
public:
    explicit CalcEdit(QWidget *parent = nullptr) : MoneyEdit(Style::NumberRubles, parent) { }
};
