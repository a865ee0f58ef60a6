#include "app/MAIN.h"
#include "app/Startup.h"
#include "catalogue/uGSP_BD_frm.h"
#include "platform/ListFile.h"
#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraError.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// A start-up run in a data folder of its own, with the store, the details readers and the
// fill replaced by recorders.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void firstStartCreatesFolderAndLists();
    void listsLoadedAndSavedInTheirEncoding();
    void commandLineRunsTheSeams_data();
    void commandLineRunsTheSeams();
    void recentEntryReopened_data();
    void recentEntryReopened();
    void unreadableListStopsStartUp();
    void unwritableListAtExitIsReported();
    void closingDisconnects();

private:
    std::unique_ptr<VeldoraProgram> startProgram(const QStringList &arguments = {});
    QString dataFolder() const;
    void writeList(const QString &name, const QStringList &entries, TextEncoding encoding);

    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_oldHome;
    ScriptedPrompts *m_prompts = nullptr;
    QStringList m_calls;
    bool m_filesExist = true;
};

void TestStartup::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    m_oldHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(m_home->path()));
    QStandardPaths::setTestModeEnabled(true);
    auto prompts = std::make_unique<ScriptedPrompts>();
    m_prompts = prompts.get();
    Prompts::install(std::move(prompts));
    m_calls.clear();
    m_filesExist = true;
}

void TestStartup::cleanup()
{
    Prompts::install(nullptr);
    qputenv("HOME", m_oldHome);
    m_home.reset();
}

QString TestStartup::dataFolder() const
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Veldora/");
}

void TestStartup::writeList(const QString &name, const QStringList &entries, TextEncoding encoding)
{
    QVERIFY(QDir().mkpath(dataFolder() + QStringLiteral("settings")));
    writeListFile(dataFolder() + QStringLiteral("settings/") + name, entries, encoding);
}

std::unique_ptr<VeldoraProgram> TestStartup::startProgram(const QStringList &arguments)
{
    auto program = std::make_unique<VeldoraProgram>();
    StartupSeams seams;
    seams.adoconnecting = [this](bool connect) { m_calls.append(QStringLiteral("connect %1").arg(connect)); };
    seams.RDATEiniGSP = [this](const QString &path) {
        m_calls.append(QStringLiteral("gsp ") + path);
        return m_filesExist;
    };
    seams.RDATEiniPLT = [this](const QString &path) {
        m_calls.append(QStringLiteral("plt ") + path);
        return m_filesExist;
    };
    seams.setCurFileGSP = [this](const QString &path) { m_calls.append(QStringLiteral("CurFileGSP ") + path); };
    seams.setCurFilePLT = [this](const QString &path) { m_calls.append(QStringLiteral("CurFilePLT ") + path); };
    seams.refreshDocument = [this] { m_calls.append(QStringLiteral("fill")); };
    program->start(arguments, &seams);
    return program;
}

void TestStartup::firstStartCreatesFolderAndLists()
{
    QVERIFY(!QFileInfo::exists(dataFolder()));
    auto program = startProgram();
    QCOMPARE(program->Form1->dataFolder(), dataFolder());
    QVERIFY(program->Form1->dataFolder().endsWith(QLatin1Char('/')));
    QVERIFY(QFileInfo(dataFolder() + QStringLiteral("settings/lastfile")).isFile());
    QVERIFY(QFileInfo(dataFolder() + QStringLiteral("settings/lastsearch")).isFile());
    QVERIFY(program->Form1->recentFiles().entries().isEmpty());
    QCOMPARE(m_calls, QStringList{QStringLiteral("connect 1")});
    QVERIFY(m_prompts->asked().isEmpty());
    QCOMPARE(program->Form1->windowTitle(), QStringLiteral("Велдора"));
}

void TestStartup::listsLoadedAndSavedInTheirEncoding()
{
    const QStringList recent{QStringLiteral("C:\\Суды\\районный.gsp"), QString(), QStringLiteral("/tmp/b.req")};
    writeList(QStringLiteral("lastfile"), recent, TextEncoding::Utf16LE);
    writeList(QStringLiteral("lastsearch"), {QStringLiteral("иск"), QStringLiteral("Развод")}, TextEncoding::Windows1251);

    auto program = startProgram();
    QCOMPARE(program->Form1->recentFiles().entries(), recent);
    QCOMPARE(program->Form1->dxBarMRUListItem1->actions().size(), 3);
    QVERIFY(program->Form1->dxBarMRUListItem1->actions().at(0)->text().startsWith(QLatin1String("&1 ")));
    QComboBox *search = program->GSP_BD_frm->cxcombobox1;
    QCOMPARE(search->count(), 2);
    QCOMPARE(search->itemText(0), QStringLiteral("иск"));

    // The same file opened twice stands twice.
    program->Form1->SETCURFILE(QStringLiteral("/tmp/c.gsp"));
    program->Form1->SETCURFILE(QStringLiteral("/tmp/c.gsp"));
    search->setCurrentText(QStringLiteral("развод"));
    Q_EMIT search->lineEdit()->editingFinished();
    program.reset();

    const ListFileContent lastFile = readListFile(dataFolder() + QStringLiteral("settings/lastfile"));
    QCOMPARE(lastFile.encoding, TextEncoding::Utf16LE);
    QCOMPARE(lastFile.entries, (recent + QStringList{QStringLiteral("/tmp/c.gsp"), QStringLiteral("/tmp/c.gsp")}));
    const ListFileContent lastSearch = readListFile(dataFolder() + QStringLiteral("settings/lastsearch"));
    QCOMPARE(lastSearch.encoding, TextEncoding::Windows1251);
    QCOMPARE(lastSearch.entries, (QStringList{QStringLiteral("Развод"), QStringLiteral("иск")}));
}

void TestStartup::commandLineRunsTheSeams_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("filesExist");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("-g: no store")
        << QStringList{QStringLiteral("-g")} << true << QStringList{QStringLiteral("-g")}
        << QStringList{QStringLiteral("connect 0")};
    QTest::newRow("both files read, one fill")
        << QStringList{QStringLiteral("-f:/a.gsp"), QStringLiteral("-s:/b.req")} << true << QStringList{}
        << QStringList{QStringLiteral("connect 1"), QStringLiteral("gsp /a.gsp"), QStringLiteral("plt /b.req"), QStringLiteral("fill")};
    QTest::newRow("missing files: no fill")
        << QStringList{QStringLiteral("-f:/a.gsp"), QStringLiteral("-s:/b.req")} << false << QStringList{}
        << QStringList{QStringLiteral("connect 1"), QStringLiteral("gsp /a.gsp"), QStringLiteral("plt /b.req")};
    QTest::newRow("-r inside the path")
        << QStringList{QStringLiteral("-f:/x-r/a.gsp")} << false << QStringList{QStringLiteral("-r")}
        << QStringList{QStringLiteral("connect 0"), QStringLiteral("gsp /x/a.gsp")};
}

void TestStartup::commandLineRunsTheSeams()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, filesExist);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, calls);
    m_filesExist = filesExist;
    auto program = startProgram(arguments);
    QCOMPARE(m_prompts->messageTexts(), messages);
    QCOMPARE(m_calls, calls);
}

void TestStartup::recentEntryReopened_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow(".gsp") << QStringLiteral("/d/суд.gsp")
                          << QStringList{QStringLiteral("gsp /d/суд.gsp"), QStringLiteral("CurFileGSP /d/суд.gsp"), QStringLiteral("fill")};
    QTest::newRow(".GSP reads as payer") << QStringLiteral("/d/A.GSP")
                          << QStringList{QStringLiteral("plt /d/A.GSP"), QStringLiteral("CurFilePLT /d/A.GSP"), QStringLiteral("fill")};
    QTest::newRow("dot in a folder only") << QStringLiteral("/d.gsp/file")
                          << QStringList{QStringLiteral("plt /d.gsp/file"), QStringLiteral("CurFilePLT /d.gsp/file"), QStringLiteral("fill")};
    QTest::newRow("blank entry") << QString()
                          << QStringList{QStringLiteral("plt "), QStringLiteral("CurFilePLT "), QStringLiteral("fill")};
}

void TestStartup::recentEntryReopened()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, calls);
    writeList(QStringLiteral("lastfile"), {QStringLiteral("/first.req"), entry}, TextEncoding::Utf8Bom);
    auto program = startProgram();
    m_calls.clear();
    program->Form1->dxBarMRUListItem1->actions().at(1)->trigger();
    QCOMPARE(m_calls, calls);
    QCOMPARE(program->Form1->recentFiles().entries().size(), 2);
}

void TestStartup::unreadableListStopsStartUp()
{
    QVERIFY(QDir().mkpath(dataFolder() + QStringLiteral("settings/lastsearch")));
    writeList(QStringLiteral("lastfile"), {QStringLiteral("/keep.gsp")}, TextEncoding::Windows1251);
    try {
        startProgram();
        QFAIL("start-up went on");
    } catch (const VeldoraError &error) {
        QVERIFY2(error.message().contains(QLatin1String("lastsearch")), qPrintable(error.message()));
    }
    // The recent-files list that was read is written back unchanged, not emptied.
    QCOMPARE(readListFile(dataFolder() + QStringLiteral("settings/lastfile")).entries,
             QStringList{QStringLiteral("/keep.gsp")});
}

void TestStartup::unwritableListAtExitIsReported()
{
    writeList(QStringLiteral("lastfile"), {QStringLiteral("/old.gsp")}, TextEncoding::Windows1251);
    auto program = startProgram();
    program->Form1->SETCURFILE(QStringLiteral("/new.gsp"));
    // The settings folder disappears while the program runs.
    QVERIFY(QDir(dataFolder() + QStringLiteral("settings")).removeRecursively());
    program.reset();
    const QStringList texts = m_prompts->messageTexts();
    QCOMPARE(texts.size(), 2);
    QVERIFY(texts.at(0).contains(QLatin1String("lastsearch")));
    QVERIFY(texts.at(1).contains(QLatin1String("lastfile")));
}

void TestStartup::closingDisconnects()
{
    auto program = startProgram();
    m_calls.clear();
    program->Form1->show();
    program->Form1->dxBarButton5->trigger();
    QVERIFY(!program->Form1->isVisible());
    QCOMPARE(m_calls, QStringList{QStringLiteral("connect 0")});
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
