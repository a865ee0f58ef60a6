#pragma once

// The calculator object of a Russian plug-in: the SDK helper's class over one edition of the
// rules. A plug-in derives from it, names its edition and declares itself:
//
//     class Nk2024Calculator final : public RuCalculator {
//     public:
//         Nk2024Calculator() : RuCalculator(rulesNk2024()) {}
//     };
//     GSP_DECLARE_CALCULATOR(Nk2024Calculator)

#include "GSPCalcPlugin.h"
#include "RuDutyRules.h"

class RuCalculator : public gsp::Calculator
{
public:
    // Claims and complaints, or the edition's further kinds of application: the court choice
    // then lists the kinds («Вид заявления») and the boxes the exemptions.
    enum class Inputs {
        ClaimsAndComplaints,
        FurtherKinds
    };
    explicit RuCalculator(const ruduty::DutyRules &rules, Inputs inputs = Inputs::ClaimsAndComplaints)
        : m_rules(rules), m_inputs(inputs)
    {
    }

    gsp::PlugInfo plugInfo() override;
    gsp::ParamOption paramOption() override;
    gsp::Result calculate(const gsp::CalculationData &data) override;

private:
    // A caption through the program's translation, the original when none comes back.
    std::u16string label(const std::string &text) const;

    const ruduty::DutyRules &m_rules;
    Inputs m_inputs;
};

// Days since 30 December 1899 of a date of the Gregorian calendar.
double oleDate(int year, int month, int day);
