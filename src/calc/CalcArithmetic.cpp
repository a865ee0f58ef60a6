#include "calc/CalcArithmetic.h"

#include <limits>

namespace {

// numerator ÷ denominator to the nearest integer, halves to even; denominator not zero.
std::optional<Currency> divideRounded(__int128 numerator, __int128 denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 quotient = numerator / denominator;
    __int128 rest = numerator % denominator;
    if (rest < 0) { // make the rest non-negative: quotient rounds towards minus infinity
        rest += denominator;
        --quotient;
    }
    if (rest * 2 > denominator || (rest * 2 == denominator && quotient % 2 != 0))
        ++quotient;
    if (quotient > std::numeric_limits<Currency>::max() || quotient < std::numeric_limits<Currency>::min())
        return std::nullopt;
    return static_cast<Currency>(quotient);
}

} // namespace

namespace CalcArithmetic {

std::optional<Currency> total(std::initializer_list<Currency> amounts)
{
    Currency sum = 0;
    for (Currency amount : amounts) {
        if (qAddOverflow(sum, amount, &sum))
            return std::nullopt;
    }
    return sum;
}

Surcharge surcharge(Currency initialDuty, Currency changedDuty)
{
    const __int128 difference = __int128(changedDuty) - initialDuty;
    if (difference >= 0)
        return {false, static_cast<Currency>(difference)};
    return {true, static_cast<Currency>(-difference)};
}

std::optional<Distribution> distribution(Currency claimPrice, Currency granted, std::optional<Currency> duty)
{
    if (granted >= claimPrice)
        return std::nullopt;
    Distribution result;
    const __int128 refused = __int128(claimPrice) - granted;
    if (refused > std::numeric_limits<Currency>::max())
        return std::nullopt;
    result.refused = static_cast<Currency>(refused);
    // A claim price of 0 with a negative granted part has no proportion: the shares stay.
    if (!duty || claimPrice == 0)
        return result;
    result.claimantShare = divideRounded(__int128(granted) * *duty, claimPrice);
    result.defendantShare = divideRounded(refused * *duty, claimPrice);
    return result;
}

} // namespace CalcArithmetic
