#pragma once

#include "platform/Currency.h"

#include <optional>

// The arithmetic of the tabs "Сводный", "Доплата/возврат" and "Распределение", on exact money.
// The window only asks the plug-in for duties and shows what these give.
namespace CalcArithmetic {

// "Сводный": the duties and further amounts added as they are, negative ones included.
// Nothing when the total is beyond what Currency holds.
std::optional<Currency> total(std::initializer_list<Currency> amounts);

// "Доплата/возврат": what the duty on the changed claim price asks on top of the duty on the
// initial one, or gives back; the amount is never negative.
struct Surcharge {
    bool refund = false; // "К возврату"; otherwise "К доплате" (equal duties included)
    Currency amount = 0;
};
Surcharge surcharge(Currency initialDuty, Currency changedDuty);

// "Распределение": the part refused and the duty shared in proportion to the parts granted
// and refused. Each share is granted (refused) ÷ claim price × duty, computed exactly and
// rounded once to ten-thousandths, halves to even; the two make up the duty.
struct Distribution {
    Currency refused = 0;
    // Only with a duty and a claim price other than zero.
    std::optional<Currency> claimantShare;
    std::optional<Currency> defendantShare;
};
// Nothing changes (nothing returned) when the granted part reaches the claim price. Without a
// plug-in there is no duty: only the refused part is given.
std::optional<Distribution> distribution(Currency claimPrice, Currency granted, std::optional<Currency> duty);

} // namespace CalcArithmetic
