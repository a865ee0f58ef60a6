#include "document/PaymentAmount.h"

#include "platform/Money.h"

PaymentAmount startupPaymentAmount()
{
    constexpr Currency startDuty = 1000 * CurrencyScale;
    return {Money::currencyText(startDuty), startDuty};
}
