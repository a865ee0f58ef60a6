// The two Russian plug-ins as the calculation window uses them: found in the program folder's
// Plugins/ by the program's own manager, activated by version, asked to calculate.

#include "calc/VersionInForce.h"
#include "calc/uGSPEnginee.h"
#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "tests/CliRun.h"
#include "tests/support/TestEnvironment.h"

#include <QLocale>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kCountry = QStringLiteral("Россия");
const QString kVersion2010 = QStringLiteral(
    "2015 - 2024 (НК РФ до 259-ФЗ; жалобы и заявления, поданные в суд соответствующей инстанции до 09.09.2024)");
const QString kVersion2024 = QStringLiteral("2024 - Не ограничено (НК РФ в ред. 259-ФЗ; жалобы и заявления, поданные в "
                                            "суд соответствующей инстанции с 09.09.2024)");
// activate() takes the year of the edition, or this for the further kinds of 2024.
constexpr int kKindsVersion = -2024;
const QString kKinds2024 =
    QStringLiteral("2024 - Не ограничено (НК РФ в ред. 259-ФЗ: другие заявления (пп. 4, 6–18 п. 1 "
                   "ст. 333.19; пп. 2, 5–18 п. 1 ст. 333.21) и освобождения; поданные с 09.09.2024)");

enum {
    General = 0,
    Arbitration = 1
};
enum {
    First = 0,
    Appeal = 1,
    Cassation = 2,
    Supreme = 3
};
enum {
    Org = 0,
    Person = 1
};

// "345856.5" -> Currency, exactly.
Currency money(const char *text)
{
    const QString s = QString::fromLatin1(text);
    const qsizetype dot = s.indexOf(QLatin1Char('.'));
    const QString fraction = (dot < 0 ? QString() : s.mid(dot + 1)).leftJustified(4, QLatin1Char('0'));
    return (dot < 0 ? s : s.left(dot)).toLongLong() * CurrencyScale + fraction.toLongLong();
}

const QList<bool> none;
const QList<bool> nonProperty{true, false, false, false};
const QList<bool> order{false, true, false, false};
const QList<bool> exemption{false, false, true, false};
const QList<bool> divorce{false, false, false, true};
const QList<bool> supervisory{false, false, false, false, true};
const QList<bool> divorceSupervisory{false, false, false, true, true};
const QList<bool> exemptNonProperty{true, false, true, false};
const QList<bool> exemptDivorce{false, false, true, true};

} // namespace

class TestRuPlugins : public QObject
{
    Q_OBJECT

private:
    // Makes the plug-in of `version` (2010 or 2024) current, as the version list would.
    void activate(int version)
    {
        QStringList versions;
        m_manager.GetVersionsList(versions);
        const int index = int(versions.indexOf(version == 2010 ? kVersion2010
                : version == 2024                              ? kVersion2024
                                                               : kKinds2024));
        QVERIFY2(index >= 0, qPrintable(versions.join(QLatin1Char('\n'))));
        QVERIFY(m_manager.SetVersionByIndex(index));
    }

    GSPResult calc(int court, int instance, int face, const QList<bool> &ticks, Currency sum, bool text = true)
    {
        GSPCalculationData data;
        data.Sud = court;
        data.Instance = instance;
        data.Face = face;
        data.OtherOpt = ticks;
        data.Sum = sum;
        data.CalcString = text;
        data.CalcValue = true;
        return m_manager.Calculate(data);
    }

    TGSPManager m_manager;
    int m_optionEvents = 0;

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        Prompts::install(std::make_unique<ScriptedPrompts>());
        m_manager.setModulesFindPath(QStringLiteral(VELDORA_PROGRAM_DIR "/Plugins"));
        m_manager.setOnGSPPropertiesChange([this](TGSPManager *, const GSPParamOption &) { ++m_optionEvents; });
        QVERIFY(m_manager.FindModules() >= 2);
        QStringList countries;
        m_manager.GetCountryList(countries);
        QVERIFY(countries.contains(kCountry));
        m_manager.setCountry(kCountry);
    }

    // Both editions appear under one country with their periods; each declares the same inputs.
    void versionsAndOptions()
    {
        QStringList versions;
        // The further kinds come as versions of their own, after the two older ones, whose
        // positions saved settings keep.
        QCOMPARE(m_manager.GetVersionsList(versions), 4);
        QCOMPARE(versions.value(0), kVersion2010);
        QCOMPARE(versions.value(1), kVersion2024);
        QCOMPARE(versions.value(3), kKinds2024);
        for (int version : {2010, 2024}) {
            const int before = m_optionEvents;
            activate(version);
            QCOMPARE(m_optionEvents, before + 1);
            const GSPParamOption &o = m_manager.GSPProperties();
            QVERIFY(o.SudEnable && o.InstanceEnable && o.FaceEnable && o.OtherOptionsEnable);
            QVERIFY(!o.MROTEnable);
            QCOMPARE(
                o.SudParams, (QStringList{QStringLiteral("Суд общей юрисдикции"), QStringLiteral("Арбитражный суд")}));
            QCOMPARE(o.InstanceParams,
                (QStringList{QStringLiteral("Первая инстанция"), QStringLiteral("Апелляционная инстанция"),
                    QStringLiteral("Кассационная инстанция"), QStringLiteral("Верховный Суд РФ")}));
            QCOMPARE(
                o.FaceParams, (QStringList{QStringLiteral("Юридическое лицо"), QStringLiteral("Физическое лицо")}));
            // The boxes keep their positions; the supervisory complaint came after them, the
            // later subpoints of п. 1 ст. 333.36 after the exemptions of the first round.
            QCOMPARE(o.OtherOptionsParams.size(), 26);
            // The law of 2025 came last, after every earlier box.
            if (version == 2024)
                QVERIFY(o.OtherOptionsParams.at(25).contains(QStringLiteral("пенсии по потере кормильца")));
            QVERIFY(o.OtherOptionsParams.at(14).contains(QStringLiteral("пп. 3 п. 1 ст. 333.37")));
            QVERIFY(o.OtherOptionsParams.at(15).contains(QStringLiteral("пп. 4.1 п. 1 ст. 333.36")));
            QVERIFY(o.OtherOptionsParams.at(0).contains(QStringLiteral("неимущественного")));
            QVERIFY(o.OtherOptionsParams.at(1).contains(QStringLiteral("судебного приказа")));
            QVERIFY(o.OtherOptionsParams.at(2).contains(QStringLiteral("1 000 000")));
            QVERIFY(o.OtherOptionsParams.at(3).contains(QStringLiteral("Расторжение брака")));
            QCOMPARE(o.OtherOptionsParams.at(4), QStringLiteral("Надзорная жалоба (Президиум ВС РФ)"));
            QVERIFY(o.OtherOptionsParams.at(5).contains(QStringLiteral("70 / 50 / 30 %")));
            QVERIFY(o.OtherOptionsParams.at(7).contains(QStringLiteral("пп. 1 п. 1 ст. 333.36")));
        }
        for (const TModuleItem &item : m_manager.ListOfInfo()) {
            if (item.Info.CountryInter != kCountry)
                continue;
            QCOMPARE(item.Info.CurrencyLetterCode, QByteArray("RUB"));
            QVERIFY(item.ModuleName.contains(QStringLiteral("/ru_nk_")));
        }
    }

    // The worked examples of both editions with the fixed amounts and the special cases, as the
    // calculation window sends them.
    void workedExamples_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("court");
        QTest::addColumn<int>("instance");
        QTest::addColumn<int>("face");
        QTest::addColumn<QList<bool>>("ticks");
        QTest::addColumn<Currency>("sum");
        QTest::addColumn<Currency>("duty");
        struct Row {
            const char *name;
            int version, court, instance, face;
            QList<bool> ticks;
            const char *sum;
            qint64 roubles;
        };
        const Row rows[] = {
            {"A-1 minimum", 2010, General, First, Org, none, "5000", 400},
            {"A-2", 2010, General, First, Org, none, "20000", 800},
            {"A-3 rounding", 2010, General, First, Org, none, "20001", 800},
            {"A-4", 2010, General, First, Org, none, "50000", 1700},
            {"A-5", 2010, General, First, Person, none, "160000", 4400},
            {"A-6", 2010, General, First, Org, none, "500000", 8200},
            {"A-7", 2010, General, First, Org, none, "1000000", 13200},
            {"A-8", 2010, General, First, Org, none, "1500000", 15700},
            {"A-9 cap", 2010, General, First, Org, none, "10360000", 60000},
            {"A-10 order", 2010, General, First, Person, order, "5000", 200},
            {"A-11 order", 2010, General, First, Person, order, "50000", 850},
            {"A-12 consumer", 2010, General, First, Person, exemption, "3000000", 10000},
            {"A-12 consumer up to 1 000 000", 2010, General, First, Person, exemption, "1000000", 0},
            {"A-13 non-property person", 2010, General, First, Person, nonProperty, "0", 300},
            {"A-13 non-property organisation", 2010, General, First, Org, nonProperty, "0", 6000},
            {"A-13 divorce", 2010, General, First, Person, divorce, "0", 600},
            {"A-14 appeal person", 2010, General, Appeal, Person, none, "0", 150},
            {"A-14 appeal organisation", 2010, General, Appeal, Org, none, "0", 3000},
            {"A-14 cassation person", 2010, General, Cassation, Person, none, "0", 150},
            {"A-14 cassation organisation", 2010, General, Cassation, Org, none, "0", 3000},
            // The Supreme Court: a cassation complaint (пп. 9), the supervisory one by its box (пп. 4).
            {"A Supreme Court cassation person", 2010, General, Supreme, Person, none, "0", 150},
            {"A Supreme Court cassation organisation", 2010, General, Supreme, Org, none, "0", 3000},
            {"A supervisory complaint person", 2010, General, Supreme, Person, supervisory, "0", 300},
            {"A supervisory complaint organisation", 2010, General, Supreme, Org, supervisory, "0", 6000},
            {"A arbitration supervisory complaint", 2010, Arbitration, Supreme, Org, supervisory, "0", 3000},
            // Divorce: the parties' appeal and cassation complaints are free (пп. 6 п. 1 ст. 333.36).
            {"A divorce appeal", 2010, General, Appeal, Person, divorce, "0", 0},
            {"A divorce cassation", 2010, General, Cassation, Person, divorce, "0", 0},
            {"A divorce Supreme Court cassation", 2010, General, Supreme, Person, divorce, "0", 0},
            {"A divorce supervisory complaint", 2010, General, Supreme, Person, divorceSupervisory, "0", 300},
            // Exempt payers with a claim the 1 000 000 limit does not concern.
            {"A exempt non-property", 2010, General, First, Person, exemptNonProperty, "0", 0},
            {"A exempt divorce", 2010, General, First, Person, exemptDivorce, "0", 0},
            {"A exempt arbitration non-property", 2010, Arbitration, First, Org, exemptNonProperty, "0", 0},
            {"A-17 arbitration minimum", 2010, Arbitration, First, Org, none, "30000", 2000},
            {"A-18", 2010, Arbitration, First, Org, none, "150000", 5500},
            {"A-19 9 917,12", 2010, Arbitration, First, Org, none, "345856", 9917},
            {"A-20", 2010, Arbitration, First, Org, none, "500000", 13000},
            {"A-21", 2010, Arbitration, First, Org, none, "1500000", 28000},
            {"A-22", 2010, Arbitration, First, Org, none, "5000000", 48000},
            {"A-23 cap", 2010, Arbitration, First, Org, none, "88000000", 200000},
            {"A-24 order", 2010, Arbitration, First, Org, order, "30000", 1000},
            {"A-25 appeal", 2010, Arbitration, Appeal, Org, none, "0", 3000},
            {"A-25 appeal person", 2010, Arbitration, Appeal, Person, none, "0", 3000},
            {"A arbitration non-property", 2010, Arbitration, First, Person, nonProperty, "0", 6000},
            {"A arbitration disabled person", 2010, Arbitration, First, Person, exemption, "5000000", 25000},

            {"B-1", 2024, General, First, Person, none, "50000", 4000},
            {"B-2", 2024, General, First, Person, none, "100000", 4000},
            {"B-3 rounding", 2024, General, First, Person, none, "100001", 4000},
            {"B-4", 2024, General, First, Person, none, "200000", 7000},
            {"B-5 rounding", 2024, General, First, Person, none, "333333", 10833},
            {"B-6", 2024, General, First, Person, none, "450000", 13750},
            {"B-7", 2024, General, First, Org, none, "1000000", 25000},
            {"B-8", 2024, General, First, Org, none, "2000000", 35000},
            {"B-9", 2024, General, First, Org, none, "5000000", 59000},
            {"B-10", 2024, General, First, Org, none, "10000000", 87000},
            {"B-11", 2024, General, First, Org, none, "30000000", 154000},
            {"B-12", 2024, General, First, Org, none, "75000000", 264000},
            {"B-13", 2024, General, First, Org, none, "150000000", 389000},
            {"B-14 cap", 2024, General, First, Org, none, "490666667", 900000},
            {"B-14 above the cap", 2024, General, First, Org, none, "1000000000", 900000},
            {"B-15 order", 2024, General, First, Person, order, "100000", 2000},
            {"B-16 order", 2024, General, First, Person, order, "450000", 6875},
            {"B-17 consumer", 2024, General, First, Person, exemption, "3000000", 20000},
            {"B-17 consumer up to 1 000 000", 2024, General, First, Person, exemption, "999999.99", 0},
            {"B-18 appeal person", 2024, General, Appeal, Person, none, "0", 3000},
            {"B-18 appeal organisation", 2024, General, Appeal, Org, none, "0", 15000},
            {"B-18 cassation person", 2024, General, Cassation, Person, none, "0", 5000},
            {"B-18 cassation organisation", 2024, General, Cassation, Org, none, "0", 20000},
            {"B-18 Supreme Court person", 2024, General, Supreme, Person, none, "0", 7000},
            {"B-18 Supreme Court organisation", 2024, General, Supreme, Org, none, "0", 25000},
            {"B non-property person", 2024, General, First, Person, nonProperty, "0", 3000},
            {"B non-property organisation", 2024, General, First, Org, nonProperty, "0", 20000},
            {"B divorce", 2024, General, First, Person, divorce, "0", 5000},
            {"B divorce appeal", 2024, General, Appeal, Person, divorce, "0", 0},
            {"B divorce cassation", 2024, General, Cassation, Person, divorce, "0", 0},
            {"B divorce Supreme Court cassation", 2024, General, Supreme, Person, divorce, "0", 0},
            {"B divorce supervisory complaint", 2024, General, Supreme, Person, divorceSupervisory, "0", 7000},
            {"B supervisory complaint person", 2024, General, Supreme, Person, supervisory, "0", 7000},
            {"B supervisory complaint organisation", 2024, General, Supreme, Org, supervisory, "0", 25000},
            {"B exempt non-property", 2024, General, First, Person, exemptNonProperty, "0", 0},
            {"B exempt divorce", 2024, General, First, Person, exemptDivorce, "0", 0},
            {"B exempt arbitration non-property", 2024, Arbitration, First, Person, exemptNonProperty, "0", 0},
            {"B-19", 2024, Arbitration, First, Org, none, "100000", 10000},
            {"B-20", 2024, Arbitration, First, Org, none, "500000", 30000},
            {"B-21", 2024, Arbitration, First, Org, none, "1500000", 70000},
            {"B-22", 2024, Arbitration, First, Org, none, "5000000", 175000},
            {"B-23", 2024, Arbitration, First, Org, none, "20000000", 425000},
            {"B-24", 2024, Arbitration, First, Org, none, "100000000", 975000},
            {"B-25 cap", 2024, Arbitration, First, Org, none, "1905000000", 10000000},
            {"B-26 order minimum", 2024, Arbitration, First, Org, order, "100000", 8000},
            {"B-26 order 220 000", 2024, Arbitration, First, Org, order, "220000", 8000},
            {"B-26 order 300 000", 2024, Arbitration, First, Org, order, "300000", 10000},
            {"B-27 disabled person", 2024, Arbitration, First, Person, exemption, "5000000", 120000},
            {"B arbitration non-property person", 2024, Arbitration, First, Person, nonProperty, "0", 15000},
            {"B arbitration non-property organisation", 2024, Arbitration, First, Org, nonProperty, "0", 50000},
            {"B-29 appeal person", 2024, Arbitration, Appeal, Person, none, "0", 10000},
            {"B-29 appeal organisation", 2024, Arbitration, Appeal, Org, none, "0", 30000},
            {"B-29 cassation person", 2024, Arbitration, Cassation, Person, none, "0", 20000},
            {"B-29 cassation organisation", 2024, Arbitration, Cassation, Org, none, "0", 50000},
            {"B-29 Supreme Court person", 2024, Arbitration, Supreme, Person, none, "0", 30000},
            {"B-29 Supreme Court organisation", 2024, Arbitration, Supreme, Org, none, "0", 80000},
            {"B arbitration cassation of an order", 2024, Arbitration, Cassation, Org, order, "0", 30000},
            {"B arbitration supervisory complaint person", 2024, Arbitration, Supreme, Person, supervisory, "0", 30000},
            {"B arbitration supervisory complaint organisation", 2024, Arbitration, Supreme, Org, supervisory, "0",
                80000},
        };
        for (const Row &r : rows)
            QTest::newRow(r.name) << r.version << r.court << r.instance << r.face << r.ticks << money(r.sum)
                                  << Currency(r.roubles * CurrencyScale);
    }
    void workedExamples()
    {
        QFETCH(int, version);
        QFETCH(int, court);
        QFETCH(int, instance);
        QFETCH(int, face);
        QFETCH(QList<bool>, ticks);
        QFETCH(Currency, sum);
        QFETCH(Currency, duty);
        activate(version);
        const GSPResult result = calc(court, instance, face, ticks, sum);
        QCOMPARE(result.Value, duty);
        // The first line says which filings the edition covers: the date the complaint or
        // application is sent to that instance, not the date of the case.
        QVERIFY2(result.StringValue.startsWith(version == 2010
                         ? QStringLiteral("Применяется НК РФ в редакции до 259-ФЗ: к заявлениям и жалобам, поданным в "
                                          "суд соответствующей инстанции до 09.09.2024")
                         : QStringLiteral("Применяется НК РФ в редакции 259-ФЗ: к заявлениям и жалобам, поданным в суд "
                                          "соответствующей инстанции с 09.09.2024")),
            qPrintable(result.StringValue));
        // The explanation crosses the boundary whole and ends with the rounded duty.
        QString lastLine = result.StringValue.split(QLatin1Char('\n')).constLast();
        lastLine.remove(QChar(0x00A0));
        QVERIFY2(lastLine.endsWith(QString::number(duty / CurrencyScale) + QStringLiteral("руб.")),
            qPrintable(result.StringValue));
        // The window's other tabs ask for the amount alone.
        const GSPResult quiet = calc(court, instance, face, ticks, sum, false);
        QCOMPARE(quiet.Value, duty);
        QVERIFY(quiet.StringValue.isEmpty());
    }

    // The version to start on when none was ever chosen: the one in force in the year, of the
    // two the newer one in 2024, nothing before 2015.
    void versionInForceByYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("version"); // empty: none
        QTest::newRow("2014") << 2014 << QString();
        QTest::newRow("2015") << 2015 << kVersion2010;
        QTest::newRow("2023") << 2023 << kVersion2010;
        QTest::newRow("2024") << 2024 << kVersion2024;
        QTest::newRow("2026") << 2026 << kVersion2024;
    }
    void versionInForceByYear()
    {
        QFETCH(int, year);
        QFETCH(QString, version);
        QStringList versions;
        m_manager.GetVersionsList(versions);
        const int position = versionInForce(m_manager.ListOfInfo(), kCountry, year);
        QCOMPARE(position < 0 ? QString() : versions.value(position), version);
    }

    // The explanation reaches the program in Russian, rule and formula included.
    void explanationArrives()
    {
        activate(2024);
        const QString text = calc(Arbitration, First, Org, none, money("1500000")).StringValue;
        QVERIFY2(text.contains(QStringLiteral("пп.\u00A01 п.\u00A01 ст. 333.21 НК РФ")), qPrintable(text));
        QVERIFY2(text.contains(
                     QStringLiteral("55\u00A0000,00 + 3\u00A0% × (1\u00A0500\u00A0000,00 − 1\u00A0000\u00A0000,00)")),
            qPrintable(text));
    }

    // The further kinds as the window shows them: the kinds in the court choice, no instance,
    // the exemptions as boxes; the cases users paid wrongly for before.
    void furtherKinds()
    {
        activate(kKindsVersion);
        const GSPParamOption o = m_manager.GSPProperties();
        QVERIFY(o.SudEnable && !o.InstanceEnable && o.FaceEnable && o.OtherOptionsEnable);
        QCOMPARE(o.SudCaption, QStringLiteral("Вид заявления"));
        QCOMPARE(o.OtherOptionsCaption, QStringLiteral("Освобождение от уплаты"));
        auto kind = [&o](const QString &part) {
            const QStringList found = o.SudParams.filter(part);
            return found.size() == 1 ? int(o.SudParams.indexOf(found.first())) : -1;
        };
        const int nonNormative = kind(QStringLiteral("(пп. 7 п. 1 ст. 333.21)"));
        const int creditor = kind(QStringLiteral("заявление кредитора"));
        QVERIFY(nonNormative >= 0 && creditor >= 0);
        QList<bool> noBox(o.OtherOptionsParams.size(), false);
        QCOMPARE(calc(nonNormative, 0, Person, noBox, 0).Value, 10000 * CurrencyScale);
        QCOMPARE(calc(creditor, 0, Org, noBox, 0).Value, 100000 * CurrencyScale);
        QCOMPARE(calc(int(o.SudParams.size()), 0, Org, noBox, 0).Value, 0);
        QVERIFY(calc(-1, 0, Org, noBox, 0).StringValue.contains(QStringLiteral("неизвестный вид заявления")));

        // The employee's wage claim in the calculator of claims.
        activate(2024);
        QList<bool> wages(15, false);
        wages[7] = true;
        const GSPResult freed = calc(General, First, Person, wages, money("2000000"));
        QCOMPARE(freed.Value, 0);
        QVERIFY(freed.StringValue.contains(QStringLiteral("пп. 1 п. 1 ст. 333.36"))
            || freed.StringValue.contains(QStringLiteral("пп. 1 п. 1 ст. 333.36")));
        // A participant's widow claiming the survivor's pension: 3 000 without the box of the
        // law of 2025, nothing with it.
        QList<bool> pension(26, false);
        pension[0] = true;
        QCOMPARE(calc(General, First, Person, pension, 0).Value, 3000 * CurrencyScale);
        pension[25] = true;
        QCOMPARE(calc(General, First, Person, pension, 0).Value, 0);
    }

    // veldora-cli lists the further kinds and the new boxes, and computes with them.
    void cliListsTheNewChoices()
    {
        const QString plugins = QStringLiteral(VELDORA_PROGRAM_DIR "/Plugins");
        const CliRun kinds =
            runCli({QStringLiteral("calc"), QStringLiteral("--dir"), plugins, QStringLiteral("--country"), kCountry,
                QStringLiteral("--version"), QStringLiteral("3"), QStringLiteral("--options")});
        QCOMPARE(kinds.exitCode, 0);
        QVERIFY2(kinds.out.contains(QStringLiteral("«Вид заявления»")), qPrintable(kinds.out));
        QVERIFY(kinds.out.contains(QStringLiteral("(пп. 7 п. 1 ст. 333.21)")));
        QVERIFY(kinds.out.contains(QStringLiteral("230-ФЗ")));
        const CliRun claims =
            runCli({QStringLiteral("calc"), QStringLiteral("--dir"), plugins, QStringLiteral("--country"), kCountry,
                QStringLiteral("--version"), QStringLiteral("1"), QStringLiteral("--options")});
        QVERIFY(claims.out.contains(QStringLiteral("  5: Возврат 70 / 50 / 30 %")));
        QVERIFY(claims.out.contains(QStringLiteral("  7: Освобождение: истец по иску о взыскании заработной платы")));
        const CliRun wages =
            runCli({QStringLiteral("calc"), QStringLiteral("--dir"), plugins, QStringLiteral("--country"), kCountry,
                QStringLiteral("--version"), QStringLiteral("1"), QStringLiteral("--face"), QStringLiteral("1"),
                QStringLiteral("--sum"), QStringLiteral("2000000"), QStringLiteral("--opt"), QStringLiteral("7")});
        QCOMPARE(wages.exitCode, 0);
        QVERIFY2(wages.out.startsWith(QStringLiteral("0.00\n")), qPrintable(wages.out));
    }

    // What the window may send beyond the declared inputs is handled, not trusted.
    void oddRequests()
    {
        activate(2010);
        // No tick boxes at all: a plain property claim.
        QCOMPARE(calc(General, First, Org, {}, money("50000")).Value, 1700 * CurrencyScale);
        // More boxes than declared: the extra ones mean nothing.
        QList<bool> beyond(40, false);
        beyond.append(true);
        QCOMPARE(calc(General, First, Org, beyond, money("50000")).Value, 1700 * CurrencyScale);
        // No price, a negative price: nothing to compute from, said so.
        const GSPResult negative = calc(General, First, Org, none, money("-100"));
        QCOMPARE(negative.Value, 0);
        QVERIFY(negative.StringValue.contains(QStringLiteral("больше нуля")));
        QCOMPARE(calc(General, First, Org, order, 0).Value, 0);
        // A divorce in an arbitration court does not apply.
        const GSPResult divorceInArbitration = calc(Arbitration, First, Person, divorce, 0);
        QCOMPARE(divorceInArbitration.Value, 0);
        QVERIFY(divorceInArbitration.StringValue.contains(QStringLiteral("суд общей юрисдикции")));
        // Positions outside the lists.
        QCOMPARE(calc(5, First, Org, none, money("50000")).Value, 0);
        QCOMPARE(calc(General, 9, Org, none, money("50000")).Value, 0);
    }
};

QTEST_GUILESS_MAIN(TestRuPlugins)
#include "tst_ruplugins.moc"
