#pragma once

// The Russian court duty computed from one edition of the rules, with its explanation.
// Plain C++: the plug-ins wrap it, the tests drive it directly.

#include "RuDutyRules.h"

#include <string>
#include <vector>

namespace ruduty {

// Positions of the choices and tick boxes the plug-ins declare (see optionTexts()).
enum Court {
    GeneralCourt = 0,
    ArbitrationCourt = 1
};
enum Instance {
    FirstInstance = 0,
    AppealInstance = 1,
    CassationInstance = 2,
    SupremeCourt = 3
};
enum Payer {
    Organisation = 0,
    Person = 1
};
// New boxes go after the existing ones: a position is what the program sends.
enum Tick {
    NonPropertyTick = 0,
    CourtOrderTick = 1,
    ExemptionTick = 2,
    DivorceTick = 3,
    SupervisoryTick = 4,
    SettlementRefundTick = 5, // ст. 333.40: 70 / 50 / 30 % on a settlement, refusal, admission
    FullRefundTick = 6,       // ст. 333.40: the whole duty back
    TickCount = 7,
    // The edition's exemptions follow, in the order of DutyRules::exemptions (those offered
    // with the further kinds only are left out of this list).
    FirstExemptionTick = TickCount
};

struct Request {
    int court = GeneralCourt;
    int instance = FirstInstance;
    int payer = Organisation;
    std::vector<bool> ticks; // shorter than TickCount: the missing boxes are unticked
    // The plug-in of the further kinds: `kind` is the position in DutyRules::kinds (the
    // program's court choice), and the boxes are the edition's exemptions, all of them.
    bool furtherKinds = false;
    int kind = 0;
    Currency price = 0; // the claim price
    bool wantText = true;
};

struct Answer {
    Currency value = 0; // the duty in full roubles, as Currency
    std::string text;   // UTF-8, several lines; empty unless asked for
};

Answer calculate(const DutyRules &rules, const Request &request);

// The duty of the property scale at `price` before rounding, in units of 1e-10 rouble
// (exact for any price in ten-thousandths). A price of 0 or below gives 0.
std::int64_t exactScaleDuty(const PropertyScale &scale, Currency price);

// The captions and entries both plug-ins declare, UTF-8.
struct OptionTexts {
    std::string courtCaption;
    std::vector<std::string> courts;
    std::string instanceCaption;
    std::vector<std::string> instances;
    std::string payerCaption;
    std::vector<std::string> payers;
    std::string ticksCaption;
    std::vector<std::string> ticks;
};
const OptionTexts &optionTexts();

// The boxes of the calculator of claims and complaints: the fixed ones, then the edition's
// exemptions.
std::vector<std::string> tickTexts(const DutyRules &rules);

// The inputs of the plug-in of the further kinds.
struct KindOptionTexts {
    std::string kindCaption;
    std::vector<std::string> kinds;
    std::string ticksCaption;
    std::vector<std::string> ticks; // every exemption of the edition
};
KindOptionTexts kindOptionTexts(const DutyRules &rules);

// Number formatting of the explanation, exposed for the tests: Russian digit groups (no-break
// space), a decimal comma, at least `minDecimals` of the `decimals` places, the rest trimmed
// when zero. `value` counts units of 10^-decimals.
std::string formatFixed(std::int64_t value, int decimals, int minDecimals);

} // namespace ruduty
