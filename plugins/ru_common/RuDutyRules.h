#pragma once

// The shape of one edition of the Russian court duty rules (Tax Code, chapter 25.3).
// An edition is plain data: the property scales, the fixed amounts and the article numbers the
// explanation cites. Each plug-in owns exactly one edition in a file of its own, so an
// amendment of the law is a new table (or a new plug-in), never a change of the arithmetic.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace ruduty {

// Ten-thousandths of a rouble, as amounts cross the plug-in boundary.
using Currency = std::int64_t;

constexpr Currency kCurrencyPerRouble = 10000;
constexpr Currency roubles(std::int64_t amount)
{
    return amount * kCurrencyPerRouble;
}
constexpr Currency kNoUpperBound = std::numeric_limits<Currency>::max();

// One line of a property scale: for a price up to `upTo` (inclusive) the duty is
// `base` plus `rate` ten-thousandths of the part of the price above `over`.
// A rate of 400 is 4 %, 35 is 0,35 %, 0 makes the line a flat amount.
struct Bracket {
    Currency upTo;
    Currency base;
    int rate;
    Currency over;
};

// What the lines `first` to `last` of a scale rest on when that is not a read text of the
// law: the explanation of a price in those lines says so.
struct ScaleNote {
    std::size_t first;
    std::size_t last;
    const char *text;
};

// A whole scale of ст. 333.19 or ст. 333.21, brackets in ascending order, the last one open.
struct PropertyScale {
    std::vector<Bracket> brackets;
    Currency minimum; // 0: none
    Currency maximum; // 0: none
    std::vector<ScaleNote> notes;
};

// An amount that depends on the kind of payer.
struct ByPayer {
    Currency organisation;
    Currency person;
};

// The duty for a complaint to a higher instance: either a share of the non-property duty
// (`percentOfNonProperty` > 0, as before the 2024 reform) or a fixed amount by payer.
struct ComplaintRule {
    int subpoint;             // subpoint of point 1 of the court's article
    int percentOfNonProperty; // 0: the fixed amount applies
    ByPayer fixed;
};

// The rules of one kind of court: ст. 333.19 for courts of general jurisdiction,
// ст. 333.21 for arbitration courts.
struct CourtRules {
    const char *article;   // "ст. 333.19 НК РФ"
    PropertyScale scale;   // subpoint 1 of point 1
    int orderSubpoint;     // application for a court order
    int orderPercent;      // share of the property duty
    Currency orderMinimum; // 0: none
    int nonPropertySubpoint;
    ByPayer nonProperty;
    int divorceSubpoint; // 0: the court does not dissolve marriages
    Currency divorce;
    ComplaintRule appeal;
    ComplaintRule cassation;
    ComplaintRule supreme;     // the ordinary complaint to the Supreme Court
    ComplaintRule supervisory; // a supervisory complaint (Presidium of the Supreme Court)
    // A cassation complaint against a court order, when the edition names an amount of its
    // own for it (subpoint 0: an ordinary cassation complaint).
    ComplaintRule orderCassation;
    // The article of the exempt payers: point 2 lists them, point 3 limits their exemption
    // for property claims by the threshold. "ст. 333.36 НК РФ"
    const char *exemptionArticle;
    Currency exemptionThreshold;
    // Where the parties' appeal and cassation complaints in a divorce case are free
    // ("пп. 6 п. 1 ст. 333.36 НК РФ"); null when the court hears no divorce.
    const char *divorceComplaintExemption;
};

// How the duty of one further kind of application is found.
enum class Charge {
    Fixed,              // `fixed` by payer, times `multiplier`
    ScalePercent,       // `percent` of the property scale at the entered sum
    NonPropertyPercent, // `percent` of the court's non-property duty
    Free                // the subpoint says the duty is not charged
};

// A further kind of application with an amount of its own (п. 1 ст. 333.19 and ст. 333.21
// beyond the claims and complaints): one entry of the list «Вид заявления».
struct KindRule {
    const char *label;    // the entry as the list shows it
    int court;            // 0: courts of general jurisdiction, 1: arbitration courts
    const char *citation; // "пп. 7 п. 1 ст. 333.21 НК РФ"
    const char *name;     // what the explanation calls the application
    Charge charge;
    ByPayer fixed;
    int percent;
    int multiplier;
    // What the figure rests on when the text of the subpoint itself was not read; null when
    // it was.
    const char *basis;
    const char *note; // a further line of the explanation, or null
    const char *tag;  // names the kind for an exemption limited to it, or null
};

// A payer or a case the law frees from the duty altogether: one tick box.
struct ExemptionRule {
    const char *label;
    int court;            // 0, 1, or -1 for both
    const char *citation; // "пп. 1 п. 1 ст. 333.36 НК РФ"
    const char *text;     // whom and what it frees, for the explanation
    bool kindsOnly;       // offered with the further kinds only (it names one of them)
    const char *basis;    // as in KindRule
    const char *kindTag;  // the only kinds it frees (KindRule::tag), or null for any
};

// Tags of an exemption that name no further kind: the claims calculator's non-property claim
// (the further kinds are never one), and a filing only the claims calculator takes.
constexpr char kNonPropertyClaimTag[] = "non-property-claim";
constexpr char kClaimsOnlyTag[] = "claims-only";

// Table helpers: a fixed amount, a share of the property scale, a share of the non-property
// duty, and a kind the law leaves free.
inline KindRule fixedKind(const char *label, int court, const char *citation, const char *name, ByPayer amount,
    const char *basis = nullptr, const char *note = nullptr, int multiplier = 1)
{
    return KindRule{label, court, citation, name, Charge::Fixed, amount, 0, multiplier, basis, note, nullptr};
}
inline KindRule scaleKind(const char *label, int court, const char *citation, const char *name, int percent,
    const char *basis = nullptr, const char *tag = nullptr)
{
    return KindRule{label, court, citation, name, Charge::ScalePercent, {0, 0}, percent, 1, basis, nullptr, tag};
}
inline KindRule nonPropertyKind(
    const char *label, int court, const char *citation, const char *name, int percent, const char *tag = nullptr)
{
    return KindRule{
        label, court, citation, name, Charge::NonPropertyPercent, {0, 0}, percent, 1, nullptr, nullptr, tag};
}
inline KindRule freeKind(const char *label, int court, const char *citation, const char *name)
{
    return KindRule{label, court, citation, name, Charge::Free, {0, 0}, 0, 1, nullptr, nullptr, nullptr};
}

// The exemptions of п. 1 ст. 333.36 and п. 1 ст. 333.37 that read alike in both editions.
std::vector<ExemptionRule> standingExemptions();
// The further subpoints of п. 1 ст. 333.36 both editions offer, after all the earlier boxes
// (a box's position is what saved settings keep).
std::vector<ExemptionRule> laterGeneralExemptions();
// The payers of п. 1 ст. 333.35 whose exemption reaches court cases, after those.
std::vector<ExemptionRule> article333_35Exemptions();

// One edition with what its plug-in tells the program about itself.
struct DutyRules {
    const char *versionInfo;
    // Which filings the edition applies to, the first line of every explanation.
    const char *applies;
    const char *pluginVersion;
    int dateActBegin;
    int dateActEnd;
    int editionYear, editionMonth, editionDay; // date of the plug-in's tables
    CourtRules general;
    CourtRules arbitration;
    // Refunds of ст. 333.40: a remark when the edition's period began under another rule.
    const char *refundNote;
    std::vector<KindRule> kinds;
    std::vector<ExemptionRule> exemptions;
    // What the plug-in of the further kinds calls its edition in the version list.
    const char *kindsVersionInfo;
};

} // namespace ruduty
