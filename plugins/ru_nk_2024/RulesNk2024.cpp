#include "RulesNk2024.h"

// The rules as amended by 259-ФЗ of 08.08.2024: in force 08.09.2024, applied to applications
// and complaints sent to the court of the instance from 09.09.2024, whenever the case began
// (an appeal sent in 2025 in a case of 2023 pays these amounts).

using namespace ruduty;

const DutyRules &rulesNk2024()
{
    static const DutyRules rules{
        "НК РФ в ред. 259-ФЗ; жалобы и заявления, поданные в суд соответствующей инстанции с 09.09.2024",
        "Применяется НК РФ в редакции 259-ФЗ: к заявлениям и жалобам, поданным в суд "
        "соответствующей инстанции с 09.09.2024, в том числе по делам, начатым раньше.",
        "1.1",
        2024,
        9999,
        2026,
        12,
        16,
        // ст. 333.19: courts of general jurisdiction and justices of the peace.
        CourtRules{
            "ст. 333.19 НК РФ",
            PropertyScale{
                {
                    {roubles(100000), roubles(4000), 0, 0},
                    {roubles(300000), roubles(4000), 300, roubles(100000)},
                    {roubles(500000), roubles(10000), 250, roubles(300000)},
                    {roubles(1000000), roubles(15000), 200, roubles(500000)},
                    {roubles(3000000), roubles(25000), 100, roubles(1000000)},
                    {roubles(8000000), roubles(45000), 70, roubles(3000000)},
                    // The four upper lines are confirmed by independent public calculators
                    // and by the continuity of the scale (each base is the end of the line
                    // before), not yet by a published text of the law.
                    {roubles(24000000), roubles(80000), 35, roubles(8000000)},
                    {roubles(50000000), roubles(136000), 30, roubles(24000000)},
                    {roubles(100000000), roubles(214000), 20, roubles(50000000)},
                    {kNoUpperBound, roubles(314000), 15, roubles(100000000)},
                },
                0,
                roubles(900000),
            },
            2,
            50,
            0, // court order: half, no own minimum
            3,
            ByPayer{roubles(20000), roubles(3000)}, // non-property claim
            5,
            roubles(5000),                                         // divorce
            ComplaintRule{19, 0, {roubles(15000), roubles(3000)}}, // appeal, private complaint
            ComplaintRule{20, 0, {roubles(20000), roubles(5000)}}, // cassation
            ComplaintRule{21, 0, {roubles(25000), roubles(7000)}}, // Supreme Court: cassation
            ComplaintRule{21, 0, {roubles(25000), roubles(7000)}}, // or supervisory complaint
            ComplaintRule{19, 0, {roubles(15000), roubles(3000)}}, // cassation of a court order
            "ст. 333.36 НК РФ",
            roubles(1000000),
            "пп. 6 п. 1 ст. 333.36 НК РФ",
        },
        // ст. 333.21: arbitration courts.
        CourtRules{
            "ст. 333.21 НК РФ",
            PropertyScale{
                {
                    {roubles(100000), roubles(10000), 0, 0},
                    {roubles(1000000), roubles(10000), 500, roubles(100000)},
                    {roubles(10000000), roubles(55000), 300, roubles(1000000)},
                    {roubles(50000000), roubles(325000), 100, roubles(10000000)},
                    {kNoUpperBound, roubles(725000), 50, roubles(50000000)},
                },
                0,
                roubles(10000000),
            },
            3, 50, roubles(8000),                                   // court order: half, at least 8 000
            4, ByPayer{roubles(50000), roubles(15000)},             // non-property claim
            0, 0,                                                   // no divorce in arbitration courts
            ComplaintRule{19, 0, {roubles(30000), roubles(10000)}}, // appeal
            ComplaintRule{20, 0, {roubles(50000), roubles(20000)}}, // cassation
            ComplaintRule{21, 0, {roubles(80000), roubles(30000)}}, // Supreme Court: cassation
            ComplaintRule{21, 0, {roubles(80000), roubles(30000)}}, // or supervisory complaint
            ComplaintRule{19, 0, {roubles(30000), roubles(10000)}}, // cassation of a court order
            // Single source (the law text of ст. 333.37 with its worked example), the best found.
            "ст. 333.37 НК РФ", roubles(1000000),
            nullptr, // no divorce in arbitration courts
        },
    };
    return rules;
}
