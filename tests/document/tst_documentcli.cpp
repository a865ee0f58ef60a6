#include "tests/CliRun.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString fixtures = QStringLiteral(VELDORA_FIXTURES "/document");

} // namespace

// veldora-cli words and fill, run as a script runs them.
class TestDocumentCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void words_data();
    void words();
    void fillFromFiles_data();
    void fillFromFiles();
    void fillStartsFromTheInitialValues();
    void filingReadyPdf_data();
    void filingReadyPdf();
    void badArguments_data();
    void badArguments();
    void missingDetailsFile();
    void qrPayload();
};

void TestDocumentCli::initTestCase()
{
    TestEnvironment::enterTestMode();
}

void TestDocumentCli::words_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("line");
    QTest::newRow("kopecks") << QStringLiteral("1234.56")
                             << QStringLiteral("1234 ( одна тысяча двести тридцать четыре ) рубля 56 коп.\n");
    QTest::newRow("rounded") << QStringLiteral("1234.5678")
                             << QStringLiteral("1234 ( одна тысяча двести тридцать четыре ) рубля 57 коп.\n");
    QTest::newRow("zero gives an empty line") << QStringLiteral("0") << QStringLiteral("\n");
    QTest::newRow("one milliard") << QStringLiteral("1000000000") << QStringLiteral("\n");
    QTest::newRow("beyond any amount") << QStringLiteral("99999999999999999999999") << QStringLiteral("\n");
    QTest::newRow("grouped, comma") << QStringLiteral("1 234,125")
                                    << QStringLiteral("1234 ( одна тысяча двести тридцать четыре ) рубля 12 коп.\n");
}

void TestDocumentCli::words()
{
    QFETCH(QString, amount);
    QFETCH(QString, line);
    const CliRun result = runCli({QStringLiteral("words"), amount});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out, line);
}

void TestDocumentCli::fillFromFiles_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QString court = QStringLiteral("Арбитражный суд Тульской области");
    const QString payer = QStringLiteral("Иванов Иван Иванович");
    const QString words = QStringLiteral("1000 ( одна тысяча ) рублей");
    QTest::newRow("receipt") << QStringList{QStringLiteral("--kind"), QStringLiteral("0")}
                             << QStringList{court, QStringLiteral("16.01.2023"),
                                    QStringLiteral("Госпошлина за иск к ") + payer, words, QStringLiteral("ИЗВЕЩЕНИЕ")}
                             << QStringList{QStringLiteral("#")};
    QTest::newRow("payment order, amount given")
        << QStringList{QStringLiteral("--kind"), QStringLiteral("1"), QStringLiteral("--amount-text"),
               QStringLiteral("2 500,50 ₽"), QStringLiteral("--amount"), QStringLiteral("2500.5")}
        << QStringList{QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ"), QStringLiteral("2500-50"),
               QStringLiteral("Две тысячи пятьсот рублей 50 копеек"), payer}
        << QStringList{words, QStringLiteral("#")};
    QTest::newRow("omit both") << QStringList{QStringLiteral("--omit-recipient"), QStringLiteral("--omit-payer")}
                               << QStringList{words}
                               << QStringList{court, payer, QStringLiteral("7727406020"), QStringLiteral("#")};
}

void TestDocumentCli::fillFromFiles()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    const CliRun result = runCli(
        QStringList{QStringLiteral("fill"), QStringLiteral("--recipient"), fixtures + QStringLiteral("/recipient.gsp"),
            QStringLiteral("--payer"), fixtures + QStringLiteral("/payer.req")}
        + options + QStringList{QStringLiteral("--text")});
    QCOMPARE(result.exitCode, 0);
    for (const QString &text : present)
        QVERIFY2(result.out.contains(text), qPrintable(text));
    for (const QString &text : absent)
        QVERIFY2(!result.out.contains(text), qPrintable(text));
}

namespace {
// What a poppler tool says of a file; empty when it is not installed (scripts/deps has it).
QString poppler(const QString &tool, const QStringList &args)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
QString infoValue(const QString &info, const QString &key)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption).match(info);
    return m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("<no %1>").arg(key);
}
} // namespace

void TestDocumentCli::filingReadyPdf_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // a line the PDF's text must hold
    QTest::newRow("receipt") << QStringList{QStringLiteral("--kind"), QStringLiteral("0")}
                             << QStringLiteral("Квитанция") << QStringLiteral("ИЗВЕЩЕНИЕ");
    QTest::newRow("payment order") << QStringList{QStringLiteral("--kind"), QStringLiteral("1")}
                                   << QStringLiteral("Платежное поручение") << QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ");
    // Brackets and a backslash in the title: PDF strings escape them.
    QTest::newRow("calculation sheet") << QStringList{QStringLiteral("--kind"), QStringLiteral("2"),
        QStringLiteral("--case"), QStringLiteral("А68-1/2027 (иск \\ долг)")}
                                       << QStringLiteral("Расчет госпошлины по делу А68-1/2027 (иск \\ долг)")
                                       << QStringLiteral("РАСЧЕТ ГОСУДАРСТВЕННОЙ ПОШЛИНЫ");
}

// The PDFs a court's filing system takes: text with its fonts embedded (each with its map back
// to Unicode, so the text can be searched and copied), A4, and the title, the payer and the
// court in the document information.
void TestDocumentCli::filingReadyPdf()
{
    QFETCH(QStringList, options);
    QFETCH(QString, title);
    QFETCH(QString, text);
    VELDORA_REQUIRE_TOOL("pdfinfo");
    VELDORA_REQUIRE_TOOL("pdffonts");
    VELDORA_REQUIRE_TOOL("pdftotext");
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QFAIL("pdfinfo is not installed: install poppler-utils (scripts/deps)");
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("документ.pdf"));
    const CliRun result = runCli(
        QStringList{QStringLiteral("fill"), QStringLiteral("--recipient"), fixtures + QStringLiteral("/recipient.gsp"),
            QStringLiteral("--payer"), fixtures + QStringLiteral("/payer.req")}
        + options + QStringList{QStringLiteral("--pdf"), pdf});
    QCOMPARE(result.exitCode, 0);

    const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
    QCOMPARE(infoValue(info, QStringLiteral("Title")), title);
    QCOMPARE(infoValue(info, QStringLiteral("Author")), QStringLiteral("Иванов Иван Иванович"));
    QCOMPARE(infoValue(info, QStringLiteral("Subject")), QStringLiteral("Арбитражный суд Тульской области"));
    QCOMPARE(infoValue(info, QStringLiteral("Creator")), QStringLiteral("Veldora"));
    QVERIFY2(infoValue(info, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")), qPrintable(info));
    QCOMPARE(infoValue(info, QStringLiteral("Pages")), QStringLiteral("1"));

    const QStringList fonts = poppler(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(fonts.size() > 2, qPrintable(fonts.join(QLatin1Char('\n'))));
    for (const QString &font : fonts.mid(2)) {
        // name type... encoding emb sub uni object-id
        const QStringList columns = font.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 6, qPrintable(font));
        QVERIFY2(columns.at(columns.size() - 5) == QLatin1String("yes"), qPrintable(font)); // embedded
        QVERIFY2(columns.at(columns.size() - 3) == QLatin1String("yes"), qPrintable(font)); // to Unicode
    }
    const QString words = poppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    QVERIFY2(words.contains(text), qPrintable(words));
    QVERIFY2(words.contains(QStringLiteral("Иванов Иван Иванович")), qPrintable(words));
}

void TestDocumentCli::fillStartsFromTheInitialValues()
{
    const QString pdf =
        QDir::temp().filePath(QStringLiteral("veldora-fill-%1.pdf").arg(QCoreApplication::applicationPid()));
    const CliRun result =
        runCli({QStringLiteral("fill"), QStringLiteral("--kind"), QStringLiteral("0"), QStringLiteral("--pdf"), pdf});
    QCOMPARE(result.exitCode, 0);
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(5).startsWith("%PDF-"));
    file.close();
    QFile::remove(pdf);
}

void TestDocumentCli::badArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("words without amount") << QStringList{QStringLiteral("words")};
    QTest::newRow("words, not a number") << QStringList{QStringLiteral("words"), QStringLiteral("полтора")};
    QTest::newRow("words, exponent") << QStringList{QStringLiteral("words"), QStringLiteral("1e300")};
    QTest::newRow("fill without output") << QStringList{QStringLiteral("fill")};
    QTest::newRow("fill, both outputs") << QStringList{
        QStringLiteral("fill"), QStringLiteral("--text"), QStringLiteral("--pdf"), QStringLiteral("x.pdf")};
    QTest::newRow("fill, kind 3") << QStringList{
        QStringLiteral("fill"), QStringLiteral("--kind"), QStringLiteral("3"), QStringLiteral("--text")};
    QTest::newRow("fill, amount without its text") << QStringList{
        QStringLiteral("fill"), QStringLiteral("--amount"), QStringLiteral("5"), QStringLiteral("--text")};
    QTest::newRow("fill, unknown option") << QStringList{QStringLiteral("fill"), QStringLiteral("--txt")};
}

void TestDocumentCli::badArguments()
{
    QFETCH(QStringList, args);
    const CliRun result = runCli(args);
    QCOMPARE(result.exitCode, 2);
    QVERIFY(result.out.isEmpty());
    QVERIFY(!result.err.isEmpty());
}

void TestDocumentCli::missingDetailsFile()
{
    const QString missing = fixtures + QStringLiteral("/no-such.gsp");
    const CliRun result =
        runCli({QStringLiteral("fill"), QStringLiteral("--recipient"), missing, QStringLiteral("--text")});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(missing), qPrintable(result.err));
    QVERIFY(result.out.isEmpty());
}

// The payload the receipt's code carries, one line; the same defaults as fill.
void TestDocumentCli::qrPayload()
{
    CliRun result = runCli({QStringLiteral("qr"), QStringLiteral("--recipient"),
        fixtures + QStringLiteral("/recipient.gsp"), QStringLiteral("--payer"), fixtures + QStringLiteral("/payer.req"),
        QStringLiteral("--amount"), QStringLiteral("1234.56")});
    QCOMPARE(result.exitCode, 0);
    QCOMPARE(result.out,
        QStringLiteral("ST00011|Name=Казначейство России (ФНС России)|PersonalAcc=03100643000000018500"
                       "|BankName=ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ|BIC=017003983|CorrespAcc=40102810445370000059"
                       "|PayeeINN=7727406020|KPP=770801001|CBC=18210801000011000110|OKTMO=70701000"
                       "|Purpose=Госпошлина за иск к Иванов Иван Иванович|Sum=123456|DrawerStatus=13"
                       "|PaytReason=0|TaxPeriod=0|DocNo=0|DocDate=0|PayerINN=771234567890|LastName=Иванов"
                       "|FirstName=Иван|MiddleName=Иванович|PayerAddress=г. Тула, ул. Ленина, д. 1|UIN=0\n"));

    // Without an amount: the 1000 the program starts with.
    result = runCli({QStringLiteral("qr"), QStringLiteral("--recipient"), fixtures + QStringLiteral("/recipient.gsp")});
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.out.contains(QStringLiteral("|Sum=100000|DrawerStatus=13|")), qPrintable(result.out));

    // The initial blanks make no code.
    result = runCli({QStringLiteral("qr")});
    QCOMPARE(result.exitCode, 1);
    QVERIFY(result.out.isEmpty());
    QCOMPARE(result.err, QStringLiteral("Нет QR-кода: не указан реквизит: наименование получателя\n"));

    result = runCli({QStringLiteral("qr"), QStringLiteral("--amount"), QStringLiteral("полторы")});
    QCOMPARE(result.exitCode, 2);
}

QTEST_GUILESS_MAIN(TestDocumentCli)
#include "tst_documentcli.moc"
