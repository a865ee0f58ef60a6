#pragma once

#include "document/FillInput.h"

struct PayerDetails;
struct RecipientDetails;

// The details as the fill reads them: every field as text, a field with no value as the empty
// text, the date in the user's short date form.
RecipientFillText recipientFillText(const RecipientDetails &recipient);
PayerFillText payerFillText(const PayerDetails &payer);

// The other way: the fields of a fill's text back into the records (a text field gets the
// text, the date what the short form reads as, or no value when it reads as none).
void applyFillText(RecipientDetails &recipient, const RecipientFillText &text);
void applyFillText(PayerDetails &payer, const PayerFillText &text);
