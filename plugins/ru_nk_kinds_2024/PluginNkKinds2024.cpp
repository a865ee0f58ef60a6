// Calculator plug-in for the Russian court duty as amended by 259-ФЗ: the applications with
// amounts of their own beyond claims and complaints, and the full exemptions.
#include "RuCalculator.h"
#include "RulesNk2024.h"

class Nk2024KindsCalculator final : public RuCalculator
{
public:
    Nk2024KindsCalculator() : RuCalculator(rulesNk2024(), Inputs::FurtherKinds) { }
};

GSP_DECLARE_CALCULATOR(Nk2024KindsCalculator)
