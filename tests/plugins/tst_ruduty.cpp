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
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("B property bracket")
            << versionB() << int(GeneralCourt) << int(FirstInstance) << int(Person) << 33333300LL << std::vector<bool>{}
            << QStringList{QStringLiteral("Суд общей юрисдикции; Первая инстанция; Физическое лицо."),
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
        for (const QString &line : lines)
            QVERIFY2(
                text.contains(line), qPrintable(line + QStringLiteral("\n--- got:\n") + text.join(QLatin1Char('\n'))));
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
