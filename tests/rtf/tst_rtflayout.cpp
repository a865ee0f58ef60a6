#include "richtext/DocumentFonts.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"
#include "tests/support/TestEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

// Where the layout puts things, checked against small one-feature files whose expected
// positions come from the definition of the RTF words and from how a word processor lays
// the same file out. Positions are twips from the top left corner of the body.
namespace {

QString probe(const char *name)
{
    return QStringLiteral(VELDORA_FIXTURES "/richtext/probes/") + QLatin1String(name);
}

// The left edge, top and right edge of the first occurrence of `text` in the body.
struct Placed {
    qreal left = -1;
    qreal top = -1;
    qreal right = -1;
};

Placed place(const RichDocument &document, const QString &text)
{
    document.ensureLayout();
    QTextDocument *body = document.body();
    const QTextCursor found = body->find(text);
    if (found.isNull())
        return {};
    const QTextBlock block = found.block();
    const QRectF rect = body->documentLayout()->blockBoundingRect(block);
    const QTextLayout *layout = block.layout();
    const int start = found.selectionStart() - block.position();
    const int end = found.selectionEnd() - block.position();
    const QTextLine line = layout->lineForTextPosition(start);
    return {rect.x() + line.cursorToX(start), rect.y() + line.y(), rect.x() + line.cursorToX(end)};
}

} // namespace

class TestRtfLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR));
    }

    // \li, \ri and \fi are twips: \li2880 is two inches from the margin.
    void indents()
    {
        RichDocument document;
        document.load(RtfReader::readFile(probe("indents.rtf")));
        QCOMPARE(place(document, QStringLiteral("Margin")).left, 0.0);
        QCOMPARE(place(document, QStringLiteral("Indented")).left, 2880.0);
        QCOMPARE(place(document, QStringLiteral("First")).left, 709.0);
        QCOMPARE(place(document, QStringLiteral("Hanging")).left, 720.0);
        const qreal textWidth = document.pageSetup().textWidth();
        QVERIFY(qAbs(place(document, QStringLiteral("Right indented")).right - (textWidth - 2880)) < 20);
    }

    // Blank paragraphs right before and after a table keep their line, and the space before
    // the first paragraph of the body counts.
    void blankLinesAroundTablesAndFirstSpace()
    {
        RichDocument document;
        document.load(RtfReader::readFile(probe("spacing-tables.rtf")));
        QCOMPARE(place(document, QStringLiteral("First with")).top, 480.0);
        const qreal line = place(document, QStringLiteral("Space after")).top - 480.0;
        QVERIFY(line > 200 && line < 350);
        const qreal next = place(document, QStringLiteral("Next")).top;
        QCOMPARE(next, 480.0 + 2 * line + 480.0);
        const qreal cell = place(document, QStringLiteral("Cell A")).top;
        QVERIFY2(qAbs(cell - (next + 2 * line)) < line / 4, qPrintable(QString::number(cell - next)));
        const qreal after = place(document, QStringLiteral("After blank")).top;
        QVERIFY2(qAbs(after - (cell + 2 * line)) < line / 4, qPrintable(QString::number(after - cell)));
        QCOMPARE(document.plainText(),
            QStringLiteral("First with space before\nSpace after\nNext\n\n"
                           "Cell A\tCell B\n\nAfter blank\n"));
    }

    // Fonts as Word names them: script suffixes stripped, then \\falt, then the family.
    void fontNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("face");
        QTest::newRow("Cyr suffix") << QStringLiteral("serif words") << QStringLiteral("Times New Roman");
        QTest::newRow("CYR suffix") << QStringLiteral("sans words") << QStringLiteral("Arial");
        QTest::newRow("falt") << QStringLiteral("Alternative mono") << QStringLiteral("Courier New");
        QTest::newRow("roman family") << QStringLiteral("Family serif") << QStringLiteral("Times New Roman");
        QTest::newRow("Greek suffix") << QStringLiteral("Greek sans") << QStringLiteral("Arial");
    }

    void fontNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, face);
        RichDocument document;
        document.load(RtfReader::readFile(probe("fonts.rtf")));
        const QTextCursor found = document.body()->find(text);
        QVERIFY(!found.isNull());
        QTextCursor at(document.body());
        at.setPosition(found.selectionStart() + 1);
        const QFont used = at.charFormat().font();
        // Named as the face the system draws for the office name: the face itself, or the
        // stand-in that serves it.
        const QString drawn = QFontInfo(QFont(face)).family();
        QCOMPARE(used.families().value(0), drawn);
        QCOMPARE(QFontInfo(used).family(), drawn);
    }

    // The tab after a list number goes to the hanging indent, even with a tab stop further on;
    // tab stops count from the margin; \contextualspace drops the space within a style.
    void lists()
    {
        RichDocument document;
        document.load(RtfReader::readFile(probe("lists.rtf")));
        const Placed alpha = place(document, QStringLiteral("Alpha"));
        const Placed beta = place(document, QStringLiteral("Beta"));
        const Placed gamma = place(document, QStringLiteral("Gamma"));
        QCOMPARE(place(document, QStringLiteral("1.")).left, 360.0);
        QCOMPARE(alpha.left, 720.0);
        QCOMPARE(gamma.left, 1440.0);
        QCOMPARE(place(document, QStringLiteral("Delta")).left, 720.0);
        QCOMPARE(place(document, QStringLiteral("Epsilon")).left, 720.0);
        QCOMPARE(place(document, QStringLiteral("Zeta")).left, 5000.0);
        const qreal line = place(document, QStringLiteral("Delta")).top - gamma.top - 240;
        QVERIFY(line > 200 && line < 350);
        QCOMPARE(beta.top - alpha.top, line);
        QCOMPARE(gamma.top - beta.top, line + 240);
    }

    // \trrh: the row is at least that tall, its text stays at the top, and a row of several
    // lines is no taller than its lines.
    void rowHeights()
    {
        RichDocument document;
        document.load(RtfReader::readFile(probe("row-heights.rtf")));
        const Placed first = place(document, QStringLiteral("First row"));
        const Placed second = place(document, QStringLiteral("second line"));
        const qreal line = second.top - first.top;
        QVERIFY(line > 200 && line < 350);
        QCOMPARE(place(document, QStringLiteral("Short")).top, first.top);
        const Placed tall = place(document, QStringLiteral("Tall one"));
        QCOMPARE(tall.top - first.top, 1000.0);
        QCOMPARE(place(document, QStringLiteral("Side")).top, tall.top);
        const Placed exact = place(document, QStringLiteral("Exact row"));
        QCOMPARE(exact.top - tall.top, 3 * line);
        QCOMPARE(place(document, QStringLiteral("After table")).top - exact.top, 800.0);
        QCOMPARE(document.plainText(),
            QStringLiteral("Before table\nFirst row second line\tShort\n"
                           "Tall one two three\tSide\nExact row\tx\nAfter table\n"));
    }

    // Paragraph borders take their room (\brsp plus the width) and are drawn where the file
    // puts them: a rule under a letterhead, a line over a signature, a box.
    void paragraphBorders()
    {
        RichDocument document;
        document.load(RtfReader::readFile(probe("borders.rtf")));
        const Placed head = place(document, QStringLiteral("Letterhead"));
        const Placed under = place(document, QStringLiteral("Under the rule"));
        const Placed signature = place(document, QStringLiteral("(signature)"));
        const Placed boxed = place(document, QStringLiteral("Boxed text"));
        const Placed after = place(document, QStringLiteral("After the box"));
        const qreal line = after.top - boxed.top - 100 - 10;
        QVERIFY(line > 200 && line < 350);
        QCOMPARE(under.top - head.top, line + 40 + 30);
        QCOMPARE(signature.top - under.top, 2 * line + 20 + 10);
        QVERIFY(boxed.top - signature.top > 100 + 10 + 150);

        // Paint page 1 in twips scaled down 10 times and look for the lines.
        const PageSetup &page = document.pageSetup();
        QImage image(page.paperWidth / 10, page.paperHeight / 10, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.scale(0.1, 0.1);
            document.paintPage(painter, 0, QRectF());
        }
        const qreal x0 = page.marginLeft, y0 = document.bodyTop();
        auto darkRow = [&](qreal top, qreal bottom, qreal left, qreal right) {
            for (int y = int(top / 10); y <= int(bottom / 10); ++y) {
                int dark = 0;
                for (int x = int(left / 10); x < int(right / 10); ++x)
                    dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
                if (dark > (right - left) / 10 * 0.9)
                    return true;
            }
            return false;
        };
        const qreal width = page.textWidth();
        // The rule under the letterhead spans the text width, between the two lines of text.
        QVERIFY(darkRow(y0 + head.top + line, y0 + under.top - 5, x0 + 100, x0 + width - 100));
        // The signature line starts at the paragraph's indent.
        QVERIFY(darkRow(y0 + signature.top - 40, y0 + signature.top, x0 + 4100, x0 + width - 100));
        QVERIFY(!darkRow(y0 + signature.top - 40, y0 + signature.top, x0 + 100, x0 + 3900));
        // Paragraphs with the same borders make one box: no rule and no room between them.
        const Placed joinedOne = place(document, QStringLiteral("Joined one"));
        const Placed joinedTwo = place(document, QStringLiteral("Joined two"));
        QCOMPARE(joinedTwo.top - joinedOne.top, line);
        QVERIFY(!darkRow(y0 + joinedOne.top + 60, y0 + joinedTwo.top + line - 60, x0 + 100, x0 + width - 100));
        QVERIFY(darkRow(y0 + joinedTwo.top + line, y0 + place(document, QStringLiteral("After joined")).top, x0 + 100,
            x0 + width - 100));
    }

    // WMF and EMF pictures are drawn, not left as empty frames: fills, polygons, stock pens.
    void metafiles()
    {
        RichDocument document;
        document.load(RtfReader::readFile(probe("metafiles.rtf")));
        QList<QImage> images;
        for (QTextBlock b = document.body()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (f.isImageFormat())
                    images.append(document.body()
                                      ->resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name()))
                                      .value<QImage>());
            }
        }
        QCOMPARE(images.size(), 2);
        const QImage wmf = images[0].convertToFormat(QImage::Format_ARGB32);
        QVERIFY(wmf.width() > 100);
        auto at = [](const QImage &image, qreal x, qreal y) {
            return image.pixelColor(int(x * (image.width() - 1)), int(y * (image.height() - 1)));
        };
        QCOMPARE(at(wmf, 0.25, 0.5), QColor(255, 0, 0));
        QCOMPARE(at(wmf, 0.75, 0.2), QColor(0, 0, 255));
        QCOMPARE(at(wmf, 0.75, 0.95).alpha(), 0);
        QCOMPARE(at(wmf, 0.02, 0.5).alpha(), 0);
        const QImage emf = images[1].convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(at(emf, 0.5, 0.25), QColor(0, 255, 0));
        QCOMPARE(at(emf, 0.5, 0.75).alpha(), 0);

        // Cut short, the same data neither crashes nor reads past its end.
        QFile file(probe("metafiles.rtf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray rtf = file.readAll();
        for (const qsizetype cut : {qsizetype(200), qsizetype(330), qsizetype(600)}) {
            RichDocument shortened;
            shortened.load(RtfReader::read(rtf.left(cut) + "}}"));
            QVERIFY(shortened.plainText().startsWith(QLatin1String("Logo")));
        }
    }

    // \expndtw and \expnd widen or narrow each character; nothing after the brace that closes
    // the document is read.
    void characterSpacingAndDocumentEnd()
    {
        RichDocument document;
        document.load(RtfReader::readFile(probe("spacing-after-close.rtf")));
        const qreal one = place(document, QStringLiteral("one")).left;
        // Glyph positions are rounded to the layout's fixed point: within a few twips.
        const qreal wider = place(document, QStringLiteral("two")).left - one;
        QVERIFY2(qAbs(wider - 5 * 100) < 5, qPrintable(QString::number(wider)));
        const qreal narrower = place(document, QStringLiteral("three")).left - one;
        QVERIFY2(qAbs(narrower - 5 * -20) < 5, qPrintable(QString::number(narrower)));
        QCOMPARE(document.plainText(), QStringLiteral("Plain one\nPlain two\nPlain three\n"));
    }

    // A negative \trleft reaches into the margin; an overlong word breaks instead of widening
    // its fixed column; automatic text on dark shading is white.
    void tableGeometry()
    {
        RichDocument document;
        document.load(RtfReader::readFile(probe("table-geometry.rtf")));
        const Placed dark = place(document, QStringLiteral("Dark"));
        QCOMPARE(dark.left, -600.0 + 100.0);
        const Placed longWord = place(document, QStringLiteral("Averyvery"));
        const Placed next = place(document, QStringLiteral("Next"));
        QCOMPARE(next.left, 1000.0 + 100.0);
        QCOMPARE(next.top, longWord.top);
        const qreal line = dark.top - place(document, QStringLiteral("Margin line")).top;
        QVERIFY(line > 200 && line < 350);
        QCOMPARE(longWord.top - dark.top, 2 * line); // the long word beside it broke too
        QCOMPARE(place(document, QStringLiteral("After")).top - longWord.top, 3 * line);
        QTextCursor at(document.body());
        at.setPosition(document.body()->find(QStringLiteral("Dark")).selectionStart() + 1);
        QCOMPARE(at.charFormat().foreground().color(), QColor(Qt::white));
        at.setPosition(document.body()->find(QStringLiteral("Next")).selectionStart() + 1);
        QVERIFY(at.charFormat().foreground().color() != QColor(Qt::white));
    }

    // Without \listtext the numbers come from the list table: levels, formats, bullets.
    void numbersFromTheListTable()
    {
        RichDocument document;
        document.load(RtfReader::readFile(probe("list-table.rtf")));
        QCOMPARE(document.plainText(),
            QStringLiteral("1.\tFirst\n2.\tSecond\na)\tSub\n3.\tThird\n\u2022\tDot\n"
                           "9.\tGiven\n"));
        QCOMPARE(place(document, QStringLiteral("First")).left, 720.0);
        QCOMPARE(place(document, QStringLiteral("Sub")).left, 1440.0);
    }

    // \slmult spacing is a multiple of the text's line: a picture's line is not scaled with it.
    void multipleSpacingAndPictures()
    {
        RichDocument document;
        document.load(RtfReader::readFile(probe("multiple-spacing.rtf")));
        const qreal single = place(document, QStringLiteral("Single")).top;
        const qreal below = place(document, QStringLiteral("Below the picture")).top;
        const qreal line = 276; // Times New Roman 12 pt, single
        QVERIFY2(below - single > line + 1440 - 20 && below - single < line + 1440 + 120,
            qPrintable(QString::number(below - single)));
        const qreal one = place(document, QStringLiteral("Spaced one")).top;
        const qreal two = place(document, QStringLiteral("Spaced two")).top;
        QVERIFY2(qAbs(two - one - 1.5 * line) < 15, qPrintable(QString::number(two - one)));
    }
};

QTEST_MAIN(TestRtfLayout)
#include "tst_rtflayout.moc"
