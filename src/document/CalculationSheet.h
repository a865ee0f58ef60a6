#pragma once

#include "document/BankFields.h"
#include "document/FillInput.h"

#include <QList>

// The calculation sheet ("Расчет госпошлины"): the duty of a case with the calculation and the
// articles it rests on, as a court wants it beside the claim. Its placeholders are filled in
// every fill, like the bank's; only rasch.rtf holds them.
namespace CalculationSheet {

// Where the amount came from, in a sentence for the sheet. A calculated amount with no
// calculation handed over is the program's initial one.
QString sourceText(const FillInput &input);

// "#CASE#", "#PRICE#", "#RULES#", "#EXPLAIN#", "#SOURCE#", "#SHEETDATE#" with their values.
// The calculation's three are empty unless the amount is the calculated one; the explanation's
// lines are kept as lines of one paragraph.
QList<BankFields::Placeholder> placeholders(const FillInput &input);

} // namespace CalculationSheet
