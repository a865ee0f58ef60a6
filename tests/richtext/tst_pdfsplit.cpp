#include "platform/VeldoraError.h"
#include "richtext/DocumentFonts.h"
#include "richtext/PdfBook.h"
#include "richtext/PdfSplit.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestTools.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text poppler reads from a PDF, or what it said when it could not.
QString textOf(const QByteArray &pdf, const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("part.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(pdf);
    file.close();
    QProcess poppler;
    poppler.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    poppler.waitForFinished(60000);
    return QString::fromUtf8(poppler.readAllStandardError() + poppler.readAllStandardOutput()).simplified();
}

} // namespace

class TestPdfSplit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR));
    }

    void partsHoldTheirPagesAndTheBooksFonts()
    {
        VELDORA_REQUIRE_TOOL("pdftotext");
        VELDORA_REQUIRE_TOOL("pdffonts");
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
            "scripts/deps installs poppler-utils");
        // Three documents, the second of two pages, in two faces.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        PdfBook book(buffer, QStringLiteral("book"));
        RichDocument document;
        const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f1 Arial;}}\\f0 ";
        document.load(RtfReader::read(rtf + "Alpha \\f1 sans}"));
        book.add(document);
        document.load(RtfReader::read(rtf + "Beta\\page Gamma}"));
        book.add(document);
        document.load(RtfReader::read(rtf + "Delta}"));
        book.add(document);
        QCOMPARE(book.pageCount(), 4);
        book.finish();
        const QByteArray pdf = buffer.data();
        QCOMPARE(PdfSplit::pageCount(pdf), 4);

        const QList<QByteArray> parts = PdfSplit::split(pdf, {{1, 1}, {2, 3}, {4, 4}});
        QCOMPARE(parts.size(), 3);
        QTemporaryDir dir;
        QCOMPARE(PdfSplit::pageCount(parts.at(0)), 1);
        QCOMPARE(PdfSplit::pageCount(parts.at(1)), 2);
        QCOMPARE(textOf(parts.at(0), dir), QStringLiteral("Alpha sans"));
        QCOMPARE(textOf(parts.at(1), dir), QStringLiteral("Beta Gamma"));
        QCOMPARE(textOf(parts.at(2), dir), QStringLiteral("Delta"));
        // A part carries only what its pages use: the third has no second page's content.
        QVERIFY(parts.at(2).size() < parts.at(1).size());
    }

    void refusesWhatItCannotRead()
    {
        QVERIFY_THROWS_EXCEPTION(VeldoraError, PdfSplit::pageCount("%PDF-1.4\nnothing"));
        QVERIFY_THROWS_EXCEPTION(VeldoraError, PdfSplit::pageCount("%PDF-1.4\nstartxref\n999999\n%%EOF"));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        {
            PdfBook book(buffer, QStringLiteral("book"));
            RichDocument document;
            document.load(RtfReader::read("{\\rtf1 One}"));
            book.add(document);
            book.finish();
        }
        QVERIFY_THROWS_EXCEPTION(VeldoraError, PdfSplit::split(buffer.data(), {{1, 2}}));
        QVERIFY_THROWS_EXCEPTION(VeldoraError, PdfSplit::split(buffer.data(), {{0, 1}}));
        QByteArray cut = buffer.data();
        cut.truncate(cut.size() - 30);
        QVERIFY_THROWS_EXCEPTION(VeldoraError, PdfSplit::pageCount(cut));
    }
};

QTEST_MAIN(TestPdfSplit)
#include "tst_pdfsplit.moc"
