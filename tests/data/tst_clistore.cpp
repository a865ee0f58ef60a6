// veldora-cli db and directory, and the seed database the build puts beside the program.

#include "tests/CliRun.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#endif

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

using Run = CliRun;

Run cli(const QStringList &args)
{
    return runCli(args);
}

} // namespace

class TestCliStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void seedDatabaseLiesBesideProgram();
    void createThenListRecipients();
    void failures_data();
    void failures();
    void failedCopyLeavesNoNewStore();

private:
    QTemporaryDir m_dir;
};

void TestCliStore::seedDatabaseLiesBesideProgram()
{
    const QString seed = QStringLiteral(VELDORA_PROGRAM_DIR "/gsp_ru.mdb");
    QVERIFY2(QFileInfo(seed).isFile(), "the build makes the seed database");
    const Run run =
        cli({QStringLiteral("directory"), QStringLiteral("list"), seed, QStringLiteral("--kind"), QStringLiteral("0")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out.count(QLatin1Char('\n')), 3);
}

void TestCliStore::createThenListRecipients()
{
    const QString path = m_dir.filePath(QStringLiteral("new.mdb"));
    Run run = cli({QStringLiteral("db"), QStringLiteral("create"), path});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(QFileInfo(path).isFile());

    run =
        cli({QStringLiteral("directory"), QStringLiteral("list"), path, QStringLiteral("--kind"), QStringLiteral("0")});
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // The directory list's nineteen columns, in its order: guid, RCV_type, RCV_name, ...
    const QStringList first = lines.first().split(QLatin1Char('\t'));
    QCOMPARE(first.size(), 19);
    QCOMPARE(first.at(0).size(), 38);
    QCOMPARE(first.at(2), QStringLiteral("Тульский областной суд"));
    QCOMPARE(first.at(4), QStringLiteral("7727406020"));
    QCOMPARE(first.at(6), QStringLiteral("2025-12-05T00:00:00"));
    QCOMPARE(first.at(17), QStringLiteral("0"));
    QCOMPARE(lines.at(1).split(QLatin1Char('\t')).at(13), QStringLiteral("18210801000011050110"));

    run =
        cli({QStringLiteral("directory"), QStringLiteral("list"), path, QStringLiteral("--kind"), QStringLiteral("1")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
}

void TestCliStore::failures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    const QString missing = m_dir.filePath(QStringLiteral("missing.mdb"));
    const QString seed = QStringLiteral(VELDORA_PROGRAM_DIR "/gsp_ru.mdb");
    QTest::newRow("create over a file") << QStringList{u"db"_s, u"create"_s, seed} << 1 << "уже существует";
    QTest::newRow("create no path") << QStringList{u"db"_s, u"create"_s} << 2 << "использование";
    QTest::newRow("list missing file") << QStringList{u"directory"_s, u"list"_s, missing, u"--kind"_s, u"0"_s} << 1
                                       << "не найден";
    QTest::newRow("list bad kind") << QStringList{u"directory"_s, u"list"_s, seed, u"--kind"_s, u"2"_s} << 2
                                   << "использование";
    QTest::newRow("list no kind") << QStringList{u"directory"_s, u"list"_s, seed} << 2 << "использование";
}

void TestCliStore::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QByteArray before = [] {
        QFile seed(QStringLiteral(VELDORA_PROGRAM_DIR "/gsp_ru.mdb"));
        return seed.open(QIODevice::ReadOnly) ? seed.readAll() : QByteArray();
    }();
    const Run run = cli(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QFile seed(QStringLiteral(VELDORA_PROGRAM_DIR "/gsp_ru.mdb"));
    QVERIFY(seed.open(QIODevice::ReadOnly));
    QCOMPARE(seed.readAll(), before);
}

void TestCliStore::failedCopyLeavesNoNewStore()
{
    // The disk fills while the rows are copied: 96 KiB take the empty schema but not the
    // seed's rows.
#ifdef Q_OS_WIN
    QSKIP("Windows has no file size limit of a process to stand in for a full disk");
#else
    const QString target = m_dir.filePath(QStringLiteral("copy.sqlite"));
    QProcess process;
    process.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{96 * 1024, 96 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QStringLiteral(VELDORA_PROGRAM_DIR "/veldora-cli" VELDORA_EXE_SUFFIX),
        {u"db"_s, u"copy"_s, QStringLiteral(VELDORA_PROGRAM_DIR "/gsp_ru.mdb"), target});
    QVERIFY(process.waitForFinished(60000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 1, qPrintable(err));
    QVERIFY2(err.contains(u"copy.sqlite"_s), qPrintable(err));
    QCOMPARE(QDir(m_dir.path()).entryList({u"copy.sqlite*"_s}, QDir::Files | QDir::Hidden), QStringList());
#endif
}

QTEST_GUILESS_MAIN(TestCliStore)
#include "tst_clistore.moc"
