#pragma once

#include "platform/MoneyEdit.h"

// A read-only money box in the user's currency format ("1 000,00 ₽"); empty shows nothing and
// reads as 0.
class CurrencyEdit final : public MoneyEdit
{
    Q_OBJECT
public:
    explicit CurrencyEdit(QWidget *parent = nullptr) : MoneyEdit(Style::CurrencyFormat, parent) { setReadOnly(true); }
};
