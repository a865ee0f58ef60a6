// The shipped templates under a font configuration that knows only DejaVu, as on a fresh
// machine: with the program's own fonts registered they keep to one A4 page in a serif face.
#include "document/DocumentFill.h"
#include "document/PaymentAmount.h"
#include "richtext/DocumentFonts.h"
#include "richtext/RichDocument.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestTools.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLocale>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

QString runTool(const QString &tool, const QStringList &args)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return QStringLiteral("<%1 is not installed: install poppler-utils>").arg(tool);
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Long but real details: the treasury's bank with its full name, a purpose that names the case,
// a payer with a long name and address, an amount whose words take two lines.
FillInput longInput(int kind)
{
    FillInput input;
    input.documentKind = kind;
    RecipientFillText &r = input.recipient;
    r.name_court = QStringLiteral("Арбитражный суд Тульской области");
    r.instant = QStringLiteral("Первая ");
    r.dest = QStringLiteral("Казначейство России (ФНС России)");
    r.bank_name = QStringLiteral("ОТДЕЛЕНИЕ ТУЛА БАНКА РОССИИ//УФК по Тульской области, г Тула");
    r.numer = QStringLiteral("03100643000000018500");
    r.ks = QStringLiteral("40102810445370000059");
    r.bik = QStringLiteral("017003983");
    r.destINN = QStringLiteral("7727406020");
    r.destKPP = QStringLiteral("770801001");
    r.kbk = QStringLiteral("18210801000011000110");
    r.OKATO = QStringLiteral("70701000");
    r.purpose = QStringLiteral("Государственная пошлина за подачу искового заявления по делу "
                               "№ А68-12345/2023");
    r.date_actual = QStringLiteral("16.01.2023");
    r.autor = QStringLiteral("Константинопольский Аристарх Вениаминович");
    PayerFillText &p = input.payer;
    p.FIOplt = QStringLiteral("Константинопольский Аристарх Вениаминович");
    p.Adres = QStringLiteral("300041, Тульская обл., г. Тула, ул. Металлистов, д. 117, корп. 3, "
                             "офис 1204");
    p.INN = QStringLiteral("710712345678");
    p.numer = QStringLiteral("40702810966000012345");
    p.bik = QStringLiteral("047003608");
    p.KPP = QStringLiteral("0");
    return input;
}

} // namespace

class TestDocumentFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void onePageSerif_data();
    void onePageSerif();

private:
    QTemporaryDir m_dir;
};

void TestDocumentFonts::initTestCase()
{
    TestEnvironment::enterTestMode();
    QVERIFY(m_dir.isValid());

    // The machine this test pretends to be: DejaVu and nothing else.
    const QStringList before = QFontDatabase::families();
    QVERIFY2(before.contains(QStringLiteral("DejaVu Serif")), qPrintable(before.join(u", ")));
    for (const QString &family : before)
        QVERIFY2(!family.startsWith(QLatin1String("Liberation")), qPrintable(family));
    QVERIFY(!QFontDatabase::hasFamily(QStringLiteral("Times New Roman")));

    const DocumentFonts::Report report = DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR));
    QCOMPARE(report.failedFiles, QStringList());
    QCOMPARE(report.registeredFiles.size(), 12);
    QCOMPARE(report.substituted,
        (QStringList{QStringLiteral("Times New Roman"), QStringLiteral("Arial"), QStringLiteral("Courier New")}));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Times New Roman"))).family(), QStringLiteral("Liberation Serif"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Arial"))).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Courier New"))).family(), QStringLiteral("Liberation Mono"));
    // A document asks for the face that is drawn by that face's own name.
    QCOMPARE(DocumentFonts::familyFor(QStringLiteral("Times New Roman Cyr"), QString(), 1),
        QStringLiteral("Liberation Serif"));
    QCOMPARE(DocumentFonts::familyFor(QStringLiteral("Unknown"), QString(), 2), QStringLiteral("Liberation Sans"));

    // A second call changes nothing.
    const DocumentFonts::Report again = DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR));
    QVERIFY(again.registeredFiles.isEmpty());
    const QStringList substitutes = QFont::substitutes(QStringLiteral("Times New Roman"));
    QCOMPARE(substitutes.size(), 1);
    QCOMPARE(substitutes.first().toLower(), QStringLiteral("liberation serif"));
}

void TestDocumentFonts::onePageSerif_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("kvit3.rtf") << int(ReceiptKind);
    QTest::newRow("plat.rtf") << int(PaymentOrderKind);
}

void TestDocumentFonts::onePageSerif()
{
    VELDORA_REQUIRE_TOOL("pdfinfo");
    VELDORA_REQUIRE_TOOL("pdffonts");
    QFETCH(int, kind);

    RichDocument document;
    DocumentFill fill(document, QStringLiteral(VELDORA_PROGRAM_DIR));
    FillInput input = longInput(kind);
    input.amount = {QStringLiteral("987 654 321,99 ₽"), Q_INT64_C(9876543219900)};
    fill.ReplaceAll(input);

    QVERIFY(document.plainText().contains(input.payer.FIOplt));
    QVERIFY(document.pageSetup().pageLayout().pageSize().isEquivalentTo(QPageSize(QPageSize::A4)));
    QCOMPARE(document.pageCount(), 1);

    // Every piece of visible text is set in the serif stand-in.
    QTextDocument *body = document.body();
    int fragments = 0;
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.text().trimmed().isEmpty())
                continue;
            const QFont font = fragment.charFormat().font().resolve(body->defaultFont());
            QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Serif"));
            ++fragments;
        }
    }
    QVERIFY(fragments > 10);

    // And the PDF says the same.
    const QString pdf = m_dir.filePath(QStringLiteral("doc%1.pdf").arg(kind));
    document.exportPdf(pdf);
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+1$"), QRegularExpression::MultilineOption)),
        qPrintable(info));
    const QString fonts = runTool(QStringLiteral("pdffonts"), {pdf});
    // (Liberation has no ruble sign; that one glyph comes from whatever face has it.)
    QVERIFY2(fonts.contains(QLatin1String("LiberationSerif")), qPrintable(fonts));
}

QTEST_MAIN(TestDocumentFonts)
#include "tst_documentfonts.moc"
