#pragma once

#include "document/FillInput.h"

struct PayerDetails;
struct RecipientDetails;

// The details as the fill reads them: every field as text, a field with no value as the empty
// text, the date in the user's short date form.
RecipientFillText recipientFillText(const RecipientDetails &recipient);
PayerFillText payerFillText(const PayerDetails &payer);
