#pragma once

#include "RuDutyRules.h"

// Tax Code chapter 25.3 as amended by 259-ФЗ, for applications and complaints sent to the
// court of the instance from 09.09.2024.
const ruduty::DutyRules &rulesNk2024();
