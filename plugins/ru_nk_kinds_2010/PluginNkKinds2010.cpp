// Calculator plug-in for the Russian court duty before 259-ФЗ: the applications with amounts of
// their own beyond claims and complaints, and the full exemptions.
#include "RuCalculator.h"
#include "RulesNk2010.h"

class Nk2010KindsCalculator final : public RuCalculator
{
public:
    Nk2010KindsCalculator() : RuCalculator(rulesNk2010(), Inputs::FurtherKinds) { }
};

GSP_DECLARE_CALCULATOR(Nk2010KindsCalculator)
