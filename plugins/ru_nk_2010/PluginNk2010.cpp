// Calculator plug-in for the Russian court duty, Tax Code chapter 25.3 before 259-ФЗ:
// applications and complaints sent to the court of the instance from 2015 to 08.09.2024.
#include "RuCalculator.h"
#include "RulesNk2010.h"

class Nk2010Calculator final : public RuCalculator
{
public:
    Nk2010Calculator() : RuCalculator(rulesNk2010()) { }
};

GSP_DECLARE_CALCULATOR(Nk2010Calculator)
