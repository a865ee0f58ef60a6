#pragma once

#include "RuDutyRules.h"

// Tax Code chapter 25.3 for claims filed from 29.01.2010 to 08.09.2024.
const ruduty::DutyRules &rulesNk2010();
