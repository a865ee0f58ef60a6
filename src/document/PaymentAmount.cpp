#include "document/AmountSource.h"

#include <QLocale>

AmountSource::~AmountSource() = default;

PaymentAmount StartupAmountSource::paymentAmount() const
{
    constexpr double startDuty = 1000.0;
    return {QLocale().toCurrencyString(startDuty), startDuty};
}
