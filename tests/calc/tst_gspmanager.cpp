#include "calc/uFileFunctions.h"
#include "calc/uGSPEnginee.h"
#include "platform/ScriptedPrompts.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString PluginFolder = QStringLiteral(VELDORA_CALC_TEST_PLUGINS "/");
const QString ExampleFolder = QStringLiteral(VELDORA_CALC_EXAMPLE_PLUGINS "/");

// A hook that only the test plug-ins export.
template <typename F>
F testHook(const QString &file, const char *name)
{
    QLibrary library(PluginFolder + file);
    if (!library.load())
        return nullptr;
    return reinterpret_cast<F>(library.resolve(name));
}

int liveObjects(const QString &file)
{
    const auto hook = testHook<int (*)()>(file, "GSPTestLiveObjects");
    return hook != nullptr ? hook() : -1;
}

void failQuery(const QString &file, bool fail)
{
    const auto hook = testHook<void (*)(int)>(file, "GSPTestFailQuery");
    QVERIFY(hook != nullptr);
    hook(fail ? 1 : 0);
}

QString requests(const QString &file)
{
    const auto hook = testHook<const char *(*)()>(file, "GSPTestRequests");
    return hook != nullptr ? QString::fromUtf8(hook()) : QString();
}

void clearRequests(const QString &file)
{
    const auto hook = testHook<void (*)()>(file, "GSPTestClear");
    if (hook != nullptr)
        hook();
}

QStringList countries(const TGSPManager &manager)
{
    QStringList list;
    manager.GetCountryList(list);
    return list;
}

QStringList versions(const TGSPManager &manager)
{
    QStringList list;
    manager.GetVersionsList(list);
    return list;
}

QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

} // namespace

class TestGSPManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void findFilesByMask_data();
    void findFilesByMask();
    void scanAcceptsOnlyPlugins();
    void noFolderFindsNothing();
    void countryFollowsLetterCase_data();
    void countryFollowsLetterCase();
    void versionMaskReplacements_data();
    void versionMaskReplacements();
    void versionIndexOutOfRange_data();
    void versionIndexOutOfRange();
    void activationAnnouncesOptions();
    void failedActivationKeepsCalculator();
    void calculationCrossesBoundary();
    void throwingPluginGivesResult();
    void pluginInPlainC();
    void translationCallback();
    void readmeExample_data();
    void readmeExample();
    void repeatedUseReleasesEverything();
    void readmeShowsTheBuiltExample();

private:
    std::unique_ptr<TestEnvironment> m_env;
    ScriptedPrompts *m_prompts = nullptr;
};

void TestGSPManager::initTestCase()
{
    TestEnvironment::enterTestMode();
    QVERIFY2(QFileInfo::exists(PluginFolder + QStringLiteral("a_alpha.dll")), "test plug-ins not built");
}

void TestGSPManager::init()
{
    m_env = std::make_unique<TestEnvironment>();
    auto prompts = std::make_unique<ScriptedPrompts>();
    m_prompts = prompts.get();
    Prompts::install(std::move(prompts));
}

void TestGSPManager::cleanup()
{
    Prompts::install(nullptr);
    m_prompts = nullptr;
    m_env.reset();
}

void TestGSPManager::findFilesByMask_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("withExtension");
    QTest::addColumn<QStringList>("expected");

    // Upper-cased order: "_" (0x5F) sorts after the letters, unlike a lower-cased order.
    QTest::newRow("plug-in mask") << QStringLiteral("*.dll") << true
                                  << QStringList{QStringLiteral(".hidden.dll"), QStringLiteral("AB.dll"),
                                         QStringLiteral("a_z.dll"), QStringLiteral("B.DLL"), QStringLiteral("sub.dll")};
    QTest::newRow("without extension") << QStringLiteral("*.dll") << false
                                       << QStringList{QStringLiteral(".hidden"), QStringLiteral("AB"),
                                              QStringLiteral("a_z"), QStringLiteral("B"), QStringLiteral("sub")};
    QTest::newRow("all, cut at the last dot")
        << QStringLiteral("*") << false
        << QStringList{QStringLiteral(".hidden"), QStringLiteral("AB"), QStringLiteral("a_z"), QStringLiteral("B"),
               QStringLiteral("noext"), QStringLiteral("notes.v1"), QStringLiteral("sub")};
    QTest::newRow("nothing matches") << QStringLiteral("*.so") << true << QStringList{};
}

void TestGSPManager::findFilesByMask()
{
    QFETCH(QString, mask);
    QFETCH(bool, withExtension);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"a_z.dll", "B.DLL", "AB.dll", ".hidden.dll", "noext", "notes.v1.txt"}) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub.dll")));
    QDir(dir.path()).mkpath(QStringLiteral("sub.dll/deeper.dll"));

    QStringList list{QStringLiteral("left over")};
    const int count = FindFilesByMask(dir.path(), mask, list, false, withExtension);
    QCOMPARE(list, expected);
    QCOMPARE(count, expected.size());

    // With the folder, given with or without its separator: one separator between.
    for (const QString &folder : {dir.path(), dir.path() + QLatin1Char('/')}) {
        QStringList expectedPaths;
        for (const QString &name : expected)
            expectedPaths.append(dir.path() + QLatin1Char('/') + name);
        QCOMPARE(FindFilesByMask(folder, mask, list, true, withExtension), expected.size());
        QCOMPARE(list, expectedPaths);
    }
}

void TestGSPManager::scanAcceptsOnlyPlugins()
{
    TGSPManager manager;
    QCOMPARE(manager.VersionMask(), QStringLiteral("DateActBegin - DateActEnd (VersionInfo)"));
    QVERIFY(!manager.EnableRefresh());
    manager.setModulesFindPath(PluginFolder);
    QCOMPARE(manager.FindModules(), 6);
    QCOMPARE(fileNames(manager.ModuleList()),
        (QStringList{QStringLiteral("a_alpha.dll"), QStringLiteral("B_beta.dll"), QStringLiteral("c_gamma.dll"),
            QStringLiteral("d_broken.dll"), QStringLiteral("E_cplugin.dll"), QStringLiteral("f_other.dll")}));
    QCOMPARE(manager.ListOfInfo().size(), 6);
    QCOMPARE(manager.ListOfInfo().at(1).ModuleName, PluginFolder + QStringLiteral("B_beta.dll"));
    const GSPPlugInfo &alpha = manager.ListOfInfo().at(0).Info;
    QCOMPARE(alpha.Ver, QStringLiteral("0.1"));
    QCOMPARE(alpha.Date, 45000.0);
    QCOMPARE(alpha.CurrencyLetterCode, QByteArray("RUB"));

    // "TESTLAND" joins "Testland", written as the first of them.
    QCOMPARE(countries(manager),
        (QStringList{QStringLiteral("Testland"), QStringLiteral("Errorland"), QStringLiteral("Cland"),
            QStringLiteral("Otherland")}));
    QVERIFY(versions(manager).isEmpty());
    QVERIFY(!manager.HasCalculator());
    QVERIFY(m_prompts->asked().isEmpty());
    // The scan hands every object back.
    QCOMPARE(liveObjects(QStringLiteral("a_alpha.dll")), 0);

    // Appending, not replacing.
    QStringList list{QStringLiteral("кто-то")};
    QCOMPARE(manager.GetCountryList(list), 4);
    QCOMPARE(list.size(), 5);

    // A second scan rebuilds rather than adds.
    QCOMPARE(manager.FindModules(), 6);
    QCOMPARE(countries(manager).size(), 4);
}

void TestGSPManager::noFolderFindsNothing()
{
    TGSPManager manager;
    manager.setModulesFindPath(QDir::tempPath() + QStringLiteral("/no-such-folder-veldora/Plugins/"));
    QCOMPARE(manager.FindModules(), 0);
    QCOMPARE(manager.ModulesCount(), 0);
    QVERIFY(countries(manager).isEmpty());
    QVERIFY(!manager.SetCountryByIndex(0));
    QVERIFY(!manager.SetVersionByIndex(0));
    const GSPResult result = manager.Calculate({});
    QCOMPARE(result.Value, Currency(0));
    QVERIFY(result.StringValue.isEmpty());
    QVERIFY(m_prompts->asked().isEmpty());
}

void TestGSPManager::countryFollowsLetterCase_data()
{
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("expectedCountry");
    QTest::addColumn<QStringList>("expectedVersions");

    const QStringList testland{
        QStringLiteral("2010 - Не ограничено (Alpha)"), QStringLiteral("2020 - 9998 (Beta 9998)")};
    QTest::newRow("as listed") << QStringLiteral("Testland") << QStringLiteral("Testland") << testland;
    QTest::newRow("other case, exact match only") << QStringLiteral("TESTLAND") << QStringLiteral("TESTLAND")
                                                  << QStringList{QStringLiteral("2015 - 2016 (Gamma)")};
    QTest::newRow("case of no plug-in") << QStringLiteral("testland") << QStringLiteral("testland") << QStringList{};
    QTest::newRow("unknown changes nothing") << QStringLiteral("Atlantis") << QStringLiteral("Testland") << testland;
}

void TestGSPManager::countryFollowsLetterCase()
{
    QFETCH(QString, country);
    QFETCH(QString, expectedCountry);
    QFETCH(QStringList, expectedVersions);

    TGSPManager manager;
    manager.setModulesFindPath(PluginFolder);
    manager.FindModules();
    QVERIFY(manager.SetCountryByIndex(0));
    manager.setCountry(country);
    QCOMPARE(manager.Country(), expectedCountry);
    QCOMPARE(versions(manager), expectedVersions);
    QVERIFY(!manager.SetCountryByIndex(-1));
    QVERIFY(!manager.SetCountryByIndex(4));
    QCOMPARE(manager.Country(), expectedCountry);
}

void TestGSPManager::versionMaskReplacements_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("names twice") << QStringLiteral("VersionInfo/VersionInfo: DateActEnd..DateActBegin")
                                 << QStringList{QStringLiteral("Alpha/Alpha: Не ограничено..2010"),
                                        QStringLiteral("Beta 9998/Beta 9998: 9998..2020")};
    QTest::newRow("letter case counts") << QStringLiteral("versioninfo DATEACTEND")
                                        << QStringList{QStringLiteral("versioninfo DATEACTEND"),
                                               QStringLiteral("versioninfo DATEACTEND")};
    QTest::newRow("empty") << QString() << QStringList{QString(), QString()};
}

void TestGSPManager::versionMaskReplacements()
{
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);

    TGSPManager manager;
    manager.setModulesFindPath(PluginFolder);
    manager.FindModules();
    manager.setVersionMask(mask);
    manager.setCountry(QStringLiteral("Testland"));
    QCOMPARE(versions(manager), expected);
}

void TestGSPManager::versionIndexOutOfRange_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("count") << 2;
}

void TestGSPManager::versionIndexOutOfRange()
{
    QFETCH(int, index);

    TGSPManager manager;
    int announced = 0;
    manager.setOnGSPPropertiesChange([&](TGSPManager *, const GSPParamOption &) { ++announced; });
    manager.setModulesFindPath(PluginFolder);
    manager.FindModules();
    manager.setCountry(QStringLiteral("Testland"));
    QVERIFY(!manager.SetVersionByIndex(index));
    QVERIFY(!manager.HasCalculator());
    QVERIFY(manager.SetVersionByIndex(1));
    QVERIFY(!manager.SetVersionByIndex(index));
    QCOMPARE(announced, 1);
    QCOMPARE(manager.GSPProperties().FaceCaption, QStringLiteral(" Плательщик (бета) "));
}

void TestGSPManager::activationAnnouncesOptions()
{
    TGSPManager manager;
    QList<GSPParamOption> announced;
    manager.setOnGSPPropertiesChange([&](TGSPManager *sender, const GSPParamOption &options) {
        QCOMPARE(sender, &manager);
        announced.append(options);
    });
    manager.setModulesFindPath(PluginFolder);
    manager.FindModules();
    manager.setCountry(QStringLiteral("Testland"));

    QVERIFY(manager.SetVersionByIndex(0));
    QCOMPARE(announced.size(), 1);
    const GSPParamOption &alpha = announced.at(0);
    QVERIFY(
        alpha.SudEnable && alpha.InstanceEnable && alpha.FaceEnable && alpha.MROTEnable && alpha.OtherOptionsEnable);
    QCOMPARE(alpha.SudCaption, QStringLiteral(" Суд (тест) "));
    QCOMPARE(alpha.SudParams, (QStringList{QStringLiteral("Суд А"), QStringLiteral("Суд Б")}));
    QCOMPARE(alpha.InstanceParams.size(), 3);
    QCOMPARE(alpha.MROTCaption, QStringLiteral("МРОТ, руб."));
    QCOMPARE(alpha.MROTDefValue, Currency(1000000));
    QCOMPARE(alpha.OtherOptionsParams.size(), 3);
    QCOMPARE(manager.GSPProperties(), alpha);
    QCOMPARE(liveObjects(QStringLiteral("a_alpha.dll")), 1);

    // The second version: a disabled group still comes with its texts; an enabled one may
    // have no entries.
    QVERIFY(manager.SetVersionByIndex(1));
    QCOMPARE(announced.size(), 2);
    const GSPParamOption &beta = announced.at(1);
    QVERIFY(!beta.SudEnable);
    QCOMPARE(beta.SudParams, QStringList{QStringLiteral("Не показывать")});
    QVERIFY(beta.InstanceEnable);
    QVERIFY(beta.InstanceParams.isEmpty());
    QVERIFY(!beta.MROTEnable);
    QCOMPARE(beta.MROTDefValue, Currency(555000));
    QCOMPARE(liveObjects(QStringLiteral("a_alpha.dll")), 0);
    QCOMPARE(liveObjects(QStringLiteral("B_beta.dll")), 1);
    QVERIFY(m_prompts->asked().isEmpty());
}

void TestGSPManager::failedActivationKeepsCalculator()
{
    TGSPManager manager;
    QList<GSPParamOption> announced;
    manager.setOnGSPPropertiesChange([&](TGSPManager *, const GSPParamOption &options) { announced.append(options); });
    manager.setModulesFindPath(PluginFolder);
    manager.FindModules();
    manager.setCountry(QStringLiteral("Testland"));
    QVERIFY(manager.SetVersionByIndex(0));

    // The beta library was accepted by the scan but yields nothing now.
    failQuery(QStringLiteral("B_beta.dll"), true);
    const bool switched = manager.SetVersionByIndex(1);
    failQuery(QStringLiteral("B_beta.dll"), false);
    QVERIFY(switched);
    QCOMPARE(m_prompts->messageTexts(),
        QStringList{QStringLiteral("Модуль расчёта «B_beta.dll» не отдал расчёт госпошлины.")});
    QCOMPARE(m_prompts->asked().at(0).message.buttons, Prompts::Buttons(Prompts::Ok));
    // The alpha calculator stays, and its options are announced again.
    QCOMPARE(announced.size(), 2);
    QCOMPARE(announced.at(1), announced.at(0));
    QCOMPARE(announced.at(1).SudCaption, QStringLiteral(" Суд (тест) "));
    GSPCalculationData data;
    data.Sum = 250000000; // 25 000.00
    QCOMPARE(manager.Calculate(data).Value, Currency(10000000));
    QCOMPARE(liveObjects(QStringLiteral("a_alpha.dll")), 1);
    QCOMPARE(liveObjects(QStringLiteral("B_beta.dll")), 0);

    // With nothing current before, a failure leaves nothing current and announces nothing.
    TGSPManager fresh;
    int freshAnnounced = 0;
    fresh.setOnGSPPropertiesChange([&](TGSPManager *, const GSPParamOption &) { ++freshAnnounced; });
    fresh.setModulesFindPath(PluginFolder);
    fresh.FindModules();
    fresh.setCountry(QStringLiteral("Testland"));
    failQuery(QStringLiteral("a_alpha.dll"), true);
    fresh.SetVersionByIndex(0);
    failQuery(QStringLiteral("a_alpha.dll"), false);
    QVERIFY(!fresh.HasCalculator());
    QCOMPARE(freshAnnounced, 0);
    QCOMPARE(fresh.Calculate(data).Value, Currency(0));
}

void TestGSPManager::calculationCrossesBoundary()
{
    TGSPManager manager;
    manager.setModulesFindPath(PluginFolder);
    manager.FindModules();
    manager.setCountry(QStringLiteral("Testland"));
    QVERIFY(manager.SetVersionByIndex(0));
    clearRequests(QStringLiteral("a_alpha.dll"));

    GSPCalculationData data;
    data.Sud = 1;
    data.Instance = 2;
    data.Face = -1;
    data.OtherOpt = {true, false, true, false};
    data.Sum = -123456789012LL;
    data.Mrot = 1000001;
    data.CalcString = true;
    data.CalcValue = true;
    const GSPResult result = manager.Calculate(data);
    const QString echoed =
        QStringLiteral("sud=1 instance=2 face=-1 opt=1010 sum=-123456789012 mrot=1000001 calcString=1 calcValue=1");
    QCOMPARE(result.StringValue, echoed + QStringLiteral("\nвторая строка"));
    QCOMPARE(result.Value, Currency(-123456789012LL / 25 + 2 * 1000000));

    data.OtherOpt.clear();
    data.CalcString = false;
    const GSPResult quiet = manager.Calculate(data);
    QVERIFY(quiet.StringValue.isEmpty());
    QCOMPARE(requests(QStringLiteral("a_alpha.dll")),
        echoed + QLatin1Char('\n')
            + QStringLiteral(
                "sud=1 instance=2 face=-1 opt=- sum=-123456789012 mrot=1000001 calcString=0 calcValue=1\n"));
}

void TestGSPManager::throwingPluginGivesResult()
{
    TGSPManager manager;
    manager.setModulesFindPath(PluginFolder);
    manager.FindModules();
    manager.setCountry(QStringLiteral("Errorland"));
    QVERIFY(manager.SetVersionByIndex(0));
    GSPCalculationData data;
    data.Sum = 10000;
    data.CalcString = true;
    const GSPResult result = manager.Calculate(data);
    QCOMPARE(result.Value, Currency(0));
    QCOMPARE(result.StringValue, QStringLiteral("Сбой в модуле: деление на ноль"));
}

void TestGSPManager::pluginInPlainC()
{
    TGSPManager manager;
    manager.setModulesFindPath(PluginFolder);
    manager.FindModules();
    manager.setCountry(QStringLiteral("Cland"));
    QCOMPARE(versions(manager), QStringList{QStringLiteral("1999 - 2000 (C version)")});
    QVERIFY(manager.SetVersionByIndex(0));
    QCOMPARE(manager.GSPProperties().OtherOptionsParams,
        (QStringList{QStringLiteral("Cland"), QStringLiteral("C version")}));
    GSPCalculationData data;
    data.Sum = 500;
    data.OtherOpt = {false, true};
    QCOMPARE(manager.Calculate(data).Value, Currency(5 + 2));
}

void TestGSPManager::translationCallback()
{
    TGSPManager manager;
    manager.setModulesFindPath(PluginFolder);
    manager.FindModules();
    manager.setCountry(QStringLiteral("Otherland"));

    // Without a handler the plug-in keeps its own text.
    QVERIFY(manager.SetVersionByIndex(0));
    QCOMPARE(manager.GSPProperties().FaceCaption, QStringLiteral("Кто платит"));

    manager.setOnGetTranslate([](QString &trans, const QString &value, bool inUpCase) {
        trans = QStringLiteral("[%1|%2]").arg(value, inUpCase ? QStringLiteral("up") : QStringLiteral("as is"));
    });
    QVERIFY(manager.SetVersionByIndex(0));
    QCOMPARE(manager.GSPProperties().FaceCaption, QStringLiteral("[Кто платит|up]"));
}

void TestGSPManager::readmeExample_data()
{
    QTest::addColumn<qint64>("sum");
    QTest::addColumn<bool>("half");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("text");

    const QString rule = QStringLiteral("4 % от цены иска, не менее 400 и не более 60 000 руб.");
    QTest::newRow("4 %") << qint64(1000000) * 10000 << false << qint64(40000) * 10000 << rule;
    QTest::newRow("at least 400") << qint64(100) * 10000 << false << qint64(400) * 10000 << rule;
    QTest::newRow("halved") << qint64(1000000) * 10000 << true << qint64(20000) * 10000 << rule;
    QTest::newRow("error") << qint64(-1) << false << qint64(0)
                           << QStringLiteral("Цена иска не может быть отрицательной");
}

void TestGSPManager::readmeExample()
{
    QFETCH(qint64, sum);
    QFETCH(bool, half);
    QFETCH(qint64, value);
    QFETCH(QString, text);

    TGSPManager manager;
    manager.setModulesFindPath(ExampleFolder);
    QCOMPARE(manager.FindModules(), 1);
    QVERIFY(manager.SetCountryByIndex(0));
    QCOMPARE(manager.Country(), QStringLiteral("Пример"));
    QCOMPARE(versions(manager), QStringList{QStringLiteral("2024 - Не ограничено (Четыре процента)")});
    QVERIFY(manager.SetVersionByIndex(0));
    QCOMPARE(manager.GSPProperties().OtherOptionsParams, QStringList{QStringLiteral("Половина ставки")});
    GSPCalculationData data;
    data.Sum = sum;
    data.OtherOpt = {half};
    data.CalcString = true;
    data.CalcValue = true;
    const GSPResult result = manager.Calculate(data);
    QCOMPARE(result.Value, value);
    QCOMPARE(result.StringValue, text);
}

void TestGSPManager::repeatedUseReleasesEverything()
{
    // Under AddressSanitizer this also proves that nothing is freed twice and, at exit,
    // that nothing leaks.
    {
        TGSPManager manager;
        int announced = 0;
        manager.setOnGSPPropertiesChange([&](TGSPManager *, const GSPParamOption &) { ++announced; });
        manager.setOnGetTranslate([](QString &trans, const QString &value, bool) { trans = value; });
        manager.setModulesFindPath(PluginFolder);
        for (int round = 0; round < 3; ++round)
            QCOMPARE(manager.FindModules(), 6);
        const QStringList all = countries(manager);
        GSPCalculationData data;
        data.OtherOpt = {true, true, false};
        data.CalcString = true;
        for (int i = 0; i < 60; ++i) {
            manager.setCountry(all.at(i % all.size()));
            const int count = versions(manager).size();
            QVERIFY(manager.SetVersionByIndex(i % count));
            data.Sum = i * 10000;
            manager.Calculate(data);
        }
        QCOMPARE(announced, 60);
        const int live = liveObjects(QStringLiteral("a_alpha.dll")) + liveObjects(QStringLiteral("B_beta.dll"))
            + liveObjects(QStringLiteral("c_gamma.dll")) + liveObjects(QStringLiteral("d_broken.dll"))
            + liveObjects(QStringLiteral("f_other.dll"));
        QVERIFY(live <= 1);
    }
    for (const char *file : {"a_alpha.dll", "B_beta.dll", "c_gamma.dll", "d_broken.dll", "f_other.dll"})
        QCOMPARE(liveObjects(QString::fromLatin1(file)), 0);
}

void TestGSPManager::readmeShowsTheBuiltExample()
{
    QFile readme(QStringLiteral(VELDORA_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype section = text.indexOf(QStringLiteral("## Writing a calculator plug-in"));
    QVERIFY(section >= 0);
    const QString fence = QStringLiteral("```cpp\n");
    const qsizetype begin = text.indexOf(fence, section);
    QVERIFY(begin >= 0);
    const qsizetype end = text.indexOf(QStringLiteral("```"), begin + fence.size());
    QVERIFY(end >= 0);

    QFile example(QStringLiteral(VELDORA_SOURCE_DIR "/tests/calc/plugins/ExamplePlugin.cpp"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    QCOMPARE(text.mid(begin + fence.size(), end - begin - fence.size()), QString::fromUtf8(example.readAll()));
}

QTEST_GUILESS_MAIN(TestGSPManager)
#include "tst_gspmanager.moc"
