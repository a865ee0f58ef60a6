#include "platform/SafeFile.h"
#include "platform/VeldoraError.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

namespace {
// The largest file a limited child may write: what one free page on a full disk allows.
constexpr rlim_t SizeLimit = 4096;

const QString ProgramDir = QStringLiteral(VELDORA_PROGRAM_DIR);
const QString Probe = QStringLiteral(VELDORA_PROBE);

struct Run {
    int exitCode = -1; // -1: crashed or did not finish
    QString err;
};

// Runs `program` as `ulimit -f 4` with SIGXFSZ ignored would: every write past 4 KiB fails
// with EFBIG, as on a full disk, instead of killing the process.
Run runLimited(const QString &program, const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ru_RU.UTF-8"));
    process.setProcessEnvironment(env);
    process.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{SizeLimit, SizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(program, args);
    Run run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

class TestSafeWrite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void oldFileSurvivesFileSizeLimit_data();
    void oldFileSurvivesFileSizeLimit();
    void writesAndReplaces();
    void failureNamesTheFile();
    void specialFilesRefused_data();
    void specialFilesRefused();
};

void TestSafeWrite::initTestCase()
{
    TestEnvironment::enterTestMode();
    QVERIFY2(QFile::exists(Probe), "safewrite_probe not built");
    QVERIFY2(QFile::exists(ProgramDir + QStringLiteral("/veldora-cli")), "veldora-cli not built");
}

void TestSafeWrite::oldFileSurvivesFileSizeLimit_data()
{
    QTest::addColumn<QString>("program");  // "cli" or "probe"
    QTest::addColumn<QStringList>("args"); // FILE stands for the target, RTF for a template
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<QString>("error"); // FILE stands for the target

    const QString longText = QString(2000, QChar(u'ж'));
    const QStringList details{QStringLiteral("details"), QStringLiteral("save"), QStringLiteral("FILE"),
        QStringLiteral("--as"), QStringLiteral("gsp"), QStringLiteral("name_court=") + longText,
        QStringLiteral("dest=") + longText, QStringLiteral("bank_name=") + longText,
        QStringLiteral("purpose=") + longText};
    QTest::newRow("details file") << QStringLiteral("cli") << details
                                  << QByteArray("[GSP]\r\nRCV_name=Арбитражный суд\r\n")
                                  << QStringLiteral("Не удалось сохранить файл «FILE»");
    QTest::newRow("PDF export") << QStringLiteral("cli")
                                << QStringList{QStringLiteral("rtf"), QStringLiteral("pdf"), QStringLiteral("RTF"),
                                       QStringLiteral("FILE")}
                                << QByteArray("%PDF-1.4 the previous export\n")
                                << QStringLiteral("Не удалось сохранить файл «FILE»");
    QTest::newRow("list file") << QStringLiteral("probe") << QStringList{QStringLiteral("list"), QStringLiteral("FILE")}
                               << QByteArray("/home/a.gsp\r\n/home/b.gsp\r\n")
                               << QStringLiteral("Не удалось сохранить файл списка «FILE»");
    QTest::newRow("settings file") << QStringLiteral("probe")
                                   << QStringList{QStringLiteral("settings"), QStringLiteral("FILE")}
                                   << QByteArray("[General]\nStore=/home/store.sqlite\n")
                                   << QStringLiteral("Не удалось сохранить настройки в FILE");
    // Larger than the limit itself: a file that had been put in place cut could not even be
    // put back, so only a file never replaced before all of it is written survives.
    QTest::newRow("large settings file") << QStringLiteral("probe")
                                         << QStringList{QStringLiteral("settings"), QStringLiteral("FILE")}
                                         << QByteArray("[SOFTWARE]\nQuorvel\\Veldora\\4.3\\Settings\\Notes="
                                                + QByteArray(6000, 'n') + "\n")
                                         << QStringLiteral("Не удалось сохранить настройки в FILE");
}

void TestSafeWrite::oldFileSurvivesFileSizeLimit()
{
    QFETCH(QString, program);
    QFETCH(QStringList, args);
    QFETCH(QByteArray, old);
    QFETCH(QString, error);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("target"));
    writeFile(target, old);
    for (QString &arg : args) {
        if (arg == QLatin1String("FILE"))
            arg = target;
        else if (arg == QLatin1String("RTF"))
            arg = ProgramDir + QStringLiteral("/kvit3.rtf");
    }
    const Run run =
        runLimited(program == QLatin1String("cli") ? ProgramDir + QStringLiteral("/veldora-cli") : Probe, args);
    QVERIFY2(run.exitCode > 0, qPrintable(QStringLiteral("exit %1: %2").arg(run.exitCode).arg(run.err)));
    QVERIFY2(run.err.contains(QString(error).replace(QStringLiteral("FILE"), QDir::toNativeSeparators(target))),
        qPrintable(run.err));
    QCOMPARE(contents(target), old);
    // Nothing left behind but the file itself.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("target")});
}

void TestSafeWrite::writesAndReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    SafeFile::write(path, "first");
    QCOMPARE(contents(path), QByteArray("first"));
    SafeFile::write(path, QByteArray());
    QCOMPARE(contents(path), QByteArray());
    const QByteArray large(3 * 1024 * 1024 + 7, 'z');
    SafeFile::write(path, large);
    QCOMPARE(contents(path), large);
    // Without a limit, the same large write through the child succeeds.
    QProcess process;
    process.start(Probe, {QStringLiteral("raw"), path});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(contents(path).size(), 64 * 1024);
}

void TestSafeWrite::failureNamesTheFile()
{
    QTemporaryDir dir;
    const QString inMissingFolder = dir.filePath(QStringLiteral("no/such/folder/a.txt"));
    QString reason;
    QVERIFY(!SafeFile::tryWrite(inMissingFolder, "x", &reason));
    QVERIFY(!reason.isEmpty());
    try {
        SafeFile::write(inMissingFolder, "x");
        QFAIL("wrote into a missing folder");
    } catch (const VeldoraError &error) {
        QVERIFY(error.message().startsWith(QStringLiteral("Не удалось сохранить файл «%1»: ").arg(inMissingFolder)));
    }

    // Past the limit in a child: the old content stays and the message names the file.
    const QString path = dir.filePath(QStringLiteral("raw.bin"));
    writeFile(path, "old content");
    const Run run = runLimited(Probe, {QStringLiteral("raw"), path});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(QStringLiteral("Не удалось сохранить файл «%1»: ").arg(path)), qPrintable(run.err));
    QCOMPARE(contents(path), QByteArray("old content"));
}

void TestSafeWrite::specialFilesRefused_data()
{
    QTest::addColumn<QStringList>("args"); // FIFO, DIR and RTF stand for the fixtures
    QTest::addColumn<QString>("error");    // the same names stand for their paths

    const QString pdf = QStringLiteral("pdf");
    const QString text = QStringLiteral("text");
    const QString rtf = QStringLiteral("rtf");
    const QString save = QStringLiteral("Не удалось сохранить файл «%1»: ");
    const QString read = QStringLiteral("Не удалось прочитать файл «%1»: ");
    const QString device = QStringLiteral("это не обычный файл, а устройство или канал");
    const QString folder = QStringLiteral("это папка, а не файл");
    // Writes: the target stays what it was.
    QTest::newRow("PDF over a FIFO") << QStringList{rtf, pdf, QStringLiteral("RTF"), QStringLiteral("FIFO")}
                                     << save.arg(QStringLiteral("FIFO")) + device;
    QTest::newRow("PDF over a folder") << QStringList{rtf, pdf, QStringLiteral("RTF"), QStringLiteral("DIR")}
                                       << save.arg(QStringLiteral("DIR")) + folder;
    QTest::newRow("details over a FIFO") << QStringList{QStringLiteral("details"), QStringLiteral("save"),
        QStringLiteral("FIFO"), QStringLiteral("--as"), QStringLiteral("gsp"), QStringLiteral("name_court=Суд")}
                                         << QStringLiteral("«FIFO»: это не обычный файл");
    // Reads: refused before the first byte, so neither hangs nor grows without bound.
    QTest::newRow("RTF from /dev/zero") << QStringList{rtf, text, QStringLiteral("/dev/zero")}
                                        << read.arg(QStringLiteral("/dev/zero")) + device;
    QTest::newRow("RTF from a FIFO") << QStringList{rtf, text, QStringLiteral("FIFO")}
                                     << read.arg(QStringLiteral("FIFO")) + device;
    QTest::newRow("RTF from a folder") << QStringList{rtf, text, QStringLiteral("DIR")}
                                       << read.arg(QStringLiteral("DIR")) + folder;
    QTest::newRow("RTF too large") << QStringList{rtf, text, QStringLiteral("LARGE")}
                                   << read.arg(QStringLiteral("LARGE")) + QStringLiteral("файл больше 64 МБ");
    QTest::newRow("details from a FIFO") << QStringList{QStringLiteral("details"), QStringLiteral("show"),
        QStringLiteral("FIFO"), QStringLiteral("--as"), QStringLiteral("gsp")}
                                         << QStringLiteral("«FIFO»");
}

void TestSafeWrite::specialFilesRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkdir(folder));
    const QString large = dir.filePath(QStringLiteral("large.rtf"));
    {
        QFile file(large);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 ");
        QVERIFY(file.resize(64 * 1024 * 1024 + 1)); // sparse
    }
    const QHash<QString, QString> names{{QStringLiteral("FIFO"), fifo}, {QStringLiteral("DIR"), folder},
        {QStringLiteral("LARGE"), large}, {QStringLiteral("RTF"), ProgramDir + QStringLiteral("/kvit3.rtf")}};
    for (QString &arg : args)
        arg = names.value(arg, arg);
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        error.replace(
            QStringLiteral("«%1»").arg(it.key()), QStringLiteral("«%1»").arg(QDir::toNativeSeparators(it.value())));

    QProcess process;
    process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    process.start(ProgramDir + QStringLiteral("/veldora-cli" VELDORA_EXE_SUFFIX), args);
    const bool finished = process.waitForFinished(30000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    QVERIFY2(finished, "veldora-cli hung");
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() > 0, qPrintable(err));
    QVERIFY2(err.contains(error), qPrintable(err));
    // Nothing replaced: the FIFO and the folder are what they were, no file left beside them.
    QFileInfo pipe(fifo);
    QVERIFY(pipe.exists() && !pipe.isFile() && !pipe.isDir());
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden).size(), 3);
}

QTEST_MAIN(TestSafeWrite)
#include "tst_safewrite.moc"
