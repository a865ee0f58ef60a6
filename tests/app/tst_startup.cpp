#include "app/MAIN.h"
#include "app/Startup.h"
#include "catalogue/uGSP_BD_frm.h"
#include "details/DetailsSession.h"
#include "platform/ListFile.h"
#include "platform/ScriptedPrompts.h"
#include "platform/VeldoraError.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// A start-up run in a data folder of its own, with the store and the details readers replaced
// by recorders, and the fills recorded.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void firstStartCreatesFolderAndLists();
    void listsLoadedAndSavedInTheirEncoding();
    void commandLineRunsTheStandIns_data();
    void commandLineRunsTheStandIns();
    void recentFiles_data();
    void recentFiles();
    void badListFileStartsEmpty_data();
    void badListFileStartsEmpty();
    void unwritableListAtExitIsReported();
    void closingDisconnects();

private:
    std::unique_ptr<VeldoraProgram> startProgram(const QStringList &arguments = {});
    QString dataFolder() const;
    void writeList(const QString &name, const QStringList &entries, TextEncoding encoding);

    std::unique_ptr<TestEnvironment> m_env;
    ScriptedPrompts *m_prompts = nullptr;
    QStringList m_calls;
    bool m_filesExist = true;
};

void TestStartup::init()
{
    m_env = std::make_unique<TestEnvironment>(TestEnvironment::TemporaryHome);
    auto prompts = std::make_unique<ScriptedPrompts>();
    m_prompts = prompts.get();
    Prompts::install(std::move(prompts));
    m_calls.clear();
    m_filesExist = true;
}

void TestStartup::cleanup()
{
    Prompts::install(nullptr);
    m_env.reset();
}

QString TestStartup::dataFolder() const
{
    return TestEnvironment::appDataFolder(m_env->home()) + QStringLiteral("/Veldora/");
}

void TestStartup::writeList(const QString &name, const QStringList &entries, TextEncoding encoding)
{
    QVERIFY(QDir().mkpath(dataFolder() + QStringLiteral("settings")));
    writeListFile(dataFolder() + QStringLiteral("settings/") + name, entries, encoding);
}

std::unique_ptr<VeldoraProgram> TestStartup::startProgram(const QStringList &arguments)
{
    TForm1::Callbacks standIns;
    standIns.connectStore = [this](bool connect) { m_calls.append(QStringLiteral("connect %1").arg(connect)); };
    standIns.readRecipientFile = [this](const QString &path) {
        m_calls.append(QStringLiteral("gsp ") + path);
        return m_filesExist;
    };
    standIns.readPayerFile = [this](const QString &path) {
        m_calls.append(QStringLiteral("plt ") + path);
        return m_filesExist;
    };
    auto program = std::make_unique<VeldoraProgram>(standIns);
    // The templates of the build, which the fills read.
    program->programFolder = QStringLiteral(VELDORA_PROGRAM_DIR);
    program->createAll();
    // Each fill, after the details files it names as current when they changed.
    const DetailsSession &session = *program->session;
    auto current = std::make_shared<std::pair<QString, QString>>();
    QObject::connect(program->Form1.get(), &TForm1::filled, program->Form1.get(), [this, &session, current] {
        if (session.CurFileGSP != current->first)
            m_calls.append(QStringLiteral("CurFileGSP ") + session.CurFileGSP);
        if (session.CurFilePLT != current->second)
            m_calls.append(QStringLiteral("CurFilePLT ") + session.CurFilePLT);
        *current = {session.CurFileGSP, session.CurFilePLT};
        m_calls.append(QStringLiteral("fill"));
    });
    // The window's own step of the command line, without the sample the start shows when
    // nothing filled the document.
    program->Form1->LoadFromParam(arguments, *program->catalogueCommands);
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
    writeList(
        QStringLiteral("lastsearch"), {QStringLiteral("иск"), QStringLiteral("Развод")}, TextEncoding::Windows1251);

    auto program = startProgram();
    QCOMPARE(program->Form1->recentFiles().entries(), recent);
    QCOMPARE(program->Form1->dxBarMRUListItem1->actions().size(), 3);
    QVERIFY(program->Form1->dxBarMRUListItem1->actions().at(0)->text().startsWith(QLatin1String("&1 ")));
    QComboBox *search = program->catalogueWindow().cxcombobox1;
    QCOMPARE(search->count(), 2);
    QCOMPARE(search->itemText(0), QStringLiteral("иск"));

    // The same file opened twice stands once.
    program->Form1->SETCURFILE(QStringLiteral("/tmp/c.gsp"));
    program->Form1->SETCURFILE(QStringLiteral("/tmp/c.gsp"));
    search->setCurrentText(QStringLiteral("развод"));
    Q_EMIT search->lineEdit()->editingFinished();
    program.reset();

    const ListFileContent lastFile = readListFile(dataFolder() + QStringLiteral("settings/lastfile"));
    QCOMPARE(lastFile.encoding, TextEncoding::Utf16LE);
    QCOMPARE(lastFile.entries, (recent + QStringList{QStringLiteral("/tmp/c.gsp")}));
    const ListFileContent lastSearch = readListFile(dataFolder() + QStringLiteral("settings/lastsearch"));
    QCOMPARE(lastSearch.encoding, TextEncoding::Windows1251);
    QCOMPARE(lastSearch.entries, (QStringList{QStringLiteral("Развод"), QStringLiteral("иск")}));
}

void TestStartup::commandLineRunsTheStandIns_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("filesExist");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("-g: no store") << QStringList{QStringLiteral("-g")} << true << QStringList{QStringLiteral("-g")}
                                  << QStringList{QStringLiteral("connect 0")};
    QTest::newRow("both files read, one fill")
        << QStringList{QStringLiteral("-f:/a.gsp"), QStringLiteral("-s:/b.req")} << true << QStringList{}
        << QStringList{QStringLiteral("connect 1"), QStringLiteral("gsp /a.gsp"), QStringLiteral("plt /b.req"),
               QStringLiteral("fill")};
    QTest::newRow("missing files: no fill")
        << QStringList{QStringLiteral("-f:/a.gsp"), QStringLiteral("-s:/b.req")} << false << QStringList{}
        << QStringList{QStringLiteral("connect 1"), QStringLiteral("gsp /a.gsp"), QStringLiteral("plt /b.req")};
    QTest::newRow("-r inside the path") << QStringList{QStringLiteral("-f:/x-r/a.gsp")} << false
                                        << QStringList{QStringLiteral("-r")}
                                        << QStringList{QStringLiteral("connect 0"), QStringLiteral("gsp /x/a.gsp")};
}

void TestStartup::commandLineRunsTheStandIns()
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

// The recent-files list as the user meets it. Entries and calls name files inside a folder
// of the test; `existing` are the ones that are there. The list is oldest first, the menu
// newest first; `action` is "menu N" (entry N of the menu), "open NAME" (a file opened
// through a dialog) or empty (the list as loaded).
void TestStartup::recentFiles_data()
{
    QTest::addColumn<QStringList>("initial");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("questions");

    const QStringList ab{QStringLiteral("a.gsp"), QStringLiteral("b.req")};
    auto numbered = [](int from, int to) {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list << QStringLiteral("%1.req").arg(i);
        return list;
    };
    const int yes = Prompts::Yes;
    const int no = Prompts::No;

    QTest::newRow(".gsp reopened becomes the newest")
        << ab << ab << QStringLiteral("menu 1") << yes
        << QStringList{QStringLiteral("gsp a.gsp"), QStringLiteral("CurFileGSP a.gsp"), QStringLiteral("fill")}
        << QStringList{QStringLiteral("b.req"), QStringLiteral("a.gsp")} << 0;
    QTest::newRow(".req reopened") << ab << ab << QStringLiteral("menu 0") << yes
                                   << QStringList{QStringLiteral("plt b.req"), QStringLiteral("CurFilePLT b.req"),
                                          QStringLiteral("fill")}
                                   << ab << 0;
    QTest::newRow("A.GSP is recipient details")
        << QStringList{QStringLiteral("A.GSP")} << QStringList{QStringLiteral("A.GSP")} << QStringLiteral("menu 0")
        << yes << QStringList{QStringLiteral("gsp A.GSP"), QStringLiteral("CurFileGSP A.GSP"), QStringLiteral("fill")}
        << QStringList{QStringLiteral("A.GSP")} << 0;
    QTest::newRow("dot in a folder only: payer details")
        << QStringList{QStringLiteral("d.gsp/file")} << QStringList{QStringLiteral("d.gsp/file")}
        << QStringLiteral("menu 0") << yes
        << QStringList{QStringLiteral("plt d.gsp/file"), QStringLiteral("CurFilePLT d.gsp/file"),
               QStringLiteral("fill")}
        << QStringList{QStringLiteral("d.gsp/file")} << 0;
    QTest::newRow("gone file removed on request")
        << ab << QStringList{QStringLiteral("a.gsp")} << QStringLiteral("menu 0") << yes << QStringList{}
        << QStringList{QStringLiteral("a.gsp")} << 1;
    QTest::newRow("gone file kept on request")
        << ab << QStringList{QStringLiteral("a.gsp")} << QStringLiteral("menu 0") << no << QStringList{} << ab << 1;
    QTest::newRow("blank entry is no file")
        << QStringList{QStringLiteral("a.gsp"), QString()} << ab << QStringLiteral("menu 0") << yes << QStringList{}
        << QStringList{QStringLiteral("a.gsp")} << 1;
    QTest::newRow("opened again moves to the top")
        << QStringList{QStringLiteral("a.gsp"), QStringLiteral("b.req"), QStringLiteral("c.req")} << QStringList{}
        << QStringLiteral("open a.gsp") << yes << QStringList{}
        << QStringList{QStringLiteral("b.req"), QStringLiteral("c.req"), QStringLiteral("a.gsp")} << 0;
    QTest::newRow("the eleventh pushes out the oldest")
        << numbered(1, 10) << QStringList{} << QStringLiteral("open 11.req") << yes << QStringList{} << numbered(2, 11)
        << 0;
    QTest::newRow("an old list file: last ten, each once")
        << (numbered(1, 11) + QStringList{QStringLiteral("5.req")}) << QStringList{} << QString() << yes
        << QStringList{} << (numbered(2, 4) + numbered(6, 11) + QStringList{QStringLiteral("5.req")}) << 0;
}

void TestStartup::recentFiles()
{
    QFETCH(QStringList, initial);
    QFETCH(QStringList, existing);
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, entries);
    QFETCH(int, questions);

    const QString folder = m_env->home() + QStringLiteral("/files/");
    auto absolute = [&](const QStringList &names) {
        QStringList paths;
        for (const QString &name : names)
            paths << (name.isEmpty() ? QString() : folder + name);
        return paths;
    };
    for (const QString &path : absolute(existing)) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    writeList(QStringLiteral("lastfile"), absolute(initial), TextEncoding::Utf8Bom);
    m_prompts->queueButton(Prompts::Button(answer));
    auto program = startProgram();
    m_calls.clear();

    if (action.startsWith(QLatin1String("menu "))) {
        const int index = action.mid(5).toInt();
        program->Form1->dxBarMRUListItem1->actions().at(index)->trigger();
    } else if (action.startsWith(QLatin1String("open "))) {
        program->Form1->SETCURFILE(folder + action.mid(5));
    }

    QStringList relativeCalls;
    for (const QString &call : std::as_const(m_calls))
        relativeCalls << QString(call).replace(folder, QString());
    QCOMPARE(relativeCalls, calls);
    QCOMPARE(program->Form1->recentFiles().entries(), absolute(entries));
    QCOMPARE(m_prompts->asked().size(), questions);
    if (questions > 0) {
        QCOMPARE(m_prompts->asked().first().message.buttons, Prompts::Buttons(Prompts::Yes | Prompts::No));
        QVERIFY(m_prompts->messageTexts().first().contains(QStringLiteral("не найден")));
    }

    // The menu lists the same entries, newest first and numbered from 1.
    const QList<QAction *> menu = program->Form1->dxBarMRUListItem1->actions();
    QCOMPARE(menu.size(), entries.size());
    for (int i = 0; i < menu.size(); ++i) {
        QCOMPARE(menu.at(i)->statusTip(), absolute(entries).at(entries.size() - 1 - i));
        QVERIFY(menu.at(i)->text().startsWith(i < 9 ? QStringLiteral("&%1 ").arg(i + 1) : QString::number(i + 1)));
    }
    program.reset();
    QCOMPARE(readListFile(dataFolder() + QStringLiteral("settings/lastfile")).entries, absolute(entries));
}

void TestStartup::badListFileStartsEmpty_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("kind"); // folder, link (dangling) or fifo
    QTest::addColumn<QString>("problem");

    QTest::newRow("lastsearch a folder") << QStringLiteral("lastsearch") << QStringLiteral("folder")
                                         << QStringLiteral("это папка, а не файл");
    QTest::newRow("lastfile a folder") << QStringLiteral("lastfile") << QStringLiteral("folder")
                                       << QStringLiteral("это папка, а не файл");
    QTest::newRow("lastfile a dangling link")
        << QStringLiteral("lastfile") << QStringLiteral("link") << QStringLiteral("это ссылка на файл, которого нет");
    QTest::newRow("lastsearch a dangling link")
        << QStringLiteral("lastsearch") << QStringLiteral("link") << QStringLiteral("это ссылка на файл, которого нет");
    QTest::newRow("lastfile a FIFO") << QStringLiteral("lastfile") << QStringLiteral("fifo")
                                     << QStringLiteral("это не обычный файл, а устройство или канал");
}

void TestStartup::badListFileStartsEmpty()
{
    QFETCH(QString, list);
    QFETCH(QString, kind);
    QFETCH(QString, problem);

    const QString other = list == QLatin1String("lastfile") ? QStringLiteral("lastsearch") : QStringLiteral("lastfile");
    writeList(other, {QStringLiteral("/keep.gsp")}, TextEncoding::Windows1251);
    const QString bad = dataFolder() + QStringLiteral("settings/") + list;
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(bad));
    else if (kind == QLatin1String("link"))
#ifdef Q_OS_WIN
        QSKIP("a link Qt makes on Windows is a shortcut, an ordinary file");
#else
        QVERIFY(QFile::link(dataFolder() + QStringLiteral("settings/gone"), bad));
#endif
    else
#ifdef Q_OS_WIN
        QSKIP("Windows has no named pipes in its file system");
#else
        QCOMPARE(::mkfifo(QFile::encodeName(bad).constData(), 0600), 0);
#endif

    auto program = startProgram();
    QCOMPARE(m_prompts->messageTexts().size(), 1);
    const QString text = m_prompts->messageTexts().at(0);
    QVERIFY2(text.contains(QDir::toNativeSeparators(bad)) && text.contains(problem)
            && text.contains(QStringLiteral("пустым")),
        qPrintable(text));
    if (list == QLatin1String("lastfile"))
        QVERIFY(program->Form1->recentFiles().entries().isEmpty());
    program.reset();
    // Neither list is lost: the good one is written back, the bad path is left as it was.
    QCOMPARE(m_prompts->messageTexts().size(), 1);
    QCOMPARE(readListFile(dataFolder() + QStringLiteral("settings/") + other).entries,
        QStringList{QStringLiteral("/keep.gsp")});
    const QFileInfo after(bad);
    QCOMPARE(after.isDir(), kind == QLatin1String("folder"));
    QCOMPARE(after.isSymLink(), kind == QLatin1String("link"));
    if (kind == QLatin1String("fifo"))
        QVERIFY(!after.isFile() && after.exists());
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
