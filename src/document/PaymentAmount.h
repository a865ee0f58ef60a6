#pragma once

#include "platform/Currency.h"

#include <QString>

// The amount of one fill: the text "#SUM#" receives, in the amount box's format, and the
// value "#SOMPR#" spells and the bank's fields carry. Both come from the same Currency,
// rounded to kopecks where the amount is taken (roundedToKopecks), so the figures and the
// words of a document can never disagree.
struct PaymentAmount {
    QString text;
    Currency value = 0;
};

// The amount the program starts with: the duty of the calculation, 1000, in the user's
// currency format.
PaymentAmount startupPaymentAmount();
