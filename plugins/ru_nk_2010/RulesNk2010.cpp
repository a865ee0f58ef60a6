#include "RulesNk2010.h"

// The rules for claims filed from 29.01.2010 (374-ФЗ) to 08.09.2024, the day before the
// 259-ФЗ amounts apply. The scales stayed the same over the whole period; the fixed amounts
// are those of the 2015–2024 edition, the one every filing of recent years used (the earlier
// 2010–2014 amounts are not sourced well enough to offer).

using namespace ruduty;

const DutyRules &rulesNk2010()
{
    static const DutyRules rules{
        "НК РФ, ред. 374-ФЗ (иски, поданные до 09.09.2024)",
        "1.0",
        2010,
        2024,
        2026, 12, 15,
        // ст. 333.19: courts of general jurisdiction and justices of the peace.
        CourtRules{
            "ст. 333.19 НК РФ",
            PropertyScale{
                {
                    {roubles(20000), 0, 400, 0},
                    {roubles(100000), roubles(800), 300, roubles(20000)},
                    {roubles(200000), roubles(3200), 200, roubles(100000)},
                    {roubles(1000000), roubles(5200), 100, roubles(200000)},
                    {kNoUpperBound, roubles(13200), 50, roubles(1000000)},
                },
                roubles(400),
                roubles(60000),
            },
            2, 50, 0,                                  // court order: half the claim duty
            3, ByPayer{roubles(6000), roubles(300)},   // non-property claim
            5, roubles(600),                           // divorce
            ComplaintRule{9, 50, {}},                  // appeal: half the non-property duty
            ComplaintRule{9, 50, {}},                  // cassation: the same subpoint
            // Complaint to the Supreme Court: the non-property amount. Single source (a
            // web page on the Supreme Court's own details, matched by one public
            // calculator); the best figure found.
            ComplaintRule{3, 100, {}},
            ComplaintRule{0, 0, {}},
            "п. 2 и 3 ст. 333.36 НК РФ",
            roubles(1000000),
        },
        // ст. 333.21: arbitration courts.
        CourtRules{
            "ст. 333.21 НК РФ",
            PropertyScale{
                {
                    {roubles(100000), 0, 400, 0},
                    {roubles(200000), roubles(4000), 300, roubles(100000)},
                    {roubles(1000000), roubles(7000), 200, roubles(200000)},
                    {roubles(2000000), roubles(23000), 100, roubles(1000000)},
                    {kNoUpperBound, roubles(33000), 50, roubles(2000000)},
                },
                roubles(2000),
                roubles(200000),
            },
            3, 50, 0,                                  // court order (so at least 1 000)
            4, ByPayer{roubles(6000), roubles(6000)},  // one rate for every payer
            0, 0,                                      // no divorce in arbitration courts
            ComplaintRule{12, 50, {}},                 // appeal, cassation and the Supreme
            ComplaintRule{12, 50, {}},                 // Court alike: half the non-property
            ComplaintRule{12, 50, {}},                 // duty
            ComplaintRule{0, 0, {}},
            // The reduction by the duty at 1 000 000 for arbitration is confirmed for the 2024
            // edition only; that this edition had the same construction is unconfirmed, but it
            // is the best available reading.
            "п. 2 и 3 ст. 333.37 НК РФ",
            roubles(1000000),
        },
    };
    return rules;
}
