// The arithmetic and the explanations of the Russian duty rules, driven directly (the
// plug-ins wrap the same code; their own test goes through the program's manager).

#include "RuDuty.h"
#include "RulesNk2010.h"
#include "RulesNk2024.h"
#include "tests/support/TestEnvironment.h"

#include <QLocale>
#include <QStandardPaths>
#include <QTest>

using namespace ruduty;

Q_DECLARE_METATYPE(const ruduty::DutyRules *)
Q_DECLARE_METATYPE(ruduty::Request)

namespace {

// "800.0003" -> units of 1e-10 rouble, exactly.
qint64 exact(const char *text)
{
    const QString s = QString::fromLatin1(text);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    QString fraction = dot < 0 ? QString() : s.mid(dot + 1);
    fraction = fraction.leftJustified(10, QLatin1Char('0'));
    return (dot < 0 ? s : s.left(dot)).toLongLong() * 10000000000LL + fraction.toLongLong();
}

// Kopecks -> Currency.
Currency kop(qint64 kopecks)
{
    return kopecks * 100;
}

QString plain(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size())).replace(QChar(0x00A0), QLatin1Char(' '));
}

const DutyRules *versionA()
{
    return &rulesNk2010();
}
const DutyRules *versionB()
{
    return &rulesNk2024();
}

Request request(int court, int instance, int payer, Currency price, std::vector<bool> ticks = {})
{
    Request r;
    r.court = court;
    r.instance = instance;
    r.payer = payer;
    r.price = price;
    r.ticks = std::move(ticks);
    return r;
}

const std::vector<bool> nonProperty{true};
const std::vector<bool> order{false, true};
const std::vector<bool> exemption{false, false, true};
const std::vector<bool> divorce{false, false, false, true};
const std::vector<bool> supervisory{false, false, false, false, true};

// The position of the one kind whose entry contains `part`; -1 when none or several do.
int kindAt(const DutyRules &rules, const char *part)
{
    int found = -1;
    for (std::size_t i = 0; i < rules.kinds.size(); ++i) {
        if (std::string(rules.kinds[i].label).find(part) == std::string::npos)
            continue;
        if (found >= 0)
            return -1;
        found = int(i);
    }
    return found;
}

// The boxes of the further kinds' plug-in with the exemption whose entry contains `part`.
std::vector<bool> exemptionBox(const DutyRules &rules, const char *part)
{
    std::vector<bool> ticks(rules.exemptions.size(), false);
    for (std::size_t i = 0; i < rules.exemptions.size(); ++i)
        ticks[i] = std::string(rules.exemptions[i].label).find(part) != std::string::npos;
    return ticks;
}

// The boxes of the claims calculator with the exemption whose entry contains `part` (and `extra`).
std::vector<bool> mainExemptionBox(const DutyRules &rules, const char *part, std::vector<int> extra = {})
{
    std::vector<bool> ticks(std::size_t(FirstExemptionTick), false);
    for (const ExemptionRule &rule : rules.exemptions) {
        if (!rule.kindsOnly)
            ticks.push_back(std::string(rule.label).find(part) != std::string::npos);
    }
    for (int tick : extra)
        ticks[std::size_t(tick)] = true;
    return ticks;
}

std::vector<bool> boxes(std::initializer_list<int> ticked)
{
    std::vector<bool> ticks(std::size_t(TickCount), false);
    for (int tick : ticked)
        ticks[std::size_t(tick)] = true;
    return ticks;
}

Request kindRequest(const DutyRules &rules, const char *kind, int payer, Currency price, std::vector<bool> ticks = {})
{
    Request r;
    r.furtherKinds = true;
    r.kind = kindAt(rules, kind);
    r.payer = payer;
    r.price = price;
    r.ticks = std::move(ticks);
    return r;
}

} // namespace

class TestRuDuty : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::enterTestMode(); }

    // Every scale: ascending limits, an open last line, no jump at any limit, the cap reached.
    void tablesAreContinuous_data()
    {
        QTest::addColumn<const DutyRules *>("rules");
        QTest::addColumn<int>("court");
        QTest::newRow("2010 general") << versionA() << int(GeneralCourt);
        QTest::newRow("2010 arbitration") << versionA() << int(ArbitrationCourt);
        QTest::newRow("2024 general") << versionB() << int(GeneralCourt);
        QTest::newRow("2024 arbitration") << versionB() << int(ArbitrationCourt);
    }
    void tablesAreContinuous()
    {
        QFETCH(const DutyRules *, rules);
        QFETCH(int, court);
        const PropertyScale &scale = court == ArbitrationCourt ? rules->arbitration.scale : rules->general.scale;
        QVERIFY(!scale.brackets.empty());
        QCOMPARE(scale.brackets.back().upTo, kNoUpperBound);
        QVERIFY(scale.maximum > 0);
        for (std::size_t i = 0; i + 1 < scale.brackets.size(); ++i) {
            const Bracket &low = scale.brackets[i];
            const Bracket &high = scale.brackets[i + 1];
            QVERIFY(low.upTo < high.upTo);
            QCOMPARE(high.over, low.upTo);
            // The upper line's formula at the limit gives what the lower line gives there.
            const qint64 lowEnd = low.base * 1000000 + (low.upTo - low.over) * low.rate * 100;
            QCOMPARE(high.base * 1000000, lowEnd);
        }
    }

    // N and N + 0,01 at every limit, the minimum and the cap, exact before rounding.
    void scaleBoundaries_data()
    {
        QTest::addColumn<const DutyRules *>("rules");
        QTest::addColumn<int>("court");
        QTest::addColumn<qint64>("kopecks");
        QTest::addColumn<qint64>("expected");
        struct Row {
            const char *name;
            const DutyRules *rules;
            int court;
            qint64 kopecks;
            const char *duty;
        };
        const Row rows[] = {
            {"A general 9 999,99 minimum", versionA(), GeneralCourt, 999999, "400"},
            {"A general 10 000", versionA(), GeneralCourt, 1000000, "400"},
            {"A general 10 000,01", versionA(), GeneralCourt, 1000001, "400.0004"},
            {"A general 20 000", versionA(), GeneralCourt, 2000000, "800"},
            {"A general 20 000,01", versionA(), GeneralCourt, 2000001, "800.0003"},
            {"A general 100 000", versionA(), GeneralCourt, 10000000, "3200"},
            {"A general 100 000,01", versionA(), GeneralCourt, 10000001, "3200.0002"},
            {"A general 200 000", versionA(), GeneralCourt, 20000000, "5200"},
            {"A general 200 000,01", versionA(), GeneralCourt, 20000001, "5200.0001"},
            {"A general 1 000 000", versionA(), GeneralCourt, 100000000, "13200"},
            {"A general 1 000 000,01", versionA(), GeneralCourt, 100000001, "13200.00005"},
            {"A general 10 359 999,99", versionA(), GeneralCourt, 1035999999, "59999.99995"},
            {"A general 10 360 000 cap", versionA(), GeneralCourt, 1036000000, "60000"},
            {"A general 10 360 000,01", versionA(), GeneralCourt, 1036000001, "60000"},
            {"A arbitration 49 999,99", versionA(), ArbitrationCourt, 4999999, "2000"},
            {"A arbitration 50 000,01", versionA(), ArbitrationCourt, 5000001, "2000.0004"},
            {"A arbitration 100 000", versionA(), ArbitrationCourt, 10000000, "4000"},
            {"A arbitration 100 000,01", versionA(), ArbitrationCourt, 10000001, "4000.0003"},
            {"A arbitration 200 000", versionA(), ArbitrationCourt, 20000000, "7000"},
            {"A arbitration 200 000,01", versionA(), ArbitrationCourt, 20000001, "7000.0002"},
            {"A arbitration 1 000 000", versionA(), ArbitrationCourt, 100000000, "23000"},
            {"A arbitration 1 000 000,01", versionA(), ArbitrationCourt, 100000001, "23000.0001"},
            {"A arbitration 2 000 000", versionA(), ArbitrationCourt, 200000000, "33000"},
            {"A arbitration 2 000 000,01", versionA(), ArbitrationCourt, 200000001, "33000.00005"},
            {"A arbitration 35 400 000 cap", versionA(), ArbitrationCourt, 3540000000, "200000"},
            {"A arbitration 35 400 000,01", versionA(), ArbitrationCourt, 3540000001, "200000"},
            {"B general 0,01 flat", versionB(), GeneralCourt, 1, "4000"},
            {"B general 100 000", versionB(), GeneralCourt, 10000000, "4000"},
            {"B general 100 000,01", versionB(), GeneralCourt, 10000001, "4000.0003"},
            {"B general 300 000", versionB(), GeneralCourt, 30000000, "10000"},
            {"B general 300 000,01", versionB(), GeneralCourt, 30000001, "10000.00025"},
            {"B general 500 000", versionB(), GeneralCourt, 50000000, "15000"},
            {"B general 500 000,01", versionB(), GeneralCourt, 50000001, "15000.0002"},
            {"B general 1 000 000", versionB(), GeneralCourt, 100000000, "25000"},
            {"B general 1 000 000,01", versionB(), GeneralCourt, 100000001, "25000.0001"},
            {"B general 3 000 000", versionB(), GeneralCourt, 300000000, "45000"},
            {"B general 3 000 000,01", versionB(), GeneralCourt, 300000001, "45000.00007"},
            {"B general 8 000 000", versionB(), GeneralCourt, 800000000, "80000"},
            {"B general 8 000 000,01", versionB(), GeneralCourt, 800000001, "80000.000035"},
            {"B general 24 000 000", versionB(), GeneralCourt, 2400000000, "136000"},
            {"B general 24 000 000,01", versionB(), GeneralCourt, 2400000001, "136000.00003"},
            {"B general 50 000 000", versionB(), GeneralCourt, 5000000000, "214000"},
            {"B general 50 000 000,01", versionB(), GeneralCourt, 5000000001, "214000.00002"},
            {"B general 100 000 000", versionB(), GeneralCourt, 10000000000, "314000"},
            {"B general 100 000 000,01", versionB(), GeneralCourt, 10000000001, "314000.000015"},
            {"B general 490 666 666,66", versionB(), GeneralCourt, 49066666666, "899999.99999"},
            {"B general 490 666 666,67 cap", versionB(), GeneralCourt, 49066666667, "900000"},
            {"B arbitration 100 000", versionB(), ArbitrationCourt, 10000000, "10000"},
            {"B arbitration 100 000,01", versionB(), ArbitrationCourt, 10000001, "10000.0005"},
            {"B arbitration 1 000 000", versionB(), ArbitrationCourt, 100000000, "55000"},
            {"B arbitration 1 000 000,01", versionB(), ArbitrationCourt, 100000001, "55000.0003"},
            {"B arbitration 10 000 000", versionB(), ArbitrationCourt, 1000000000, "325000"},
            {"B arbitration 10 000 000,01", versionB(), ArbitrationCourt, 1000000001, "325000.0001"},
            {"B arbitration 50 000 000", versionB(), ArbitrationCourt, 5000000000, "725000"},
            {"B arbitration 50 000 000,01", versionB(), ArbitrationCourt, 5000000001, "725000.00005"},
            {"B arbitration 1 905 000 000 cap", versionB(), ArbitrationCourt, 190500000000, "10000000"},
            {"B arbitration 1 905 000 000,01", versionB(), ArbitrationCourt, 190500000001, "10000000"},
        };
        for (const Row &row : rows)
            QTest::newRow(row.name) << row.rules << row.court << row.kopecks << exact(row.duty);
    }
    void scaleBoundaries()
    {
        QFETCH(const DutyRules *, rules);
        QFETCH(int, court);
        QFETCH(qint64, kopecks);
        QFETCH(qint64, expected);
        const PropertyScale &scale = court == ArbitrationCourt ? rules->arbitration.scale : rules->general.scale;
        QCOMPARE(exactScaleDuty(scale, kop(kopecks)), expected);
    }

    // Rounding to full roubles happens once, on the final amount; 50 kopecks go up.
    void rounding_data()
    {
        QTest::addColumn<const DutyRules *>("rules");
        QTest::addColumn<int>("court");
        QTest::addColumn<qint64>("kopecks");
        QTest::addColumn<std::vector<bool>>("ticks");
        QTest::addColumn<qint64>("roubles");
        QTest::newRow("A 20 001 -> 800,03")
            << versionA() << int(GeneralCourt) << 2000100LL << std::vector<bool>{} << 800LL;
        QTest::newRow("A 20 050 -> 801,50 up")
            << versionA() << int(GeneralCourt) << 2005000LL << std::vector<bool>{} << 802LL;
        QTest::newRow("B 100 016,66 -> 4 000,4998")
            << versionB() << int(GeneralCourt) << 10001666LL << std::vector<bool>{} << 4000LL;
        QTest::newRow("B 100 016,67 -> 4 000,5001")
            << versionB() << int(GeneralCourt) << 10001667LL << std::vector<bool>{} << 4001LL;
        QTest::newRow("B 333 333 -> 10 833,325")
            << versionB() << int(GeneralCourt) << 33333300LL << std::vector<bool>{} << 10833LL;
        // Halving the exact 10 000,60 gives 5 000,30; rounding the claim duty first would give 5 001.
        QTest::newRow("B order 300 024 -> 5 000,30")
            << versionB() << int(GeneralCourt) << 30002400LL << order << 5000LL;
        QTest::newRow("A order 20 050 -> 400,75") << versionA() << int(GeneralCourt) << 2005000LL << order << 401LL;
        QTest::newRow("A exemption 1 000 000,01 -> 0,00005")
            << versionA() << int(GeneralCourt) << 100000001LL << exemption << 0LL;
        QTest::newRow("B exemption 1 000 050 -> 0,50")
            << versionB() << int(GeneralCourt) << 100005000LL << exemption << 1LL;
    }
    void rounding()
    {
        QFETCH(const DutyRules *, rules);
        QFETCH(int, court);
        QFETCH(qint64, kopecks);
        QFETCH(std::vector<bool>, ticks);
        QFETCH(qint64, roubles);
        const Answer answer = calculate(*rules, request(court, FirstInstance, Person, kop(kopecks), ticks));
        QCOMPARE(answer.value, roubles * 10000);
    }

    // The explanation names the rule with its article, fills in the formula, and gives the
    // exact and the rounded amount.
    void explanation_data()
    {
        QTest::addColumn<const DutyRules *>("rules");
        QTest::addColumn<int>("court");
        QTest::addColumn<int>("instance");
        QTest::addColumn<int>("payer");
        QTest::addColumn<qint64>("kopecks");
        QTest::addColumn<std::vector<bool>>("ticks");
        QTest::addColumn<QStringList>("lines"); // "!…": no line may contain the rest
        QTest::newRow("B property bracket")
            << versionB() << int(GeneralCourt) << int(FirstInstance) << int(Person) << 33333300LL << std::vector<bool>{}
            << QStringList{QStringLiteral("!расчётных программ"),
                   QStringLiteral("Суд общей юрисдикции; Первая инстанция; Физическое лицо."),
                   QStringLiteral(
                       "Исковое заявление имущественного характера, подлежащее оценке: пп. 1 п. 1 ст. 333.19 НК РФ."),
                   QStringLiteral("Цена иска 333 333,00 руб.; свыше 300 000 до 500 000 руб.: 10 000 руб. плюс 2,5 % "
                                  "суммы, превышающей 300 000 руб."),
                   QStringLiteral(
                       "10 000,00 + 2,5 % × (333 333,00 − 300 000,00) = 10 000,00 + 833,325 = 10 833,325 руб."),
                   QStringLiteral("Точная сумма: 10 833,325 руб."),
                   QStringLiteral("Госпошлина с округлением до полного рубля (п. 6 ст. 52 НК РФ): 10 833 руб.")};
        QTest::newRow("B flat first bracket")
            << versionB() << int(ArbitrationCourt) << int(FirstInstance) << int(Person) << 5000000LL
            << std::vector<bool>{}
            << QStringList{
                   QStringLiteral(
                       "Исковое заявление имущественного характера, подлежащее оценке: пп. 1 п. 1 ст. 333.21 НК РФ."),
                   QStringLiteral("Цена иска 50 000,00 руб.; до 100 000 руб.: 10 000 руб."),
                   QStringLiteral("В этом интервале госпошлина не зависит от цены иска: 10 000,00 руб.")};
        QTest::newRow("A minimum")
            << versionA() << int(GeneralCourt) << int(FirstInstance) << int(Organisation) << 500000LL
            << std::vector<bool>{}
            << QStringList{
                   QStringLiteral("Цена иска 5 000,00 руб.; до 20 000 руб.: 4 % цены иска, но не менее 400 руб."),
                   QStringLiteral("4 % × 5 000,00 = 200,00 руб."),
                   QStringLiteral("Это меньше наименьшего размера: применяется 400,00 руб."),
                   QStringLiteral("Госпошлина с округлением до полного рубля (п. 6 ст. 52 НК РФ): 400 руб.")};
        QTest::newRow("A cap")
            << versionA() << int(GeneralCourt) << int(FirstInstance) << int(Organisation) << 2000000000LL
            << std::vector<bool>{}
            << QStringList{QStringLiteral("Цена иска 20 000 000,00 руб.; свыше 1 000 000 руб.: 13 200 руб. плюс 0,5 % "
                                          "суммы, превышающей 1 000 000 руб., но не более 60 000 руб."),
                   QStringLiteral(
                       "13 200,00 + 0,5 % × (20 000 000,00 − 1 000 000,00) = 13 200,00 + 95 000,00 = 108 200,00 руб."),
                   QStringLiteral("Это больше наибольшего размера: применяется 60 000,00 руб.")};
        QTest::newRow("B arbitration order minimum")
            << versionB() << int(ArbitrationCourt) << int(FirstInstance) << int(Organisation) << 20000000LL << order
            << QStringList{QStringLiteral("Заявление о вынесении судебного приказа: пп. 3 п. 1 ст. 333.21 НК РФ — 50 % "
                                          "госпошлины по пп. 1 п. 1 ст. 333.21 НК РФ, но не менее 8 000 руб."),
                   QStringLiteral("50 % × 15 000,00 = 7 500,00 руб."),
                   QStringLiteral("Это меньше наименьшего размера: применяется 8 000,00 руб.")};
        QTest::newRow("A exemption")
            << versionA() << int(GeneralCourt) << int(FirstInstance) << int(Person) << 300000000LL << exemption
            << QStringList{
                   QStringLiteral(
                       "Льгота (п. 2 и 3 ст. 333.36 НК РФ): при цене иска не более 1 000 000 руб. госпошлина не "
                       "уплачивается; при большей цене она уменьшается на госпошлину при цене иска 1 000 000 руб."),
                   QStringLiteral("Госпошлина при цене иска 1 000 000 руб.: 13 200,00 руб."),
                   QStringLiteral("23 200,00 − 13 200,00 = 10 000,00 руб."),
                   QStringLiteral("Госпошлина с округлением до полного рубля (п. 6 ст. 52 НК РФ): 10 000 руб.")};
        QTest::newRow("A appeal share")
            << versionA() << int(GeneralCourt) << int(AppealInstance) << int(Person) << 0LL << std::vector<bool>{}
            << QStringList{
                   QStringLiteral("Апелляционная жалоба: пп. 9 п. 1 ст. 333.19 НК РФ — 50 % госпошлины, установленной "
                                  "пп. 3 п. 1 ст. 333.19 НК РФ для исковых заявлений неимущественного характера (для "
                                  "физических лиц 300 руб., для организаций 6 000 руб.)."),
                   QStringLiteral("50 % × 300,00 = 150,00 руб.")};
        QTest::newRow("A Supreme Court cassation")
            << versionA() << int(GeneralCourt) << int(SupremeCourt) << int(Organisation) << 0LL << std::vector<bool>{}
            << QStringList{QStringLiteral(
                               "Кассационная жалоба в Верховный Суд РФ: пп. 9 п. 1 ст. 333.19 НК РФ — 50 % госпошлины, "
                               "установленной пп. 3 п. 1 ст. 333.19 НК РФ для исковых заявлений неимущественного "
                               "характера (для физических лиц 300 руб., для организаций 6 000 руб.)."),
                   QStringLiteral("50 % × 6 000,00 = 3 000,00 руб.")};
        QTest::newRow("A supervisory complaint")
            << versionA() << int(GeneralCourt) << int(SupremeCourt) << int(Person) << 0LL << supervisory
            << QStringList{QStringLiteral(
                               "Надзорная жалоба в Президиум Верховного Суда РФ: пп. 4 п. 1 ст. 333.19 НК РФ — в "
                               "размере госпошлины, установленной пп. 3 п. 1 ст. 333.19 НК РФ для исковых заявлений "
                               "неимущественного характера (для физических лиц 300 руб., для организаций 6 000 руб.)."),
                   QStringLiteral("Госпошлина с округлением до полного рубля (п. 6 ст. 52 НК РФ): 300 руб.")};
        QTest::newRow("B divorce appeal")
            << versionB() << int(GeneralCourt) << int(AppealInstance) << int(Person) << 0LL << divorce
            << QStringList{QStringLiteral("Апелляционная жалоба по иску о расторжении брака: стороны освобождены от "
                                          "уплаты госпошлины (пп. 6 п. 1 ст. 333.36 НК РФ)."),
                   QStringLiteral("Госпошлина не уплачивается."), QStringLiteral("Результат: 0 руб.")};
        QTest::newRow("A divorce supervisory complaint")
            << versionA() << int(GeneralCourt) << int(SupremeCourt) << int(Person) << 0LL
            << std::vector<bool>{false, false, false, true, true}
            << QStringList{
                   QStringLiteral("Освобождение по пп. 6 п. 1 ст. 333.36 НК РФ касается апелляционных и кассационных "
                                  "жалоб по искам о расторжении брака; надзорная жалоба оплачивается."),
                   QStringLiteral("Госпошлина с округлением до полного рубля (п. 6 ст. 52 НК РФ): 300 руб.")};
        QTest::newRow("B exempt payer, non-property")
            << versionB() << int(GeneralCourt) << int(FirstInstance) << int(Person) << 0LL
            << std::vector<bool>{true, false, true}
            << QStringList{
                   QStringLiteral("Исковое заявление неимущественного характера или имущественного, не подлежащее "
                                  "оценке: плательщик, названный в п. 2 ст. 333.36 НК РФ, освобождён от уплаты "
                                  "госпошлины. Ограничение ценой иска 1 000 000 руб. (п. 3 ст. 333.36 НК РФ) относится "
                                  "только к исковым заявлениям имущественного характера."),
                   QStringLiteral("Результат: 0 руб.")};
        QTest::newRow("A exempt payer, divorce")
            << versionA() << int(GeneralCourt) << int(FirstInstance) << int(Person) << 0LL
            << std::vector<bool>{false, false, true, true}
            << QStringList{
                   QStringLiteral("Исковое заявление о расторжении брака: плательщик, названный в п. 2 ст. 333.36 НК "
                                  "РФ, освобождён от уплаты госпошлины. Ограничение ценой иска 1 000 000 руб. (п. 3 "
                                  "ст. 333.36 НК РФ) относится только к исковым заявлениям имущественного характера.")};
        QTest::newRow("B exempt payer, arbitration non-property")
            << versionB() << int(ArbitrationCourt) << int(FirstInstance) << int(Person) << 0LL
            << std::vector<bool>{true, false, true}
            << QStringList{QStringLiteral(
                   "Исковое заявление неимущественного характера или имущественного, не подлежащее оценке: плательщик, "
                   "названный в п. 2 ст. 333.37 НК РФ, освобождён от уплаты госпошлины. Ограничение ценой иска 1 000 "
                   "000 руб. (п. 3 ст. 333.37 НК РФ) относится только к исковым заявлениям имущественного характера.")};
        // Above 8 000 000 the lines rest on calculators, and the explanation says so:
        // 80 000 + 0,35 % × 2 000 000 = 87 000; 314 000 + 0,15 % × 100 000 000 = 464 000.
        const QString upperLines = QStringLiteral(
            "Эта строка шкалы (цена иска свыше 8 000 000 руб.) взята из независимых расчётных программ и сходится с "
            "непрерывностью шкалы (начальная сумма строки равна итогу предыдущей); опубликованный текст этих строк "
            "пп. 1 п. 1 ст. 333.19 в редакции 259-ФЗ не прочитан — сверьте размер с действующим текстом.");
        QTest::newRow("B property above 8 000 000")
            << versionB() << int(GeneralCourt) << int(FirstInstance) << int(Organisation) << 1000000000LL
            << std::vector<bool>{}
            << QStringList{QStringLiteral("!свыше 100 000 000 руб.) взята"), upperLines,
                   QStringLiteral("Госпошлина с округлением до полного рубля (п. 6 ст. 52 НК РФ): 87 000 руб.")};
        QTest::newRow("B property above 100 000 000")
            << versionB() << int(GeneralCourt) << int(FirstInstance) << int(Organisation) << 20000000000LL
            << std::vector<bool>{}
            << QStringList{QStringLiteral("!свыше 8 000 000 руб.) взята"),
                   QStringLiteral("Эта строка шкалы (цена иска свыше 100 000 000 руб.) взята из независимых "
                                  "расчётных программ и сходится с непрерывностью шкалы; наибольший размер 900 000 "
                                  "руб. подтверждён и опубликованным обзором, но текст строки в редакции 259-ФЗ не "
                                  "прочитан — сверьте размер с действующим текстом."),
                   QStringLiteral("Госпошлина с округлением до полного рубля (п. 6 ст. 52 НК РФ): 464 000 руб.")};
        QTest::newRow("B court order above 8 000 000, half of 87 000")
            << versionB() << int(GeneralCourt) << int(FirstInstance) << int(Organisation) << 1000000000LL << order
            << QStringList{upperLines,
                   QStringLiteral("Госпошлина с округлением до полного рубля (п. 6 ст. 52 НК РФ): 43 500 руб.")};
        QTest::newRow("A property above 8 000 000: the scale was read")
            << versionA() << int(GeneralCourt) << int(FirstInstance) << int(Organisation) << 1000000000LL
            << std::vector<bool>{} << QStringList{QStringLiteral("!расчётных программ")};
        QTest::newRow("B order of the exact duty")
            << versionB() << int(GeneralCourt) << int(FirstInstance) << int(Person) << 30002400LL << order
            << QStringList{QStringLiteral("50 % × 10 000,60 = 5 000,30 руб."),
                   QStringLiteral("Доля берётся от точной, не округлённой госпошлины по пп. 1 п. 1 ст. 333.19 НК РФ; "
                                  "до полного рубля округляется только результат."),
                   QStringLiteral("Госпошлина с округлением до полного рубля (п. 6 ст. 52 НК РФ): 5 000 руб.")};
        QTest::newRow("B cassation of an order")
            << versionB() << int(GeneralCourt) << int(CassationInstance) << int(Person) << 0LL << order
            << QStringList{QStringLiteral("Кассационная жалоба на судебный приказ: пп. 19 п. 1 ст. 333.19 НК РФ — для "
                                          "физических лиц 3 000 руб., для организаций 15 000 руб.")};
        QTest::newRow("price zero") << versionB() << int(GeneralCourt) << int(FirstInstance) << int(Person) << 0LL
                                    << std::vector<bool>{}
                                    << QStringList{
                                           QStringLiteral("Госпошлина не рассчитана: цена иска 0,00 руб.; госпошлина "
                                                          "по цене иска исчисляется только при цене больше нуля."),
                                           QStringLiteral("Результат: 0 руб.")};
    }
    void explanation()
    {
        QFETCH(const DutyRules *, rules);
        QFETCH(int, court);
        QFETCH(int, instance);
        QFETCH(int, payer);
        QFETCH(qint64, kopecks);
        QFETCH(std::vector<bool>, ticks);
        QFETCH(QStringList, lines);
        const QStringList text = plain(calculate(*rules, request(court, instance, payer, kop(kopecks), ticks)).text)
                                     .split(QLatin1Char('\n'));
        // Every explanation opens with the filings its edition applies to.
        QCOMPARE(text.constFirst(), plain(rules->applies));
        for (const QString &line : lines) {
            if (line.startsWith(QLatin1Char('!'))) {
                const QString absent = line.mid(1);
                QVERIFY2(!text.join(QLatin1Char('\n')).contains(absent),
                    qPrintable(absent + QStringLiteral("\n--- got:\n") + text.join(QLatin1Char('\n'))));
                continue;
            }
            QVERIFY2(
                text.contains(line), qPrintable(line + QStringLiteral("\n--- got:\n") + text.join(QLatin1Char('\n'))));
        }
    }

    // A tick box that does not fit the chosen court, instance or other box gives 0 and says why.
    void notApplicable_data()
    {
        QTest::addColumn<const DutyRules *>("rules");
        QTest::addColumn<int>("court");
        QTest::addColumn<int>("instance");
        QTest::addColumn<std::vector<bool>>("ticks");
        QTest::addColumn<QString>("reason");
        QTest::newRow("divorce in arbitration")
            << versionB() << int(ArbitrationCourt) << int(FirstInstance) << divorce
            << QStringLiteral("дела о расторжении брака рассматривает суд общей юрисдикции");
        QTest::newRow("divorce in arbitration, appeal")
            << versionA() << int(ArbitrationCourt) << int(AppealInstance) << divorce
            << QStringLiteral("дела о расторжении брака рассматривает суд общей юрисдикции");
        QTest::newRow("two kinds") << versionA() << int(GeneralCourt) << int(FirstInstance)
                                   << std::vector<bool>{true, true} << QStringLiteral("несовместимые случаи");
        QTest::newRow("exemption with order")
            << versionB() << int(GeneralCourt) << int(FirstInstance) << std::vector<bool>{false, true, true}
            << QStringLiteral("к заявлению о вынесении судебного приказа она здесь не применяется");
        QTest::newRow("supervisory on appeal")
            << versionA() << int(GeneralCourt) << int(AppealInstance) << supervisory
            << QStringLiteral("надзорная жалоба подаётся в Президиум Верховного Суда РФ; для неё выберите инстанцию "
                              "«Верховный Суд РФ»");
        QTest::newRow("supervisory in the first instance")
            << versionB() << int(ArbitrationCourt) << int(FirstInstance) << supervisory
            << QStringLiteral("надзорная жалоба подаётся в Президиум");
        QTest::newRow("exemption on appeal") << versionB() << int(GeneralCourt) << int(AppealInstance) << exemption
                                             << QStringLiteral("рассчитывается для заявлений в первой инстанции");
        QTest::newRow("appeal against an order") << versionB() << int(ArbitrationCourt) << int(AppealInstance) << order
                                                 << QStringLiteral("судебный приказ обжалуется в кассационном порядке");
        QTest::newRow("unknown court") << versionA() << 2 << int(FirstInstance) << std::vector<bool>{}
                                       << QStringLiteral("неизвестный вид суда (2)");
        QTest::newRow("unknown instance") << versionA() << int(GeneralCourt) << -1 << std::vector<bool>{}
                                          << QStringLiteral("неизвестная инстанция (-1)");
    }
    void notApplicable()
    {
        QFETCH(const DutyRules *, rules);
        QFETCH(int, court);
        QFETCH(int, instance);
        QFETCH(std::vector<bool>, ticks);
        QFETCH(QString, reason);
        const Answer answer = calculate(*rules, request(court, instance, Person, kop(300000000), ticks));
        QCOMPARE(answer.value, 0);
        QVERIFY2(plain(answer.text).contains(reason), qPrintable(plain(answer.text)));
        QVERIFY(plain(answer.text).endsWith(QStringLiteral("Результат: 0 руб.")));
    }

    // Fixed amounts ignore the claim price, even a missing or negative one; an unknown payer
    // is refused rather than guessed.
    void fixedAmountsIgnorePrice()
    {
        for (Currency price : {kop(-500), Currency(0), kop(100000000000)}) {
            QCOMPARE(calculate(*versionB(), request(GeneralCourt, FirstInstance, Person, price, nonProperty)).value,
                3000 * 10000);
            QCOMPARE(calculate(*versionA(), request(GeneralCourt, FirstInstance, Organisation, price, divorce)).value,
                600 * 10000);
            QCOMPARE(calculate(*versionB(), request(ArbitrationCourt, SupremeCourt, Organisation, price)).value,
                80000LL * 10000);
        }
        QCOMPARE(calculate(*versionB(), request(GeneralCourt, FirstInstance, 7, kop(100), nonProperty)).value, 0);
    }

    // The largest Currency the program can send reaches the cap without overflowing.
    void hugePrice()
    {
        const Currency most = std::numeric_limits<Currency>::max();
        QCOMPARE(calculate(*versionA(), request(GeneralCourt, FirstInstance, Person, most)).value, 60000 * 10000);
        QCOMPARE(
            calculate(*versionB(), request(ArbitrationCourt, FirstInstance, Person, most)).value, 10000000LL * 10000);
        QCOMPARE(calculate(*versionB(), request(GeneralCourt, FirstInstance, Person, most, exemption)).value,
            875000LL * 10000);
        QCOMPARE(
            calculate(*versionA(), request(GeneralCourt, FirstInstance, Person, std::numeric_limits<Currency>::min()))
                .value,
            0);
    }

    void noTextUnlessAsked()
    {
        Request r = request(GeneralCourt, FirstInstance, Person, kop(33333300));
        r.wantText = false;
        const Answer answer = calculate(*versionB(), r);
        QCOMPARE(answer.value, 10833 * 10000);
        QVERIFY(answer.text.empty());
    }

    // The further kinds, computed by hand from the subpoints: the fixed amounts by payer, the
    // shares of the scale at the entered sum, the doubled alimony, the debtor's own petition.
    void furtherKinds_data()
    {
        QTest::addColumn<const DutyRules *>("rules");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("payer");
        QTest::addColumn<qint64>("price");
        QTest::addColumn<qint64>("roubles");
        QTest::addColumn<QString>("cited");
        struct Row {
            const char *name;
            const DutyRules *rules;
            const char *kind;
            int payer;
            qint64 price;
            qint64 roubles;
            const char *cited;
        };
        const Row rows[] = {
            // ст. 333.21 in the text of 25.04.2026.
            {"B arb non-normative act person", versionB(), "(пп. 7 п. 1 ст. 333.21)", Person, 0, 10000,
                "пп. 7 п. 1 ст. 333.21"},
            {"B arb non-normative act org", versionB(), "(пп. 7 п. 1 ст. 333.21)", Organisation, 0, 50000, "пп. 7"},
            {"B arb contract person", versionB(), "(пп. 2 п. 1 ст. 333.21)", Person, 0, 15000, "пп. 2 п. 1 ст. 333.21"},
            {"B arb IP normative act org", versionB(), "(пп. 5 п. 1 ст. 333.21)", Organisation, 0, 60000, "пп. 5"},
            {"B arb IP act with normative force person", versionB(), "(пп. 6 п. 1 ст. 333.21)", Person, 0, 10000,
                "пп. 6"},
            {"B arb creditor's bankruptcy petition org", versionB(), "заявление кредитора", Organisation, 0, 100000,
                "пп. 8"},
            {"B arb creditor's bankruptcy petition person", versionB(), "заявление кредитора", Person, 0, 10000,
                "пп. 8"},
            {"B arb debtor's own petition", versionB(), "заявление должника", Organisation, 0, 0, "не взимается"},
            {"B arb bankruptcy dispute 5 000 000", versionB(), "обособленный спор в деле о банкротстве, имущ",
                Organisation, 5000000, 87500, "пп. 9"},
            {"B arb bankruptcy dispute non-property org", versionB(), "обособленный спор в деле о банкротстве, неимущ",
                Organisation, 0, 25000, "пп. 4 п. 1 ст. 333.21"},
            {"B arb bankruptcy dispute non-property person", versionB(),
                "обособленный спор в деле о банкротстве, неимущ", Person, 0, 7500, "пп. 9"},
            {"B arb facts", versionB(), "(пп. 10 п. 1 ст. 333.21)", Person, 0, 30000, "пп. 10"},
            {"B arb third party 200 000", versionB(), "третье лицо с самостоятельными требованиями, имущ", Organisation,
                200000, 15000, "пп. 11"},
            {"B arb third party non-property person", versionB(), "третье лицо с самостоятельными требованиями, неимущ",
                Person, 0, 15000, "пп. 11"},
            {"B arb succession org", versionB(), "(пп. 12 п. 1 ст. 333.21)", Organisation, 0, 25000, "пп. 12"},
            {"B arb arbitral award 1 500 000 (30 % of 70 000)", versionB(), "(пп. 13 п. 1 ст. 333.21)", Organisation,
                1500000, 21000, "пп. 13"},
            {"B arb arbitral award 100 001 (3 000,015)", versionB(), "(пп. 13 п. 1 ст. 333.21)", Organisation, 100001,
                3000, "пп. 13"},
            {"B arb setting aside an award 500 000", versionB(), "(пп. 14 п. 1 ст. 333.21)", Organisation, 500000,
                30000, "пп. 14"},
            {"B arb duplicate writ", versionB(), "(пп. 15 п. 1 ст. 333.21)", Organisation, 0, 10000, "пп. 15"},
            {"B arb review", versionB(), "(пп. 16 п. 1 ст. 333.21)", Person, 0, 30000, "пп. 16"},
            {"B arb securing a claim", versionB(), "(пп. 17 п. 1 ст. 333.21)", Organisation, 0, 30000, "пп. 17"},
            {"B arb compensation for delay person", versionB(), "(пп. 18 п. 1 ст. 333.21)", Person, 0, 300, "пп. 18"},
            {"B arb compensation for delay org", versionB(), "(пп. 18 п. 1 ст. 333.21)", Organisation, 0, 6000,
                "пп. 18"},
            // ст. 333.19.
            {"B gen special proceedings", versionB(), "(пп. 8 п. 1 ст. 333.19)", Person, 0, 3000,
                "пп. 8 п. 1 ст. 333.19"},
            {"B gen alimony", versionB(), "СОЮ: взыскание алиментов (", Person, 0, 150, "пп. 2 п. 1 ст. 333.36"},
            {"B gen alimony doubled", versionB(), "и на детей, и на истца", Person, 0, 300, "пп. 16"},
            {"B gen duplicate writ", versionB(), "(пп. 12 п. 1 ст. 333.19)", Organisation, 0, 1500, "пп. 12"},
            {"B gen non-normative act org", versionB(), "(пп. 7 п. 1 ст. 333.19)", Organisation, 0, 15000,
                "не прочитан"},
            {"B gen normative act person", versionB(), "(пп. 6 п. 1 ст. 333.19)", Person, 0, 4000, "пп. 6"},
            {"B gen arbitral award 1 000 000 (30 % of 25 000)", versionB(), "(пп. 10 п. 1 ст. 333.19)", Person, 1000000,
                7500, "пп. 10"},
            {"B gen arbitral award 333 333 (3 249,9975)", versionB(), "(пп. 10 п. 1 ст. 333.19)", Person, 333333, 3250,
                "пп. 10"},
            {"B gen setting aside an award 200 000", versionB(), "(пп. 11 п. 1 ст. 333.19)", Person, 200000, 7000,
                "пп. 11"},
            {"B gen delay compensation person", versionB(), "(пп. 17 п. 1 ст. 333.19)", Person, 0, 300, "пп. 17"},
            {"B gen detention compensation", versionB(), "(пп. 18 п. 1 ст. 333.19)", Organisation, 0, 300, "пп. 18"},
            // The edition before 259-ФЗ.
            {"A gen special proceedings", versionA(), "(пп. 8 п. 1 ст. 333.19)", Person, 0, 300, "пп. 8"},
            {"A arb contract", versionA(), "(пп. 2 п. 1 ст. 333.21)", Organisation, 0, 6000, "пп. 2"},
        };
        for (const Row &row : rows)
            QTest::newRow(row.name) << row.rules << QString::fromUtf8(row.kind) << row.payer << row.price << row.roubles
                                    << QString::fromUtf8(row.cited);
    }
    void furtherKinds()
    {
        QFETCH(const DutyRules *, rules);
        QFETCH(QString, kind);
        QFETCH(int, payer);
        QFETCH(qint64, price);
        QFETCH(qint64, roubles);
        QFETCH(QString, cited);
        const Request r = kindRequest(*rules, kind.toUtf8().constData(), payer, price * kCurrencyPerRouble);
        QVERIFY2(r.kind >= 0, "no single kind of that name");
        const Answer a = calculate(*rules, r);
        const QString text = plain(a.text);
        QCOMPARE(a.value, roubles * kCurrencyPerRouble);
        QVERIFY2(text.contains(cited), qPrintable(text));
    }

    // An exemption frees only the court, and where it names one, the kind it is made for.
    void exemptions_data()
    {
        QTest::addColumn<const DutyRules *>("rules");
        QTest::addColumn<Request>("request");
        QTest::addColumn<bool>("freed"); // false: refused as not applicable
        QTest::addColumn<QString>("cited");
        const DutyRules &b = rulesNk2024();
        const DutyRules &a = rulesNk2010();
        const Currency twoMillion = roubles(2000000);
        QTest::newRow("B wage claim 2 000 000")
            << versionB()
            << request(GeneralCourt, FirstInstance, Person, twoMillion, mainExemptionBox(b, "пп. 1 п. 1 ст. 333.36"))
            << true << "пп. 1 п. 1 ст. 333.36";
        QTest::newRow("B wage claim, the employee's appeal")
            << versionB()
            << request(GeneralCourt, AppealInstance, Person, 0, mainExemptionBox(b, "пп. 1 п. 1 ст. 333.36")) << true
            << "пп. 1 п. 1 ст. 333.36";
        QTest::newRow("A harm from a crime, non-property")
            << versionA()
            << request(GeneralCourt, FirstInstance, Person, 0,
                   mainExemptionBox(a, "пп. 4 п. 1 ст. 333.36", {NonPropertyTick}))
            << true << "пп. 4 п. 1 ст. 333.36";
        QTest::newRow("B prosecutor in an arbitration court")
            << versionB()
            << request(ArbitrationCourt, FirstInstance, Organisation, twoMillion,
                   mainExemptionBox(b, "пп. 1 п. 1 ст. 333.37"))
            << true << "пп. 1 п. 1 ст. 333.37";
        QTest::newRow("B arbitration exemption in a general court")
            << versionB()
            << request(GeneralCourt, FirstInstance, Organisation, twoMillion,
                   mainExemptionBox(b, "пп. 1.1 п. 1 ст. 333.37"))
            << false << "арбитражных судов";
        QTest::newRow("B alimony exemption in an arbitration court")
            << versionB()
            << request(
                   ArbitrationCourt, FirstInstance, Person, twoMillion, mainExemptionBox(b, "пп. 2 п. 1 ст. 333.36"))
            << false << "судов общей юрисдикции";
        QTest::newRow("B exemption and a refund")
            << versionB()
            << request(GeneralCourt, FirstInstance, Person, twoMillion,
                   mainExemptionBox(b, "пп. 1 п. 1 ст. 333.36", {SettlementRefundTick}))
            << false << "возвращать нечего";
        QTest::newRow("B special-operation participant, facts")
            << versionB() << kindRequest(b, "(пп. 8 п. 1 ст. 333.19)", Person, 0, exemptionBox(b, "230-ФЗ")) << true
            << "230-ФЗ";
        QTest::newRow("B DPR serviceman, facts: the persons the report names")
            << versionB() << kindRequest(b, "(пп. 8 п. 1 ст. 333.19)", Person, 0, exemptionBox(b, "230-ФЗ")) << true
            << "ДНР и ЛНР с 11.05.2014";
        // The law of 2025: a survivor's-pension claim is non-property (3 000 for a person
        // otherwise), declaring a participant missing is a special proceeding (пп. 8).
        QTest::newRow("B survivor's pension claim") << versionB()
                                                    << request(GeneralCourt, FirstInstance, Person, 0,
                                                           mainExemptionBox(b, "пенсии по потере", {NonPropertyTick}))
                                                    << true << "принятого Государственной Думой 14.10.2025";
        QTest::newRow("B survivor's pension, property claim")
            << versionB()
            << request(GeneralCourt, FirstInstance, Person, roubles(500000), mainExemptionBox(b, "пенсии по потере"))
            << false << "только исков неимущественного характера";
        QTest::newRow("B survivor's pension in an arbitration court")
            << versionB()
            << request(ArbitrationCourt, FirstInstance, Person, 0,
                   mainExemptionBox(b, "пенсии по потере", {NonPropertyTick}))
            << false << "судов общей юрисдикции";
        QTest::newRow("B participant declared missing")
            << versionB()
            << kindRequest(b, "(пп. 8 п. 1 ст. 333.19)", Person, 0, exemptionBox(b, "безвестно отсутствующим")) << true
            << "пропавшим без вести";
        QTest::newRow("B participant declared missing, succession")
            << versionB()
            << kindRequest(b, "(пп. 9 п. 1 ст. 333.19)", Person, 0, exemptionBox(b, "безвестно отсутствующим")) << false
            << "для выбранного вида заявления";
        QTest::newRow("B survivor's pension, a further kind")
            << versionB() << kindRequest(b, "(пп. 8 п. 1 ст. 333.19)", Person, 0, exemptionBox(b, "пенсии по потере"))
            << false << "для выбранного вида заявления";
        QTest::newRow("B special-operation participant, succession")
            << versionB() << kindRequest(b, "(пп. 9 п. 1 ст. 333.19)", Person, 0, exemptionBox(b, "230-ФЗ")) << false
            << "для выбранного вида заявления";
        QTest::newRow("B creditor, inclusion in the register")
            << versionB()
            << kindRequest(b, "обособленный спор в деле о банкротстве, имущ", Organisation, roubles(5000000),
                   exemptionBox(b, "пп. 5 п. 1 ст. 333.37"))
            << true << "пп. 5 п. 1 ст. 333.37";
        QTest::newRow("B creditor exemption, non-normative act")
            << versionB()
            << kindRequest(b, "(пп. 7 п. 1 ст. 333.21)", Organisation, 0, exemptionBox(b, "пп. 5 п. 1 ст. 333.37"))
            << false << "для выбранного вида заявления";
        QTest::newRow("B state body contesting an act")
            << versionB()
            << kindRequest(b, "(пп. 7 п. 1 ст. 333.21)", Organisation, 0, exemptionBox(b, "пп. 1.1 п. 1 ст. 333.37"))
            << true << "пп. 1.1 п. 1 ст. 333.37";
        QTest::newRow("B labour exemption, arbitration kind")
            << versionB()
            << kindRequest(b, "(пп. 7 п. 1 ст. 333.21)", Organisation, 0, exemptionBox(b, "пп. 1 п. 1 ст. 333.36"))
            << false << "судов общей юрисдикции";
        // The later subpoints of п. 1 ст. 333.36: 0 and the subpoint, what the text rests on,
        // and the limits they name.
        QTest::newRow("B prosecutor's claim of 2 000 000")
            << versionB()
            << request(GeneralCourt, FirstInstance, Organisation, twoMillion, mainExemptionBox(b, "(пп. 9 п. 1"))
            << true << "пп. 9 п. 1 ст. 333.36";
        QTest::newRow("B prosecutor in an arbitration court under 333.36")
            << versionB()
            << request(ArbitrationCourt, FirstInstance, Organisation, twoMillion, mainExemptionBox(b, "(пп. 9 п. 1"))
            << false << "судов общей юрисдикции";
        QTest::newRow("A state body's appeal, the text's edition said")
            << versionA() << request(GeneralCourt, AppealInstance, Organisation, 0, mainExemptionBox(a, "(пп. 19 п. 1"))
            << true << "редакции 22.07.2005";
        QTest::newRow("B state body contesting a non-normative act")
            << versionB() << kindRequest(b, "(пп. 7 п. 1 ст. 333.19)", Organisation, 0, exemptionBox(b, "(пп. 19 п. 1"))
            << true << "пп. 19 п. 1 ст. 333.36";
        QTest::newRow("B consumers' society, claim of 2 000 000")
            << versionB()
            << request(GeneralCourt, FirstInstance, Organisation, twoMillion, mainExemptionBox(b, "(пп. 13 п. 1"))
            << true << "пп. 13 п. 1 ст. 333.36";
        QTest::newRow("A battery victim's claim")
            << versionA()
            << request(GeneralCourt, FirstInstance, Person, roubles(150000), mainExemptionBox(a, "(пп. 4.1 п. 1"))
            << true << "дата введения подпункта не прочитана";
        QTest::newRow("B disabled persons' rights, non-property")
            << versionB()
            << request(GeneralCourt, FirstInstance, Person, 0, mainExemptionBox(b, "(пп. 17 п. 1", {NonPropertyTick}))
            << true << "пп. 17 п. 1 ст. 333.36";
        QTest::newRow("B disabled persons' rights, property claim")
            << versionB()
            << request(GeneralCourt, FirstInstance, Person, twoMillion, mainExemptionBox(b, "(пп. 17 п. 1")) << false
            << "только исков неимущественного характера";
        QTest::newRow("B disabled persons' rights, a further kind")
            << versionB() << kindRequest(b, "(пп. 8 п. 1 ст. 333.19)", Person, 0, exemptionBox(b, "(пп. 17 п. 1"))
            << false << "для выбранного вида заявления";
        QTest::newRow("B criminal cassation, a further kind")
            << versionB()
            << kindRequest(b, "(пп. 8 п. 1 ст. 333.19)", Person, 0, exemptionBox(b, "(пп. 8 п. 1 ст. 333.36")) << false
            << "для выбранного вида заявления";
        QTest::newRow("B criminal cassation on damages")
            << versionB()
            << request(GeneralCourt, CassationInstance, Person, 0, mainExemptionBox(b, "(пп. 8 п. 1 ст. 333.36"))
            << true << "пп. 8 п. 1 ст. 333.36";
        QTest::newRow("A application for deferment")
            << versionA()
            << request(GeneralCourt, FirstInstance, Organisation, 0, mainExemptionBox(a, "(пп. 7 п. 1 ст. 333.36"))
            << true << "пп. 7 п. 1 ст. 333.36";
        QTest::newRow("A application for deferment, special proceedings")
            << versionA()
            << kindRequest(a, "(пп. 8 п. 1 ст. 333.19)", Person, 0, exemptionBox(a, "(пп. 7 п. 1 ст. 333.36")) << false
            << "для выбранного вида заявления";
        // ст. 333.35 frees its payers of every duty of the chapter, in either court.
        QTest::newRow("A Hero's claim in an arbitration court")
            << versionA()
            << request(ArbitrationCourt, FirstInstance, Person, twoMillion, mainExemptionBox(a, "(ст. 333.35)")) << true
            << "ст. 333.35 НК РФ";
        QTest::newRow("B Hero's bankruptcy petition as a creditor")
            << versionB() << kindRequest(b, "заявление кредитора", Person, 0, exemptionBox(b, "(ст. 333.35)")) << true
            << "номер подпункта не сверен";
        QTest::newRow("B psychiatric hospitalisation") << versionB()
                                                       << request(GeneralCourt, FirstInstance, Organisation, 0,
                                                              mainExemptionBox(b, "(пп. 18 п. 1", {NonPropertyTick}))
                                                       << true << "пп. 18 п. 1 ст. 333.36";
    }
    void exemptions()
    {
        QFETCH(const DutyRules *, rules);
        QFETCH(Request, request);
        QFETCH(bool, freed);
        QFETCH(QString, cited);
        const Answer a = calculate(*rules, request);
        const QString text = plain(a.text);
        QCOMPARE(a.value, Currency(0));
        QVERIFY2(text.contains(cited), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("Госпошлина не уплачивается.")), freed);
        QCOMPARE(text.contains(QStringLiteral("Госпошлина не рассчитана")), !freed);
    }

    // Refunds of ст. 333.40: the share by the stage of the case, of the duty the plaintiff
    // paid for the claim; the whole duty of the instance when it all comes back.
    void refunds_data()
    {
        QTest::addColumn<const DutyRules *>("rules");
        QTest::addColumn<Request>("request");
        QTest::addColumn<qint64>("kopecks");
        QTest::addColumn<QString>("cited");
        const Currency claim = roubles(200000); // 7 000 in a general court
        QTest::newRow("B settlement before the decision 70 %")
            << versionB() << request(GeneralCourt, FirstInstance, Person, claim, boxes({SettlementRefundTick}))
            << 490000LL << "70 %";
        QTest::newRow("B settlement at the appeal 50 %")
            << versionB() << request(GeneralCourt, AppealInstance, Person, claim, boxes({SettlementRefundTick}))
            << 350000LL << "50 %";
        QTest::newRow("B settlement at the cassation 30 %")
            << versionB() << request(GeneralCourt, CassationInstance, Person, claim, boxes({SettlementRefundTick}))
            << 210000LL << "30 %";
        QTest::newRow("B settlement in the Supreme Court 30 %")
            << versionB() << request(GeneralCourt, SupremeCourt, Person, claim, boxes({SettlementRefundTick}))
            << 210000LL << "надзора";
        QTest::newRow("B refund keeps kopecks: 70 % of 10 833")
            << versionB()
            << request(GeneralCourt, FirstInstance, Person, roubles(333333), boxes({SettlementRefundTick})) << 758310LL
            << "7 583,10";
        QTest::newRow("B arbitration non-property settlement")
            << versionB()
            << request(ArbitrationCourt, FirstInstance, Organisation, 0, boxes({NonPropertyTick, SettlementRefundTick}))
            << 3500000LL << "пп. 4 п. 1 ст. 333.21";
        QTest::newRow("B full refund of an appeal complaint")
            << versionB() << request(GeneralCourt, AppealInstance, Person, 0, boxes({FullRefundTick})) << 300000LL
            << "пп. 19 п. 1 ст. 333.19";
        QTest::newRow("B full refund of a claim")
            << versionB()
            << request(ArbitrationCourt, FirstInstance, Organisation, roubles(500000), boxes({FullRefundTick}))
            << 3000000LL << "пп. 2 и 3 п. 1 ст. 333.40";
        QTest::newRow("A settlement, the rule's date said")
            << versionA()
            << request(GeneralCourt, FirstInstance, Organisation, roubles(50000), boxes({SettlementRefundTick}))
            << 119000LL << "25.10.2019";
        QTest::newRow("B nothing paid, nothing back")
            << versionB() << request(GeneralCourt, FirstInstance, Person, 0, boxes({SettlementRefundTick})) << 0LL
            << "возвращать нечего";
        QTest::newRow("B both refunds ticked")
            << versionB()
            << request(GeneralCourt, FirstInstance, Person, claim, boxes({SettlementRefundTick, FullRefundTick})) << 0LL
            << "отметьте один";
    }
    void refunds()
    {
        QFETCH(const DutyRules *, rules);
        QFETCH(Request, request);
        QFETCH(qint64, kopecks);
        QFETCH(QString, cited);
        const Answer a = calculate(*rules, request);
        const QString text = plain(a.text);
        QCOMPARE(a.value, kop(kopecks));
        QVERIFY2(text.contains(cited), qPrintable(text));
        // The edition's line comes once, not again for the duty the refund is taken from.
        QCOMPARE(text.count(QString::fromUtf8(rules->applies)), 1);
    }

    // Every exemption and kind cites its article; the lists keep the positions the program
    // and saved settings rely on.
    void choicesAreListed()
    {
        for (const DutyRules *rules : {versionA(), versionB()}) {
            const std::vector<std::string> ticks = tickTexts(*rules);
            QCOMPARE(ticks[std::size_t(SupervisoryTick)], optionTexts().ticks[std::size_t(SupervisoryTick)]);
            // The exemptions of the first round keep boxes 7–14 here and 0–7 in the plug-in of
            // the further kinds; what came later follows them.
            const std::vector<ExemptionRule> standing = standingExemptions();
            QVERIFY(ticks.size() > std::size_t(TickCount) + standing.size());
            const KindOptionTexts kinds = kindOptionTexts(*rules);
            QCOMPARE(kinds.kinds.size(), rules->kinds.size());
            QCOMPARE(kinds.ticks.size(), rules->exemptions.size());
            for (std::size_t i = 0; i < standing.size(); ++i) {
                QCOMPARE(ticks[std::size_t(TickCount) + i], std::string(standing[i].label));
                QCOMPARE(kinds.ticks[i], std::string(standing[i].label));
            }
            for (const ExemptionRule &rule : rules->exemptions) {
                const std::string citation(rule.citation);
                QVERIFY2(citation.find("ст. 333.3") != std::string::npos, rule.label);
                QVERIFY2(std::string(rule.label).find(citation.substr(0, citation.find(" НК РФ"))) != std::string::npos
                        || rule.kindsOnly,
                    rule.label);
            }
            for (const KindRule &kind : rules->kinds) {
                const std::string citation(kind.citation);
                QVERIFY2(std::string(kind.label).find(citation.substr(0, citation.find(" НК РФ"))) != std::string::npos,
                    kind.label);
            }
        }
        QCOMPARE(rulesNk2024().kinds.size(), std::size_t(33));
        // The exemptions the further kinds name keep boxes 8–10 of that plug-in.
        QVERIFY(std::string(rulesNk2024().exemptions[8].citation).find("пп. 4 п. 1 ст. 333.37") == 0);
        QVERIFY(std::string(rulesNk2024().exemptions[10].citation).find("230-ФЗ") != std::string::npos);
    }

    void formatting_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("minDecimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("groups") << 1234567890LL << 0 << 0 << QStringLiteral("1 234 567 890");
        QTest::newRow("short") << 999LL << 0 << 0 << QStringLiteral("999");
        QTest::newRow("trim to two") << 108333250000000LL << 10 << 2 << QStringLiteral("10 833,325");
        QTest::newRow("keep two") << 40000000LL << 4 << 2 << QStringLiteral("4 000,00");
        QTest::newRow("percent") << 35LL << 2 << 0 << QStringLiteral("0,35");
        QTest::newRow("negative") << -50000LL << 4 << 2 << QStringLiteral("-5,00");
        QTest::newRow("lowest") << std::numeric_limits<qint64>::min() << 4 << 0
                                << QStringLiteral("-922 337 203 685 477,5808");
    }
    void formatting()
    {
        QFETCH(qint64, value);
        QFETCH(int, decimals);
        QFETCH(int, minDecimals);
        QFETCH(QString, text);
        QCOMPARE(plain(formatFixed(value, decimals, minDecimals)), text);
    }
};

QTEST_GUILESS_MAIN(TestRuDuty)
#include "tst_ruduty.moc"
