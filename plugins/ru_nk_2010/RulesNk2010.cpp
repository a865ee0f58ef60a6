#include "RulesNk2010.h"

// The rules before 259-ФЗ, for applications and complaints sent to the court of the instance
// from 01.01.2015 to 08.09.2024. The scales are those of 374-ФЗ (from 29.01.2010); the fixed
// amounts are those in force from 2015. The lower fixed amounts of 2010–2014 are not offered:
// the edition declares 2015 as its first year instead of claiming amounts it does not have.

using namespace ruduty;

namespace {

// The court of a kind or an exemption, as the program's court choice counts them.
constexpr int kGeneral = 0;
constexpr int kArbitration = 1;

// Of the further kinds only those whose amounts of 2015–2024 are confirmed by two sources.
std::vector<KindRule> kinds()
{
    std::vector<KindRule> k{
        fixedKind("СОЮ: особое производство, в том числе установление фактов, имеющих юридическое значение "
                  "(пп. 8 п. 1 ст. 333.19)",
            kGeneral, "пп. 8 п. 1 ст. 333.19 НК РФ", "Заявление по делам особого производства",
            {roubles(300), roubles(300)}),
        fixedKind("АС: спор о заключении, изменении, расторжении договора, о недействительности сделки "
                  "(пп. 2 п. 1 ст. 333.21)",
            kArbitration, "пп. 2 п. 1 ст. 333.21 НК РФ",
            "Исковое заявление по спору о договоре или о недействительности сделки", {roubles(6000), roubles(6000)}),
    };
    k[0].tag = "facts";
    return k;
}

// The exemptions of this edition: those both editions share, the later subpoints of п. 1
// ст. 333.36, the applications and complaints пп. 7 freed before 259-ФЗ gave them amounts of
// their own, then the payers of ст. 333.35. Each new box goes last.
std::vector<ExemptionRule> exemptions()
{
    std::vector<ExemptionRule> e = standingExemptions();
    for (ExemptionRule &rule : laterGeneralExemptions())
        e.push_back(rule);
    e.push_back({"Освобождение: отсрочка исполнения, пересмотр, жалоба на пристава, частная жалоба и др. "
                 "(пп. 7 п. 1 ст. 333.36)",
        kGeneral, "пп. 7 п. 1 ст. 333.36 НК РФ",
        "организации и физические лица — при подаче в суд заявлений об отсрочке (рассрочке) исполнения "
        "решений, об изменении способа или порядка исполнения решений, о повороте исполнения решения, "
        "о восстановлении пропущенных сроков, о пересмотре решения, определения или постановления суда по "
        "вновь открывшимся обстоятельствам, о пересмотре заочного решения судом, вынесшим это решение; жалоб на "
        "действия (бездействие) судебного пристава-исполнителя и на постановления по делам об административных "
        "правонарушениях, вынесенные уполномоченными органами; частных жалоб на определения суда, в том числе об "
        "обеспечении иска или о замене одного вида обеспечения другим, о прекращении или приостановлении "
        "производства по делу, об отказе в сложении или уменьшении размера наложенного судом штрафа",
        false,
        "Текст подпункта сверен по редакции НК РФ от 22.07.2005 (начало подпункта) и по переводу редакции "
        "после 2014 г.",
        kClaimsOnlyTag});
    for (ExemptionRule &rule : article333_35Exemptions())
        e.push_back(rule);
    return e;
}

} // namespace

const DutyRules &rulesNk2010()
{
    static const DutyRules rules{
        "НК РФ до 259-ФЗ; жалобы и заявления, поданные в суд соответствующей инстанции до 09.09.2024",
        "Применяется НК РФ в редакции до 259-ФЗ: к заявлениям и жалобам, поданным в суд "
        "соответствующей инстанции до 09.09.2024 (размеры, действовавшие с 01.01.2015).",
        "1.1",
        2015,
        2024,
        2026,
        12,
        16,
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
                {},
            },
            2,
            50,
            0, // court order: half the claim duty
            3,
            ByPayer{roubles(6000), roubles(300)}, // non-property claim
            5,
            roubles(600),             // divorce
            ComplaintRule{9, 50, {}}, // appeal: half the non-property duty
            ComplaintRule{9, 50, {}}, // cassation: the same subpoint
            // The ordinary way to the Supreme Court under the civil procedure of these years
            // is a cassation complaint, so the same half of the non-property duty.
            ComplaintRule{9, 50, {}},
            // A supervisory complaint: the full non-property duty.
            ComplaintRule{4, 100, {}},
            ComplaintRule{0, 0, {}},
            "ст. 333.36 НК РФ",
            roubles(1000000),
            "пп. 6 п. 1 ст. 333.36 НК РФ",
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
                {},
            },
            3, 50, 0,                                 // court order (so at least 1 000)
            4, ByPayer{roubles(6000), roubles(6000)}, // one rate for every payer
            0, 0,                                     // no divorce in arbitration courts
            ComplaintRule{12, 50, {}},                // appeal, cassation, the Supreme
            ComplaintRule{12, 50, {}},                // Court and supervision alike: half
            ComplaintRule{12, 50, {}},                // the non-property duty
            ComplaintRule{12, 50, {}}, ComplaintRule{0, 0, {}},
            // The reduction by the duty at 1 000 000 for arbitration is confirmed for the 2024
            // edition only; that this edition had the same construction is unconfirmed, but it
            // is the best available reading.
            "ст. 333.37 НК РФ", roubles(1000000),
            nullptr, // no divorce in arbitration courts
        },
        "Возврат 70 / 50 / 30 % действует для действий, совершённых с 25.10.2019 (дата по сообщениям о законе, "
        "его текст не прочитан); раньше при мировом соглашении, отказе от иска и признании иска возвращалось "
        "50 % и только в арбитражных судах.",
        kinds(),
        exemptions(),
        "НК РФ до 259-ФЗ: другие заявления (подтверждённые размеры) и освобождения; поданные до 09.09.2024",
    };
    return rules;
}
