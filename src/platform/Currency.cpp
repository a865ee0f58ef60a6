#include "platform/Currency.h"

#include "platform/VeldoraError.h"

#include <cfenv>
#include <cmath>

Currency currencyFromDouble(double amount)
{
    const double scaled = amount * static_cast<double>(CurrencyScale);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(scaled) || scaled >= limit || scaled < -limit)
        throw VeldoraError(QStringLiteral("Сумма %1 вне допустимого диапазона").arg(amount));
    // The default floating point rounding mode rounds halves to even; make sure of it here
    // rather than trust whatever a plug-in left behind.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(scaled);
    std::fesetround(previous);
    if (rounded >= limit)
        throw VeldoraError(QStringLiteral("Сумма %1 вне допустимого диапазона").arg(amount));
    return static_cast<Currency>(rounded);
}

double currencyToDouble(Currency value)
{
    return static_cast<double>(value) / static_cast<double>(CurrencyScale);
}

Currency roundedToKopecks(Currency value)
{
    constexpr Currency kopeck = CurrencyScale / 100;
    Currency whole = value / kopeck; // toward zero
    const Currency rest = value % kopeck;
    const Currency half = kopeck / 2;
    const Currency away = rest < 0 ? -rest : rest;
    if (away > half || (away == half && whole % 2 != 0))
        whole += value < 0 ? -1 : 1;
    return whole * kopeck;
}
