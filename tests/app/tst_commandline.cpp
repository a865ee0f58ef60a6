#include "platform/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decide_data();
    void decide();

private:
    // Files for the cases of a file manager's command line; "@DIR@" in a row stands for it.
    // No "-g", "-r" or "-p" in its name.
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/veldora_cmdline_XXXXXX")};
};

void TestCommandLine::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir dir(m_dir.path());
    QVERIFY(dir.mkpath(QStringLiteral("x-g")));
    QVERIFY(dir.mkpath(QStringLiteral("папка.gsp")));
    for (const char *name : {"суд.gsp", "ИВАНОВ.REQ", "x-g/a.gsp", "a.txt"}) {
        QFile file(dir.filePath(QString::fromUtf8(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

void TestCommandLine::decide_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("connect");
    QTest::addColumn<QString>("recipient"); // "-" when nothing is read
    QTest::addColumn<QString>("payer");

    const QString none = QStringLiteral("-");
    auto args = [](std::initializer_list<const char *> list) {
        QStringList out;
        for (const char *a : list)
            out.append(QString::fromUtf8(a));
        return out;
    };

    QTest::newRow("no arguments") << QStringList{} << QStringList{} << true << none << none;
    QTest::newRow("-g alone") << args({"-g"}) << args({"-g"}) << false << none << none;
    QTest::newRow("-g and -r") << args({"-g", "-r"}) << args({"-g", "-r"}) << false << none << none;
    QTest::newRow("-r before -g: still -g first") << args({"-r", "-g"}) << args({"-g", "-r"}) << false << none << none;
    QTest::newRow("all three") << args({"-p", "-r", "-g"}) << args({"-g", "-r", "-p"}) << false << none << none;
    QTest::newRow("full form") << args({"-sum:250", "-f:C:\\a.gsp", "-s:C:\\b.req"}) << QStringList{} << true
                               << QStringLiteral("C:\\a.gsp") << QStringLiteral("C:\\b.req");
    QTest::newRow("-p inside a path") << args({"-f:C:\\x-p\\a.gsp"}) << args({"-p"}) << false
                                      << QStringLiteral("C:\\x\\a.gsp") << none;
    QTest::newRow("only the first -p is removed")
        << args({"-f:C:\\x-p\\y-p\\a.gsp"}) << args({"-p"}) << false << QStringLiteral("C:\\x\\y-p\\a.gsp") << none;
    QTest::newRow("unquoted spaces are joined") << args({"-f:C:\\My", "Documents\\a.gsp"}) << QStringList{} << true
                                                << QStringLiteral("C:\\MyDocuments\\a.gsp") << none;
    QTest::newRow("quoted argument keeps its spaces") << args({"-f:C:\\My Documents\\a.gsp"}) << QStringList{} << true
                                                      << QStringLiteral("C:\\My Documents\\a.gsp") << none;
    QTest::newRow("-sum: then -f:") << args({"-sum:1000.50", "-f:a.gsp"}) << QStringList{} << true
                                    << QStringLiteral("a.gsp") << none;
    QTest::newRow("-sum: without -f") << args({"-sum:250"}) << QStringList{} << true << none << none;
    // "-s:" is expected at the front: three characters of the amount go instead.
    QTest::newRow("-sum: then -s: only") << args({"-sum:250", "-s:b.req"}) << QStringList{} << true << none
                                         << QStringLiteral("-s:b.req");
    QTest::newRow("-f: without -s:") << args({"-f:a.gsp"}) << QStringList{} << true << QStringLiteral("a.gsp") << none;
    QTest::newRow("-s: alone") << args({"-s:b.req"}) << QStringList{} << true << none << QStringLiteral("b.req");
    QTest::newRow("-s: before -f:") << args({"-s:b.req", "-f:a.gsp"}) << QStringList{} << true
                                    << QStringLiteral("b.req-f:a.gsp") << none;
    QTest::newRow("-f: with nothing after") << args({"-f:"}) << QStringList{} << true << QString() << none;
    QTest::newRow("a second -g stays in the text")
        << args({"-g", "-f:a-g.gsp"}) << args({"-g"}) << false << QStringLiteral("a-g.gsp") << none;
    QTest::newRow("cyrillic path") << args({"-f:C:\\Суды\\мировой.gsp"}) << QStringList{} << true
                                   << QStringLiteral("C:\\Суды\\мировой.gsp") << none;

    // A file manager passes the path of the file alone.
    QTest::newRow("file manager: .gsp") << args({"@DIR@/суд.gsp"}) << QStringList{} << true
                                        << QStringLiteral("@DIR@/суд.gsp") << none;
    QTest::newRow("file manager: .REQ in capitals")
        << args({"@DIR@/ИВАНОВ.REQ"}) << QStringList{} << true << none << QStringLiteral("@DIR@/ИВАНОВ.REQ");
    QTest::newRow("file manager: a switch in the folder's name is part of the path")
        << args({"@DIR@/x-g/a.gsp"}) << QStringList{} << true << QStringLiteral("@DIR@/x-g/a.gsp") << none;
    QTest::newRow("missing file: as before") << args({"@DIR@/нет.gsp"}) << QStringList{} << true << none << none;
    QTest::newRow("other extension: as before") << args({"@DIR@/a.txt"}) << QStringList{} << true << none << none;
    QTest::newRow("a folder named .gsp: as before")
        << args({"@DIR@/папка.gsp"}) << QStringList{} << true << none << none;
    QTest::newRow("two files: as before")
        << args({"@DIR@/суд.gsp", "@DIR@/ИВАНОВ.REQ"}) << QStringList{} << true << none << none;
    QTest::newRow("-f: with an existing file: as before")
        << args({"-f:@DIR@/суд.gsp"}) << QStringList{} << true << QStringLiteral("@DIR@/суд.gsp") << none;
}

void TestCommandLine::decide()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, messages);
    QFETCH(bool, connect);
    QFETCH(QString, recipient);
    QFETCH(QString, payer);

    const QString dir = m_dir.path();
    for (QString *text : {&recipient, &payer})
        text->replace(QLatin1String("@DIR@"), dir);
    arguments.replaceInStrings(QStringLiteral("@DIR@"), dir);

    const CommandLineDecision d = decideArguments(arguments);
    QCOMPARE(d.messages, messages);
    QCOMPARE(d.connect, connect);
    QCOMPARE(d.readRecipient ? d.recipientFile : QStringLiteral("-"), recipient);
    QCOMPARE(d.readPayer ? d.payerFile : QStringLiteral("-"), payer);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
