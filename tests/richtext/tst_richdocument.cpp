#include "platform/VeldoraError.h"
#include "richtext/DocumentFonts.h"
#include "richtext/DocumentPrinter.h"
#include "richtext/LayoutUnits.h"
#include "richtext/PagePainter.h"
#include "richtext/PixelPictures.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestTools.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QLocale>
#include <QPixmap>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(VELDORA_FIXTURES "/richtext/") + QLatin1String(name);
}

// Runs a poppler tool; a missing tool fails the test rather than skipping it.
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

QString pdfText(const QString &pdf)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

int pdfPages(const QString &pdf)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

using Replacements = QList<std::pair<QString, QString>>;

// Find and replace pairs from UTF-8 text.
Replacements pairs(std::initializer_list<std::pair<const char *, const char *>> list)
{
    Replacements out;
    for (const auto &[find, replace] : list)
        out.append({QString::fromUtf8(find), QString::fromUtf8(replace)});
    return out;
}

// The passes of replaceAll one by one, each a plain QTextDocument::find from the start that goes
// on behind what it put in (no protected text in the documents it is used on).
QString replacedOneSearchEach(const QByteArray &rtf, const Replacements &replacements)
{
    RichDocument document;
    document.load(RtfReader::read(rtf));
    QTextDocument *body = document.body();
    for (const auto &[find, replace] : replacements) {
        int from = 0;
        for (QTextCursor match = body->find(find, from); !match.isNull(); match = body->find(find, from)) {
            QTextCursor first(body);
            first.setPosition(match.selectionStart() + 1);
            from = match.selectionStart() + int(replace.size());
            if (replace.isEmpty())
                match.removeSelectedText();
            else
                match.insertText(replace, first.charFormat());
        }
    }
    return document.plainText();
}

// Where every paragraph of the body was put: its rectangle on the document and its lines.
QStringList bodyGeometry(const RichDocument &document)
{
    QStringList out;
    document.ensureLayout();
    QTextDocument *body = document.body();
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
        const QRectF r = body->documentLayout()->blockBoundingRect(block);
        QString line =
            QStringLiteral("%1 %2 %3 %4 %5:").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(block.text());
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine l = block.layout()->lineAt(i);
            line +=
                QStringLiteral(" [%1 %2 %3 %4]").arg(l.x()).arg(l.y()).arg(l.naturalTextWidth()).arg(l.textLength());
        }
        out << line;
    }
    return out;
}

} // namespace

class TestRichDocument : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rectangles a one-bit picture is drawn with cover its dark pixels exactly, once each:
    // runs across byte boundaries, rows and runs that repeat and rows that change, either bit
    // dark.
    void pixelPictureRects_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("expectedRects"); // -1: not counted
        auto picture = [](int w, int h, bool oneIsDark, const std::function<bool(int, int)> &dark) {
            QImage image(w, h, QImage::Format_Mono);
            const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
            image.setColorTable(oneIsDark ? QList<QRgb>{white, black} : QList<QRgb>{black, white});
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.setPixel(x, y, dark(x, y) == oneIsDark ? 1 : 0);
            return image;
        };
        QTest::newRow("modules of 3 pixels")
            << picture(29, 17, true, [](int x, int y) { return ((x / 3) * 7 + (y / 3) * 5) % 3 == 0; }) << -1;
        QTest::newRow("checkerboard") << picture(13, 9, true, [](int x, int y) { return (x + y) % 2 == 0; })
                                      << 13 * 9 / 2 + 1;
        QTest::newRow("zero is dark") << picture(21, 11, false, [](int x, int y) { return x > 6 && y % 4 != 1; }) << 4;
        // The bar on the left is one rectangle, though no two rows are the same.
        QTest::newRow("a run that repeats beside runs that change")
            << picture(12, 6, true, [](int x, int y) { return x < 3 || x == 6 + y % 2; }) << 7;
        QTest::newRow("all light") << picture(16, 4, true, [](int, int) { return false; }) << 0;
        QTest::newRow("all dark") << picture(10, 3, true, [](int, int) { return true; }) << 1;
    }

    void pixelPictureRects()
    {
        QFETCH(QImage, picture);
        QFETCH(int, expectedRects);
        const QList<QRectF> rects = PixelPictures::darkRects(picture);
        QList<int> cover(picture.width() * picture.height(), 0);
        for (const QRectF &r : rects) {
            const QRect whole = r.toRect();
            QCOMPARE(QRectF(whole), r);
            for (int y = whole.top(); y <= whole.bottom(); ++y)
                for (int x = whole.left(); x <= whole.right(); ++x)
                    ++cover[y * picture.width() + x];
        }
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const bool dark = qGray(picture.pixel(x, y)) < 128;
                QVERIFY2(cover[y * picture.width() + x] == (dark ? 1 : 0),
                    qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        // Runs that repeat share their rectangles.
        if (expectedRects >= 0)
            QCOMPARE(rects.size(), expectedRects);
    }

    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR)); // as the program does
        QVERIFY(m_dir.isValid());
    }

    void replaceAll_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        const QByteArray cyr = "{\\rtf1\\ansicpg1251 \\'c8\\'f2\\'ee\\'e3\\'ee #\\'d1\\'d3\\'cc\\'cc\\'c0# \\'e8 "
                               "#\\'f1\\'f3\\'ec\\'ec\\'e0#\\par}";
        QTest::newRow("case ignored") << QByteArray("{\\rtf1 #sum# and #SUM# and #Sum#\\par}") << "#SUM#"
                                      << "100"
                                      << "100 and 100 and 100\n"
                                      << 3;
        QTest::newRow("cyrillic case ignored") << cyr << "#Сумма#"
                                               << "5"
                                               << "Итого 5 и 5\n"
                                               << 2;
        QTest::newRow("no word boundaries") << QByteArray("{\\rtf1 ab#1#cd\\par}") << "#1#"
                                            << "X"
                                            << "abXcd\n"
                                            << 1;
        QTest::newRow("inserted text not searched again") << QByteArray("{\\rtf1 #1# #1#\\par}") << "#1#"
                                                          << "<#1#>"
                                                          << "<#1#> <#1#>\n"
                                                          << 2;
        QTest::newRow("empty replacement deletes") << QByteArray("{\\rtf1 a #1# b\\par}") << "#1#"
                                                   << ""
                                                   << "a  b\n"
                                                   << 1;
        QTest::newRow("overlapping start") << QByteArray("{\\rtf1 ##1##\\par}") << "#1#"
                                           << "X"
                                           << "#X#\n"
                                           << 1;
        QTest::newRow("across formatting") << QByteArray("{\\rtf1 {\\b #1}{\\i #}\\par}") << "#1#"
                                           << "X"
                                           << "X\n"
                                           << 1;
        QTest::newRow("not across paragraphs") << QByteArray("{\\rtf1 #1\\par #\\par}") << "#1#"
                                               << "X"
                                               << "#1\n#\n"
                                               << 0;
        QTest::newRow("not found") << QByteArray("{\\rtf1 nothing\\par}") << "#1#"
                                   << "X"
                                   << "nothing\n"
                                   << 0;
        QTest::newRow("table cells") << QByteArray(
            "{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl #1#\\cell a#1#\\cell\\row"
            "\\trowd\\cellx2000\\intbl #1##1#\\cell\\row}")
                                     << "#1#"
                                     << "v"
                                     << "v\tav\nvv\n"
                                     << 4;
        QTest::newRow("protected left alone")
            << QByteArray("{\\rtf1 Free #1#, {\\protect locked #1#}, free #1#.\\par}") << "#1#"
            << "X"
            << "Free X, locked #1#, free X.\n"
            << 2;
        QTest::newRow("replacement with line break") << QByteArray("{\\rtf1 a#1#b\\par}") << "#1#"
                                                     << "1\n2"
                                                     << "a1\n2b\n"
                                                     << 1;
    }

    void replaceAll()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, expected);
        QFETCH(int, count);
        RichDocument document;
        document.load(RtfReader::read(rtf));
        QSignalSpy changed(&document, &RichDocument::contentChanged);
        QCOMPARE(document.replaceAll(find, replace), count);
        QCOMPARE(document.plainText(), expected);
        QCOMPARE(changed.count(), count > 0 ? 1 : 0);
    }

    // Several passes in one call search the text as the passes before them left it, with
    // QTextDocument::find's rules, whatever the text holds.
    void passesSearchWhatEarlierPassesLeft_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<Replacements>("replacements");
        QTest::newRow("placeholder made by an earlier value")
            << QByteArray("{\\rtf1 ab#1#2# and #2#\\par}") << pairs({{"#1#", "#"}, {"#2#", "Z"}});
        QTest::newRow("later placeholder inside a value")
            << QByteArray("{\\rtf1 Pay: #12#, #sum#\\par}") << pairs({{"#12#", "duty #SUM#"}, {"#SUM#", "100"}});
        QTest::newRow("value with line breaks, then more passes") << QByteArray(
            "{\\rtf1 a#1#b #2#\\par c#2#\\par}") << pairs({{"#1#", "x\ny\r\nz #2#"}, {"#2#", "Q"}, {"Z #", "-"}});
        QTest::newRow("no-break space found as a space")
            << QByteArray("{\\rtf1 a\\~b #1# a b\\par}") << pairs({{"a b", "S"}, {"#1#", "c\u00a0d"}, {"c d", "T"}});
        QTest::newRow("no-break space searched for")
            << QByteArray("{\\rtf1 a\\~b a b\\par}") << pairs({{"a\u00a0b", "N"}});
        QTest::newRow("characters beyond 16 bits")
            << QByteArray("{\\rtf1 \\u-10179?\\u-8704? #1# \\u-10179?\\u-8704?#2#\\par}")
            << pairs({{"#1#", "v"}, {"#2#", "w\U0001F600#1#"}, {"#1#", "u"}});
        QTest::newRow("cyrillic letter case, table cells")
            << QByteArray("{\\rtf1\\ansicpg1251\\trowd\\cellx1000\\cellx2000\\intbl #\\'d1#\\cell a#\\'f1#\\cell\\row"
                          "\\trowd\\cellx2000\\intbl #1##\\'f1#\\cell\\row}")
            << pairs({{"#с#", "#1#"}, {"#1#", ""}, {"##", "!"}});
        QTest::newRow("nothing found, empty search")
            << QByteArray("{\\rtf1 text\\par}") << pairs({{"#9#", "x"}, {"", "y"}});
    }

    void passesSearchWhatEarlierPassesLeft()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(Replacements, replacements);
        RichDocument document;
        document.load(RtfReader::read(rtf));
        document.replaceAll(replacements);
        QCOMPARE(document.plainText(), replacedOneSearchEach(rtf, replacements));
    }

    // A copy is laid out in one pass when it is first shown; the pages are those of the same
    // file read and laid out the usual way, with the same replacements, and whoever looks at
    // the copy's body before that sees all of it.
    void copyLaidOutAsRead_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("lookFirst");
        for (const bool lookFirst : {false, true}) {
            const char *when = lookFirst ? " (body looked at first)" : "";
            QTest::addRow("kvit3.rtf%s", when) << QStringLiteral(VELDORA_PROGRAM_DIR "/kvit3.rtf") << lookFirst;
            QTest::addRow("plat.rtf%s", when) << QStringLiteral(VELDORA_PROGRAM_DIR "/plat.rtf") << lookFirst;
            QTest::addRow("nested.rtf%s", when) << fixture("nested.rtf") << lookFirst;
            QTest::addRow("header.rtf%s", when) << fixture("header.rtf") << lookFirst;
        }
    }

    void copyLaidOutAsRead()
    {
        QFETCH(QString, path);
        QFETCH(bool, lookFirst);
        const Replacements replacements = pairs({{"#1#", "Арбитражный суд Тульской области"}, {"#12#", "Госпошлина"},
            {"#101#", "Иванов Иван Иванович"}, {"#SUM#", "1 234,56"}, {"Second", "Другая"}});
        RichDocument read;
        read.load(RtfReader::readFile(path));
        read.replaceAll(replacements);
        const ContentSnapshot snapshot(RtfReader::readFile(path));
        RichDocument copy;
        copy.loadCopy(snapshot);
        copy.replaceAll(replacements);
        if (lookFirst)
            QCOMPARE(copy.plainText(), read.plainText());
        QCOMPARE(copy.pageCount(), read.pageCount());
        QCOMPARE(copy.bodyTop(), read.bodyTop());
        QCOMPARE(copy.bodyHeight(), read.bodyHeight());
        QCOMPARE(bodyGeometry(copy), bodyGeometry(read));
        QCOMPARE(copy.plainText(), read.plainText());
        // A second copy into the same document, and one after a change of margins.
        copy.loadCopy(snapshot);
        copy.replaceAll(replacements);
        QCOMPARE(bodyGeometry(copy), bodyGeometry(read));
        copy.loadCopy(snapshot);
        PageSetup narrower = copy.pageSetup();
        narrower.marginLeft += 720;
        copy.setPageSetup(narrower);
        read.setPageSetup(narrower);
        QCOMPARE(bodyGeometry(copy).size(), bodyGeometry(read).size());
        copy.replaceAll(replacements);
        QCOMPARE(bodyGeometry(copy), bodyGeometry(read));
    }

    void replacementTakesFormatOfFirstCharacter()
    {
        RichDocument document;
        document.load(
            RtfReader::read("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\b\\f1\\fs32 #}{\\i 1#} tail\\par}"));
        QCOMPARE(document.replaceAll(QStringLiteral("#1#"), QStringLiteral("Value")), 1);
        QTextCursor cursor(document.body());
        for (int i = 1; i <= 5; ++i) {
            cursor.setPosition(i);
            QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
            QVERIFY(!cursor.charFormat().fontItalic());
            QCOMPARE(cursor.charFormat().fontPointSize(), 16.0);
        }
    }

    void laterPlaceholderInsideEarlierValue()
    {
        RichDocument document;
        document.load(RtfReader::read("{\\rtf1 Pay: #12#\\par}"));
        document.replaceAll(QStringLiteral("#12#"), QStringLiteral("duty #SUM#"));
        document.replaceAll(QStringLiteral("#SUM#"), QStringLiteral("100"));
        QCOMPARE(document.plainText(), QStringLiteral("Pay: duty 100\n"));
    }

    void headerAndFooterNotSearched()
    {
        RichDocument document;
        document.load(RtfReader::readFile(fixture("header.rtf")));
        QCOMPARE(document.replaceAll(QStringLiteral("#1#"), QStringLiteral("X")), 1);
        QCOMPARE(document.plainText(), QStringLiteral("Body X\nSecond page\n"));
        QCOMPARE(document.header()->toPlainText(), QStringLiteral("Header #1#"));
        QCOMPARE(document.footer()->toPlainText(), QStringLiteral("Footer #1#"));
    }

    void failedLoadKeepsContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // empty: the file does not exist
        QTest::newRow("missing") << QStringLiteral("нет такого.rtf") << QByteArray();
        QTest::newRow("not rtf") << QStringLiteral("plain.rtf") << QByteArray("just text");
        QTest::newRow("empty") << QStringLiteral("empty.rtf") << QByteArray(" ");
    }

    void failedLoadKeepsContent()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const QString path = m_dir.filePath(name);
        if (!bytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        RichDocument document;
        document.load(RtfReader::readFile(fixture("protected.rtf")));
        const QString before = document.plainText();
        QSignalSpy changed(&document, &RichDocument::contentChanged);
        try {
            document.load(RtfReader::readFile(path));
            QFAIL("no error");
        } catch (const VeldoraError &error) {
            QVERIFY2(error.message().contains(name), qPrintable(error.message()));
        }
        QCOMPARE(document.plainText(), before);
        QCOMPARE(changed.count(), 0);
    }

    void pdfHoldsTheText()
    {
        VELDORA_REQUIRE_TOOL("pdftotext");
        VELDORA_REQUIRE_TOOL("pdfinfo");
        RichDocument document;
        document.load(RtfReader::readFile(fixture("table.rtf")));
        const QString pdf = m_dir.filePath(QStringLiteral("table.pdf"));
        document.exportPdf(pdf);
        const QString text = pdfText(pdf);
        for (const char *word : {"Таблица", "ИЗВЕЩЕНИЕ", "Шапка объединена", "#SUM#", "Конец"})
            QVERIFY2(text.contains(QString::fromUtf8(word)), qPrintable(text));
        QCOMPARE(pdfPages(pdf), 1);
    }

    void pdfPagesFollowTheDocument()
    {
        VELDORA_REQUIRE_TOOL("pdftotext");
        VELDORA_REQUIRE_TOOL("pdfinfo");
        RichDocument document;
        document.load(RtfReader::readFile(fixture("header.rtf")));
        const QString pdf = m_dir.filePath(QStringLiteral("header.pdf"));
        document.exportPdf(pdf);
        QCOMPARE(pdfPages(pdf), 2);
        const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(info.contains(QLatin1String("842 x 595")) || info.contains(QLatin1String("841.89 x 595.276")),
            qPrintable(info));
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
        QVERIFY(pages.value(0).contains(QLatin1String("Header #1#")));
        QVERIFY(pages.value(0).contains(QLatin1String("Body #1#")));
        QVERIFY(pages.value(1).contains(QLatin1String("Second page")));
        QVERIFY(pages.value(1).contains(QLatin1String("Footer #1#")));
    }

    // Page number fields show each page's number and the count; \\titlepg gives page 1 its
    // own header; \\facingp the left-hand pages theirs.
    void pageNumbersAndOwnHeaders()
    {
        VELDORA_REQUIRE_TOOL("pdftotext");
        VELDORA_REQUIRE_TOOL("pdfinfo");
        RichDocument document;
        document.load(RtfReader::readFile(QStringLiteral(VELDORA_FIXTURES "/richtext/probes/page-numbers.rtf")));
        const QString pdf = m_dir.filePath(QStringLiteral("page-numbers.pdf"));
        document.exportPdf(pdf);
        QCOMPARE(pdfPages(pdf), 3);
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'));
        QVERIFY2(pages.value(0).contains(QLatin1String("Title page header")), qPrintable(pages.value(0)));
        QVERIFY(!pages.value(0).contains(QLatin1String("Running header")));
        QVERIFY(!pages.value(0).contains(QLatin1String("Foot")));
        // The next page's first line is not drawn clipped away into this page's text layer.
        QVERIFY(!pages.value(0).contains(QLatin1String("Body two")));
        QVERIFY(!pages.value(1).contains(QLatin1String("Body three")));
        QVERIFY2(
            pages.value(1).contains(QStringLiteral("Running header \u2013 page 2 of 3")), qPrintable(pages.value(1)));
        QVERIFY(pages.value(1).contains(QLatin1String("Foot 2")));
        QVERIFY2(pages.value(2).contains(QLatin1String("page 3 of 3")), qPrintable(pages.value(2)));
        QVERIFY(pages.value(2).contains(QLatin1String("Foot 3")));

        document.load(
            RtfReader::read("{\\rtf1\\facingp{\\headerl\\pard Left side\\par}{\\headerr\\pard Right side\\par}"
                            "\\pard one\\page two\\page three\\par}"));
        document.exportPdf(pdf);
        const QStringList sides = pdfText(pdf).split(QLatin1Char('\f'));
        QVERIFY(sides.value(0).contains(QLatin1String("Right side")));
        QVERIFY(sides.value(1).contains(QLatin1String("Left side")));
        QVERIFY(sides.value(2).contains(QLatin1String("Right side")));
    }

    void printRangeAndCopies()
    {
        VELDORA_REQUIRE_TOOL("pdftotext");
        VELDORA_REQUIRE_TOOL("pdfinfo");
        RichDocument document;
        document.load(RtfReader::readFile(fixture("header.rtf")));
        const QString pdf = m_dir.filePath(QStringLiteral("range.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 2);
        printer.setCopyCount(3);
        printDocument(document, printer);
        QCOMPARE(pdfPages(pdf), 3);
        QVERIFY(!pdfText(pdf).contains(QLatin1String("Body")));

        printer.setFromTo(5, 6);
        QVERIFY_THROWS_EXCEPTION(VeldoraError, printDocument(document, printer));
    }

    void printOrder_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("all") << 3 << 0 << 0 << 1 << true << QList<int>{1, 2, 3};
        QTest::newRow("range") << 5 << 2 << 3 << 1 << true << QList<int>{2, 3};
        QTest::newRow("collated") << 2 << 0 << 0 << 2 << true << QList<int>{1, 2, 1, 2};
        QTest::newRow("uncollated") << 2 << 0 << 0 << 2 << false << QList<int>{1, 1, 2, 2};
        QTest::newRow("range past end") << 2 << 2 << 9 << 1 << true << QList<int>{2};
        QTest::newRow("range outside") << 2 << 3 << 4 << 1 << true << QList<int>{};
    }

    void printOrder()
    {
        QFETCH(int, pages);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QList<int>, order);
        QCOMPARE(PagePainter::printOrder(pages, from, to, copies, collate), order);
    }

    void pageSetupChangeRelaysOut()
    {
        RichDocument document;
        document.load(RtfReader::readFile(fixture("header.rtf")));
        QSignalSpy spy(&document, &RichDocument::pageSetupChanged);
        PageSetup setup = document.pageSetup();
        setup.marginLeft = 2000;
        document.setPageSetup(setup);
        QCOMPARE(spy.count(), 1);
        document.ensureLayout();
        QCOMPARE(document.body()->pageSize().width(), qreal(16838 - 3000));
        document.setPageSetup(setup);
        QCOMPARE(spy.count(), 1); // no change, no signal
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestRichDocument)
#include "tst_richdocument.moc"
