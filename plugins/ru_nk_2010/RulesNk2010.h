#pragma once

#include "RuDutyRules.h"

// Tax Code chapter 25.3 before 259-ФЗ, with the amounts of 2015, for applications and
// complaints sent to the court of the instance up to 08.09.2024.
const ruduty::DutyRules &rulesNk2010();
