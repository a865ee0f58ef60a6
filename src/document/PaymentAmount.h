#pragma once

#include "platform/Currency.h"

#include <QString>

// The amount of one fill: the text "#SUM#" receives, exactly as the amount box shows it, and
// the value "#SOMPR#" spells. Both come from the same Currency, so the figures and the words
// of a document can never disagree.
struct PaymentAmount {
    QString text;
    Currency value = 0;
};

// The amount the program starts with: the duty of the calculation, 1000, in the user's
// currency format.
PaymentAmount startupPaymentAmount();
