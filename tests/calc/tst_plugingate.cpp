#include "calc/CalcMoneyEdit.h"
#include "calc/GSPBoundary.h"
#include "calc/PluginGate.h"
#include "calc/uCalcGSP.h"
#include "calc/uGSPEnginee.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "platform/VeldoraError.h"
#include "tests/CliRun.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>

namespace {
const QString HostileFolder = QStringLiteral(VELDORA_CALC_HOSTILE_PLUGINS "/");
const QString Helper = QStringLiteral(VELDORA_PROGRAM_DIR "/veldora-plugcheck" VELDORA_EXE_SUFFIX);
// Short, so that the hanging plug-in costs little; the others answer in milliseconds.
// A process starts far slower on Windows (and under Wine with other tests running).
#ifdef Q_OS_WIN
constexpr int TimeoutMs = 8000;
#else
constexpr int TimeoutMs = 2000;
#endif

QString hostile(const char *name)
{
    return HostileFolder + QStringLiteral("hostile_%1.dll").arg(QLatin1String(name));
}

// What the messages must say of each hostile plug-in. A sanitizer build turns a fatal signal
// into an ordinary exit, so the crashing ones are only required to be named.
struct Expected {
    const char *name;
    const char *reason; // a part of the reason, or nullptr
};
const Expected Hostiles[] = {
    {"abort", nullptr},
    {"exit", "завершил программу во время проверки"},
    {"flood", "вывел при проверке больше 64 КБ"},
    {"hang", "не ответил за"},
    {"liar", "завершил программу во время проверки (код 0)"},
    {"nullfn", "в таблице функций модуля нет функции GetPlugInfo"},
    {"overcount", "заявленная длина списка (50000) больше отведенной под него памяти"},
    {"overlong", "заявленная длина текста (100000)"},
    {"segv", nullptr},
    {"stack", nullptr},
};

void checkNamed(const QStringList &messages)
{
    QCOMPARE(messages.size(), qsizetype(std::size(Hostiles)));
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const Expected &expected = Hostiles[i];
        const QString prefix =
            QStringLiteral("Модуль расчета «%1» не подключен: ").arg(QDir::toNativeSeparators(hostile(expected.name)));
        QVERIFY2(messages.at(i).startsWith(prefix), qPrintable(messages.at(i)));
        if (expected.reason == nullptr)
            continue;
#ifdef Q_OS_WIN
        // Under Wine, with other tests running, the flood can outlast the command's limit of
        // 5 s before it has written 64 KB; the time limit then names it, as it should.
        if (qstrcmp(expected.name, "flood") == 0
            && messages.at(i).contains(QStringLiteral("не ответил за")))
            continue;
#endif
        QVERIFY2(messages.at(i).contains(QString::fromUtf8(expected.reason)), qPrintable(messages.at(i)));
    }
}

TGSPString mallocText(const char16_t *units, int allocated, int claimed)
{
    auto *chars = static_cast<GSPChar *>(std::malloc(static_cast<size_t>(allocated) * sizeof(GSPChar)));
    std::memcpy(chars, units, static_cast<size_t>(allocated) * sizeof(GSPChar));
    return TGSPString{claimed, chars};
}
} // namespace

class TestPluginGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cliNamesEveryHostilePlugin();
    void windowStartsAndNamesThem();
    void workingFolderChangeHidesNothing();
    void crashAtOneCallCostsThatPluginOnly_data();
    void crashAtOneCallCostsThatPluginOnly();
    void hostedPluginAnswersAsInProcess();
    void verdictsAreRemembered();
    void helperFailuresAreNotRemembered_data();
    void helperFailuresAreNotRemembered();
    void boundaryRefusesBrokenTexts_data();
    void boundaryRefusesBrokenTexts();
    void boundaryRefusesBrokenArrays();

private:
    std::unique_ptr<TestEnvironment> m_env;
    ScriptedPrompts *m_prompts = nullptr;
};

void TestPluginGate::initTestCase()
{
    TestEnvironment::enterTestMode();
    QVERIFY2(QFileInfo::exists(hostile("segv")), "hostile plug-ins not built");
    QVERIFY2(QFileInfo::exists(Helper), "veldora-plugcheck not built");
}

void TestPluginGate::init()
{
    m_env = std::make_unique<TestEnvironment>(TestEnvironment::TemporaryHome);
    auto prompts = std::make_unique<ScriptedPrompts>();
    m_prompts = prompts.get();
    Prompts::install(std::move(prompts));
}

void TestPluginGate::cleanup()
{
    Prompts::install(nullptr);
    m_prompts = nullptr;
    m_env.reset();
}

void TestPluginGate::cliNamesEveryHostilePlugin()
{
    const CliRun run = runCli({QStringLiteral("plugins"), QStringLiteral("--dir"), HostileFolder});
    QCOMPARE(run.exitCode, 0);
    // The one that crashes only for a large price passes the check; it is its host that dies.
    const QString folder = QDir::toNativeSeparators(HostileFolder);
    QCOMPARE(run.out,
        folder + QStringLiteral("a_good.dll\tTestland\t2010 - Не ограничено (Alpha)\n") + folder
            + QStringLiteral("hostile_bigprice.dll\tHostile\t2000 - Не ограничено ()\n"));
    checkNamed(run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

void TestPluginGate::windowStartsAndNamesThem()
{
    const QString cache = m_env->filePath(QStringLiteral("plugins.cache"));
    auto gate = std::make_shared<PluginGate>(Helper, cache, TimeoutMs);
    {
        TCalcGSPfrm window(nullptr, HostileFolder, gate);
        // All of them in one message, a line each.
        QCOMPARE(m_prompts->messageTexts().size(), 1);
        checkNamed(m_prompts->messageTexts().at(0).split(QLatin1Char('\n')));
        auto *countries = window.findChild<QComboBox *>(QStringLiteral("cxComboBox3"));
        QVERIFY(countries != nullptr);
        QCOMPARE(countries->count(), 2);
        QCOMPARE(countries->itemText(0), QStringLiteral("Testland"));
        QCOMPARE(countries->itemText(1), QStringLiteral("Hostile"));
    }
    // The next start asks the cache, not the helper, for all but the one that ran out of
    // time (that says nothing about the plug-in), and says nothing again.
    m_prompts->clear();
    auto again = std::make_shared<PluginGate>(Helper, cache, TimeoutMs);
    {
        TCalcGSPfrm window(nullptr, HostileFolder, again);
        QCOMPARE(m_prompts->messageTexts(), QStringList());
        QCOMPARE(again->trials(), 1);
    }
    // A refused plug-in whose file changes is told of again.
    const QString copyFolder = m_env->filePath(QStringLiteral("plugins/"));
    QVERIFY(QDir().mkpath(copyFolder));
    QVERIFY(QFile::copy(hostile("overlong"), copyFolder + QStringLiteral("x.dll")));
    {
        TCalcGSPfrm window(nullptr, copyFolder, again);
        QCOMPARE(m_prompts->messageTexts(), QStringList()); // the same content, under another name
    }
    {
        QFile file(copyFolder + QStringLiteral("x.dll"));
        QVERIFY(file.open(QIODevice::Append));
        file.write("changed");
    }
    TCalcGSPfrm window(nullptr, copyFolder, again);
    QCOMPARE(m_prompts->messageTexts().size(), 1);
    QVERIFY(m_prompts->messageTexts().at(0).contains(QStringLiteral("x.dll")));
}

void TestPluginGate::workingFolderChangeHidesNothing()
{
    // Named relative to the working folder; the first plug-in moves the working folder to "/".
    const QFileInfo folder(QStringLiteral(VELDORA_CALC_CHDIR_PLUGINS));
    QProcess process;
    process.setWorkingDirectory(folder.absolutePath());
    process.start(QStringLiteral(VELDORA_PROGRAM_DIR "/veldora-cli" VELDORA_EXE_SUFFIX),
        {QStringLiteral("plugins"), QStringLiteral("--dir"), folder.fileName()});
    QVERIFY(process.waitForFinished(30000));
    const QStringList lines =
        QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(QDir::toNativeSeparators(folder.absoluteFilePath() + QStringLiteral("/a_chdir.dll"))
                 + QStringLiteral("\tHostile")),
        qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).startsWith(QDir::toNativeSeparators(folder.absoluteFilePath() + QStringLiteral("/b_good.dll"))
                 + QStringLiteral("\tTestland")),
        qPrintable(lines.at(1)));
}

void TestPluginGate::crashAtOneCallCostsThatPluginOnly_data()
{
    QTest::addColumn<qint64>("price");
    QTest::addColumn<QString>("how"); // empty: not checked (a sanitizer build exits on a crash)
    QTest::newRow("crash") << qint64(2000000) << QString();
    QTest::newRow("hang") << qint64(777) << QStringLiteral("не ответил за 1 с и остановлен");
    QTest::newRow("exit") << qint64(778) << QStringLiteral("завершил работу программы (код 5)");
}

void TestPluginGate::crashAtOneCallCostsThatPluginOnly()
{
    QFETCH(qint64, price);
    QFETCH(QString, how);
    auto gate = std::make_shared<PluginGate>(Helper, m_env->filePath(QStringLiteral("plugins.cache")), TimeoutMs);
    gate->setHostTimeoutMs(1000);
    TCalcGSPfrm window(nullptr, HostileFolder, gate);
    m_prompts->clear();
    window.show();
    window.cxComboBox3->setCurrentIndex(window.cxComboBox3->findText(QStringLiteral("Hostile")));
    window.cxComboBox2->setCurrentIndex(0);
    QVERIFY(m_prompts->messageTexts().isEmpty());
    window.gosp_summ->setValue(500000 * CurrencyScale);
    QCOMPARE(window.GOSP_result->value(), 100 * CurrencyScale);

    // At this price the plug-in fails in its host: the window names it and the call.
    window.gosp_summ->setValue(price * CurrencyScale);
    QCOMPARE(m_prompts->messageTexts().size(), 1);
    const QString message = m_prompts->messageTexts().at(0);
    QVERIFY2(message.startsWith(QStringLiteral("Модуль расчета «%1» ")
                                    .arg(QDir::toNativeSeparators(QFileInfo(hostile("bigprice")).absoluteFilePath())))
            && message.contains(QStringLiteral("при вызове CalculateGSP")) && message.contains(how),
        qPrintable(message));
    QCOMPARE(window.GOSP_result->value(), Currency(0));
    // Later changes do not ask again: the explanation says why there is no duty.
    window.gosp_summ->setValue(2000001 * CurrencyScale);
    QCOMPARE(m_prompts->messageTexts().size(), 1);
    QVERIFY(window.gosp_resmemo->toPlainText().contains(QStringLiteral("невозможны до перезапуска программы")));

    // The other plug-ins go on.
    window.cxComboBox3->setCurrentIndex(window.cxComboBox3->findText(QStringLiteral("Testland")));
    window.gosp_summ->setValue(3000000 * CurrencyScale);
    QCOMPARE(window.GOSP_result->value(), 3000000 * CurrencyScale / 25);
    QCOMPARE(m_prompts->messageTexts().size(), 1);
}

void TestPluginGate::hostedPluginAnswersAsInProcess()
{
    // The same test plug-ins, once in hosts of their own and once in this process: the same
    // lists, options, translations and answers.
    const QString folder = QStringLiteral(VELDORA_CALC_TEST_PLUGINS);
    const auto translate = [](QString &trans, const QString &value, bool inUpCase) {
        trans = QStringLiteral("[%1|%2]").arg(value, inUpCase ? QStringLiteral("up") : QStringLiteral("as is"));
    };
    TGSPManager hosted;
    hosted.setModulesFindPath(folder);
    hosted.setGate(std::make_shared<PluginGate>(Helper, QString(), TimeoutMs));
    hosted.setOnGetTranslate(translate);
    TGSPManager local;
    local.setModulesFindPath(folder);
    local.setOnGetTranslate(translate);
    QVERIFY(hosted.FindModules() > 0);
    local.FindModules();
    QCOMPARE(hosted.ListOfInfo().size(), local.ListOfInfo().size());
    for (qsizetype i = 0; i < local.ListOfInfo().size(); ++i)
        QCOMPARE(hosted.ListOfInfo().at(i).Info, local.ListOfInfo().at(i).Info);
    for (const QString &country : {QStringLiteral("Testland"), QStringLiteral("Otherland")}) {
        hosted.setCountry(country);
        local.setCountry(country);
        QVERIFY(hosted.SetVersionByIndex(0) && local.SetVersionByIndex(0));
        QCOMPARE(hosted.GSPProperties(), local.GSPProperties());
        GSPCalculationData data;
        data.Sum = 123456 * CurrencyScale;
        data.OtherOpt = QList<bool>(hosted.GSPProperties().OtherOptionsParams.size(), true);
        data.CalcString = true;
        data.CalcValue = true;
        const GSPResult a = hosted.Calculate(data);
        const GSPResult b = local.Calculate(data);
        QCOMPARE(a.Value, b.Value);
        QCOMPARE(a.StringValue, b.StringValue);
    }
    QCOMPARE(hosted.GSPProperties().FaceCaption, QStringLiteral("[Кто платит|up]"));
}

void TestPluginGate::verdictsAreRemembered()
{
    // A copy of a plug-in that lies about a length, then fixed by a good one of the same name.
    const QString plugin = m_env->filePath(QStringLiteral("calc.dll"));
    QVERIFY(QFile::copy(hostile("overlong"), plugin));
    const QString cache = m_env->filePath(QStringLiteral("data/plugins.cache"));

    PluginGate first(Helper, cache, TimeoutMs);
    QCOMPARE(first.check(plugin).outcome, PluginProbeResult::Outcome::Rejected);
    QCOMPARE(first.check(plugin).outcome, PluginProbeResult::Outcome::Rejected);
    QCOMPARE(first.trials(), 1);

    PluginGate second(Helper, cache, TimeoutMs);
    const PluginProbeResult remembered = second.check(plugin);
    QCOMPARE(second.trials(), 0);
    QCOMPARE(remembered.outcome, PluginProbeResult::Outcome::Rejected);
    QVERIFY(remembered.reason.contains(QStringLiteral("заявленная длина текста")));

    // Another file of the same size and time is another plug-in: it is tried again.
    {
        const QDateTime modified = QFileInfo(plugin).lastModified();
        QFile file(plugin);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        const qsizetype note = bytes.indexOf("GCC: ");
        QVERIFY(note > 0);
        bytes[note + 5] = bytes[note + 5] == 'x' ? 'y' : 'x';
        QVERIFY(file.seek(0));
        QCOMPARE(file.write(bytes), bytes.size());
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    PluginGate sameSize(Helper, cache, TimeoutMs);
    QCOMPARE(sameSize.check(plugin).outcome, PluginProbeResult::Outcome::Rejected);
    QCOMPARE(sameSize.trials(), 1);

    QVERIFY(QFile::remove(plugin));
    QVERIFY(QFile::copy(HostileFolder + QStringLiteral("a_good.dll"), plugin));
    PluginGate third(Helper, cache, TimeoutMs);
    QCOMPARE(third.check(plugin).outcome, PluginProbeResult::Outcome::Usable);
    QCOMPARE(third.trials(), 1);

    // A file that is no plug-in is skipped without a word, and a missing helper refuses
    // rather than loads blindly, without remembering that.
    const QString text = m_env->filePath(QStringLiteral("readme.dll"));
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a library\n");
    file.close();
    QCOMPARE(third.check(text).outcome, PluginProbeResult::Outcome::NotPlugin);
}

void TestPluginGate::helperFailuresAreNotRemembered_data()
{
    QTest::addColumn<QString>("helper"); // a script's text, or empty: no helper at all
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QString() << QStringLiteral("не запускается программа проверки");
    QTest::newRow("fails at once") << QStringLiteral("#!/bin/sh\nexit 3\n")
                                   << QStringLiteral("не работает (код завершения 3)");
    QTest::newRow("crashes before the trial")
        << QStringLiteral("#!/bin/sh\nkill -SEGV $$\n") << QStringLiteral("не работает");
    // Prints a verdict of the old form on its standard output: not the helper's word.
    QTest::newRow("old helper") << QStringLiteral("#!/bin/sh\nprintf 'VERDICT\\tOK\\n'\n")
                                << QStringLiteral("не работает (код завершения 0)");
}

void TestPluginGate::helperFailuresAreNotRemembered()
{
    QFETCH(QString, helper);
    QFETCH(QString, reason);
    const QString plugin = HostileFolder + QStringLiteral("a_good.dll");
    const QString cache = m_env->filePath(QStringLiteral("plugins.cache"));
    const QString script = m_env->filePath(QStringLiteral("helper.sh"));
#ifdef Q_OS_WIN
    if (!helper.isEmpty())
        QSKIP("the stand-in helpers are shell scripts");
#endif
    if (!helper.isEmpty()) {
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(helper.toUtf8());
        file.close();
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    PluginGate broken(script, cache, TimeoutMs);
    const PluginProbeResult refused = broken.check(plugin);
    QCOMPARE(refused.outcome, PluginProbeResult::Outcome::Rejected);
    QVERIFY2(refused.reason.contains(QStringLiteral("не удалось проверить модуль")) && refused.reason.contains(reason),
        qPrintable(refused.reason));
    // Nothing remembered: the real helper tries the plug-in next time, and it is usable.
    PluginGate working(Helper, cache, TimeoutMs);
    QCOMPARE(working.check(plugin).outcome, PluginProbeResult::Outcome::Usable);
    QCOMPARE(working.trials(), 1);
}

void TestPluginGate::boundaryRefusesBrokenTexts_data()
{
    QTest::addColumn<int>("allocated");
    QTest::addColumn<int>("claimed");
    QTest::addColumn<QString>("error"); // empty: accepted

    // The block holds u"abc\0" (4 units).
    QTest::newRow("exact") << 4 << 3 << QString();
    QTest::newRow("claims longer") << 4 << 100000
                                   << QStringLiteral(
                                          "заявленная длина текста (100000) больше отведенной под него памяти");
    QTest::newRow("claims shorter") << 4 << 2 << QStringLiteral("текст длиной 2 не завершен нулем");
    QTest::newRow("negative") << 4 << -5 << QStringLiteral("отрицательная длина текста (-5)");
    QTest::newRow("beyond any bound") << 4 << (1 << 21) << QStringLiteral("больше допустимых");
}

void TestPluginGate::boundaryRefusesBrokenTexts()
{
    QFETCH(int, allocated);
    QFETCH(int, claimed);
    QFETCH(QString, error);
    TGSPPlugInfo info;
    std::memset(&info, 0, sizeof info);
    info.VersionInfo = mallocText(u"abc", allocated, claimed);
    try {
        const GSPPlugInfo taken = GSPBoundary::takePlugInfo(info);
        QVERIFY2(error.isEmpty(), "a broken text was copied");
        QCOMPARE(taken.VersionInfo, QStringLiteral("abc"));
    } catch (const VeldoraError &refused) {
        QVERIFY2(!error.isEmpty(), qPrintable(refused.message()));
        QVERIFY2(refused.message().contains(error), qPrintable(refused.message()));
    }
    // Released either way.
    QVERIFY(info.VersionInfo.Chars == nullptr);
}

void TestPluginGate::boundaryRefusesBrokenArrays()
{
    TGSPParamOption options;
    std::memset(&options, 0, sizeof options);
    options.SudParams = GSPStringArrayMake(2);
    options.SudParams.Items[0] = GSPStringFromUtf16(reinterpret_cast<const GSPChar *>(u"one"));
    options.FaceParams = GSPStringArrayMake(2);
    options.FaceParams.Count = 40000;
    QVERIFY_THROWS_EXCEPTION(VeldoraError, GSPBoundary::takeParamOption(options));
    QVERIFY(options.SudParams.Items == nullptr);
    QVERIFY(options.FaceParams.Items == nullptr);

    std::memset(&options, 0, sizeof options);
    options.SudParams = GSPStringArrayMake(2);
    options.SudParams.Items[1] = GSPStringFromUtf16(reinterpret_cast<const GSPChar *>(u"two"));
    const GSPParamOption taken = GSPBoundary::takeParamOption(options);
    QCOMPARE(taken.SudParams, (QStringList{QString(), QStringLiteral("two")}));
}

QTEST_MAIN(TestPluginGate)
#include "tst_plugingate.moc"
