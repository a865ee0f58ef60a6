// Calculator plug-in for the Russian court duty, Tax Code chapter 25.3 as amended by 259-ФЗ:
// applications and complaints sent to the court of the instance from 09.09.2024.
#include "RuCalculator.h"
#include "RulesNk2024.h"

class Nk2024Calculator final : public RuCalculator
{
public:
    Nk2024Calculator() : RuCalculator(rulesNk2024()) { }
};

GSP_DECLARE_CALCULATOR(Nk2024Calculator)
