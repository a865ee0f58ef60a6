#include "platform/VeldoraError.h"
#include "richtext/DocumentFonts.h"
#include "richtext/LayoutUnits.h"
#include "richtext/RichDocument.h"
#include "richtext/TextProperties.h"
#include "rtf/RtfReader.h"
#include "tests/support/TestEnvironment.h"

#include <QBuffer>
#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QLocale>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(VELDORA_FIXTURES "/richtext/") + QLatin1String(name);
}

QString textOf(const QByteArray &rtf)
{
    RichDocument document;
    document.load(RtfReader::read(rtf));
    return document.plainText();
}

QTextTable *firstTable(QTextFrame *frame)
{
    for (QTextFrame *child : frame->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            return table;
        if (QTextTable *inner = firstTable(child))
            return inner;
    }
    return nullptr;
}

QTextCharFormat formatAt(QTextDocument *document, const QString &text)
{
    const QTextCursor found = document->find(text);
    QTextCursor probe(document);
    probe.setPosition(found.selectionStart() + 1);
    return probe.charFormat();
}

// Where two documents differ: text, block, character, frame and cell formats and pictures, in
// document order; empty when they are alike.
QString differenceOf(const QTextDocument &a, const QTextDocument &b)
{
    if (a.characterCount() != b.characterCount())
        return QStringLiteral("length %1 against %2").arg(a.characterCount()).arg(b.characterCount());
    if (a.defaultFont() != b.defaultFont())
        return QStringLiteral("default font");
    if (a.defaultTextOption().tabStopDistance() != b.defaultTextOption().tabStopDistance())
        return QStringLiteral("tab distance");
    if (a.rootFrame()->frameFormat() != b.rootFrame()->frameFormat())
        return QStringLiteral("root frame format");
    QTextBlock x = a.begin();
    QTextBlock y = b.begin();
    for (; x.isValid() && y.isValid(); x = x.next(), y = y.next()) {
        const QString at = QStringLiteral(" of the block at %1 (%2)").arg(x.position()).arg(x.text().left(20));
        if (x.position() != y.position() || x.text() != y.text())
            return QStringLiteral("text") + at;
        if (x.blockFormat() != y.blockFormat())
            return QStringLiteral("block format") + at;
        if (x.charFormat() != y.charFormat())
            return QStringLiteral("block character format") + at;
        auto i = x.begin();
        auto j = y.begin();
        for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
            const QTextFragment f = i.fragment();
            const QTextFragment g = j.fragment();
            if (f.text() != g.text() || f.charFormat() != g.charFormat())
                return QStringLiteral("fragment «%1»").arg(f.text()) + at;
            if (f.charFormat().isImageFormat()) {
                const QUrl name(f.charFormat().toImageFormat().name());
                if (a.resource(QTextDocument::ImageResource, name).value<QImage>()
                    != b.resource(QTextDocument::ImageResource, name).value<QImage>())
                    return QStringLiteral("picture") + at;
            }
        }
        if (i.atEnd() != j.atEnd())
            return QStringLiteral("fragments") + at;
        QTextFrame *fx = QTextCursor(x).currentFrame();
        QTextFrame *fy = QTextCursor(y).currentFrame();
        if (fx->frameFormat() != fy->frameFormat() || fx->firstPosition() != fy->firstPosition()
            || fx->lastPosition() != fy->lastPosition())
            return QStringLiteral("frame") + at;
        auto *tx = qobject_cast<QTextTable *>(fx);
        auto *ty = qobject_cast<QTextTable *>(fy);
        if (bool(tx) != bool(ty))
            return QStringLiteral("table") + at;
        if (tx) {
            const QTextTableCell cx = tx->cellAt(x.position());
            const QTextTableCell cy = ty->cellAt(y.position());
            if (cx.row() != cy.row() || cx.column() != cy.column() || cx.rowSpan() != cy.rowSpan()
                || cx.columnSpan() != cy.columnSpan() || cx.format() != cy.format())
                return QStringLiteral("cell") + at;
        }
    }
    if (x.isValid() != y.isValid())
        return QStringLiteral("number of blocks");
    return {};
}

// Where two readings differ, part by part; empty when they are alike.
QString differenceOf(const RichContent &a, const RichContent &b)
{
    if (!(a.pageSetup == b.pageSetup))
        return QStringLiteral("page set-up");
    if (a.titlePage != b.titlePage || a.facingPages != b.facingPages)
        return QStringLiteral("kinds of header");
    const std::pair<const char *, std::unique_ptr<QTextDocument> RichContent::*> parts[] = {
        {"body", &RichContent::body}, {"header", &RichContent::header}, {"footer", &RichContent::footer},
        {"first header", &RichContent::headerFirst}, {"first footer", &RichContent::footerFirst},
        {"left header", &RichContent::headerLeft}, {"left footer", &RichContent::footerLeft}};
    for (const auto &[name, part] : parts) {
        const QString difference = differenceOf(*(a.*part), *(b.*part));
        if (!difference.isEmpty())
            return QLatin1String(name) + QStringLiteral(": ") + difference;
    }
    return {};
}

} // namespace

class TestRtfReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR)); // as the program does
    }

    void cyrillicThroughHexAndUnicode()
    {
        RichDocument document;
        document.load(RtfReader::readFile(fixture("cyrillic.rtf")));
        const QStringList lines = document.plainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.value(0), QStringLiteral("Привет, мир!"));
        QCOMPARE(lines.value(1), QStringLiteral("Строка через u"));
        // \uc2 skips two fallback characters; a surrogate pair makes one character.
        QCOMPARE(lines.value(2), QStringLiteral("Ж") + QChar(0xF0B7) + QString::fromUtf8("\xF0\x9F\x98\x8A"));
        // A font with \fcharset0 decodes its bytes as Windows-1252 whatever \ansicpg says.
        QCOMPARE(lines.value(3), QStringLiteral("café"));
    }

    void text_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ansicpg fallback")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'c4\\'e0\\par}") << QStringLiteral("Да\n");
        QTest::newRow("fcharset 238") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset238 X;}}\\f0 \\'b9\\'9c\\par}")
                                      << QStringLiteral("ąś\n");
        QTest::newRow("fcharset 161") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset161 X;}}\\f0 \\'e1\\par}")
                                      << QStringLiteral("α\n");
        QTest::newRow("fcharset 162") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset162 X;}}\\f0 \\'fe\\par}")
                                      << QStringLiteral("ş\n");
        QTest::newRow("fcharset 186") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset186 X;}}\\f0 \\'e0\\par}")
                                      << QStringLiteral("ą\n");
        QTest::newRow("font switch") << QByteArray(
            "{\\rtf1\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 A;}{\\f1\\fcharset0 B;}}\\f0\\'e9{\\f1\\'e9}\\'e9\\par}")
                                     << QStringLiteral("йéй\n");
        QTest::newRow("shift-jis pair") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\f0 \\'93\\'fa\\par}")
                                        << QStringLiteral("日\n");
        QTest::newRow("uc0") << QByteArray("{\\rtf1\\uc0\\u1071 x\\par}") << QStringLiteral("Яx\n");
        QTest::newRow("u negative") << QByteArray("{\\rtf1\\u-4064?\\par}")
                                    << QString(QChar(0xF020)) + QLatin1Char('\n');
        QTest::newRow("u skips hex byte") << QByteArray("{\\rtf1\\u1071\\'3fz\\par}") << QStringLiteral("Яz\n");
        QTest::newRow("bin skipped by length")
            << QByteArray("{\\rtf1 a{\\*\\x\\bin3 {}x}b\\par}") << QStringLiteral("ab\n");
        QTest::newRow("bin in text") << QByteArray("{\\rtf1 a\\bin2 }{b\\par}") << QStringLiteral("ab\n");
        QTest::newRow("unknown starred") << QByteArray("{\\rtf1 a{\\*\\unknown {x}y}b\\par}") << QStringLiteral("ab\n");
        QTest::newRow("star inside a group hides one word")
            << QByteArray("{\\rtf1 {\\b0\\*\\cs7\\cf0 shown}\\par}") << QStringLiteral("shown\n");
        QTest::newRow("footnote at the end")
            << QByteArray("{\\rtf1 Text{\\footnote\\pard Note\\par} more\\par}") << QStringLiteral("Text more\nNote\n");
        QTest::newRow("unknown plain word") << QByteArray("{\\rtf1 a\\foo12 b\\par}") << QStringLiteral("ab\n");
        QTest::newRow("hidden") << QByteArray("{\\rtf1 a{\\v hidden}b\\par}") << QStringLiteral("ab\n");
        QTest::newRow("escapes") << QByteArray("{\\rtf1 \\{\\}\\\\\\~\\emdash\\par}")
                                 << QStringLiteral("{}\\") + QChar(0xA0) + QChar(0x2014) + QLatin1Char('\n');
        QTest::newRow("tab and line") << QByteArray("{\\rtf1 a\\tab b\\line c\\par}") << QStringLiteral("a\tb\nc\n");
        QTest::newRow("list text") << QByteArray("{\\rtf1{\\listtext 1.\\tab}Item\\par}")
                                   << QStringLiteral("1.\tItem\n");
        QTest::newRow("pntext") << QByteArray(
            "{\\rtf1{\\pntext\\f1 \\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb x}}Item\\par}")
                                << QStringLiteral("·\tItem\n");
        QTest::newRow("shape result") << QByteArray(
            "{\\rtf1{\\shp{\\*\\shpinst{\\sp{\\sn a}{\\sv b}}}{\\shprslt shown}}\\par}")
                                      << QStringLiteral("shown\n");
        QTest::newRow("stylesheet and info")
            << QByteArray("{\\rtf1{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}x\\par}") << QStringLiteral("x\n");
        QTest::newRow("crlf is nothing") << QByteArray("{\\rtf1 a\r\nb\\par}") << QStringLiteral("ab\n");
        QTest::newRow("backslash newline is par") << QByteArray("{\\rtf1 a\\\nb}") << QStringLiteral("a\nb\n");
        QTest::newRow("text without par") << QByteArray("{\\rtf1 tail}") << QStringLiteral("tail\n");
        // Bullets of the symbol faces become the characters they show; elsewhere bytes stay.
        QTest::newRow("symbol bullets") << QByteArray(
            "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}}"
            "{\\f1 \\'b7}{\\f2 \\'a7}{\\f1\\u-3913 ?}\\'b7\\par}")
                                        << QString(QChar(0x2022)) + QChar(0x25AA) + QChar(0x2022) + QChar(0xB7)
                + QLatin1Char('\n');
    }

    void text()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(textOf(rtf), expected);
    }

    void characterFormats()
    {
        RichDocument document;
        document.load(RtfReader::read("{\\rtf1{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Arial;}}"
                                      "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                                      "\\f0\\fs24 {\\b bold}{\\i italic}{\\ul under\\ulnone none}{\\strike gone}"
                                      "{\\super up}{\\sub down}{\\caps caps}{\\cf1 red}{\\cb2 blue}{\\f1\\fs36 big}"
                                      "{\\b\\i\\plain plain}\\par}"));
        QTextDocument *body = document.body();
        QVERIFY(formatAt(body, QStringLiteral("bold")).fontWeight() == QFont::Bold);
        QVERIFY(formatAt(body, QStringLiteral("italic")).fontItalic());
        QVERIFY(formatAt(body, QStringLiteral("under")).fontUnderline());
        QVERIFY(!formatAt(body, QStringLiteral("none")).fontUnderline());
        QVERIFY(formatAt(body, QStringLiteral("gone")).fontStrikeOut());
        QCOMPARE(formatAt(body, QStringLiteral("up")).verticalAlignment(), QTextCharFormat::AlignSuperScript);
        QCOMPARE(formatAt(body, QStringLiteral("down")).verticalAlignment(), QTextCharFormat::AlignSubScript);
        QCOMPARE(formatAt(body, QStringLiteral("caps")).fontCapitalization(), QFont::AllUppercase);
        QCOMPARE(formatAt(body, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(formatAt(body, QStringLiteral("blue")).background().color(), QColor(0, 0, 255));
        const QTextCharFormat big = formatAt(body, QStringLiteral("big"));
        QCOMPARE(big.fontPointSize(), 18.0);
        QCOMPARE(big.fontFamilies().toStringList(), QStringList{QFontInfo(QFont(QStringLiteral("Arial"))).family()});
        const QTextCharFormat plain = formatAt(body, QStringLiteral("plain"));
        QVERIFY(plain.fontWeight() != QFont::Bold);
        QVERIFY(!plain.fontItalic());
        QCOMPARE(plain.fontPointSize(), 12.0);
    }

    void facesAsWrittenForTheTextAlone()
    {
        // Read for its text, a file asks no font database: each face is named as the file
        // writes it, and the text, tables included, is the same.
        const QByteArray rtf = "{\\rtf1{\\fonttbl{\\f0\\froman Times New Roman Cyr;}}\\f0 text\\par}";
        const RichContent asWritten = RtfReader::read(rtf, RtfFaces::AsWritten);
        QCOMPARE(formatAt(asWritten.body.get(), QStringLiteral("text")).fontFamilies().toStringList(),
            QStringList{QStringLiteral("Times New Roman Cyr")});
        const RichContent available = RtfReader::read(rtf);
        QCOMPARE(formatAt(available.body.get(), QStringLiteral("text")).fontFamilies().toStringList(),
            QStringList{QFontInfo(QFont(QStringLiteral("Times New Roman"))).family()});
        for (const QString &path :
            {fixture("table.rtf"), fixture("nested.rtf"), QStringLiteral(VELDORA_PROGRAM_DIR "/kvit3.rtf")}) {
            RichDocument faces, names;
            faces.load(RtfReader::readFile(path));
            names.load(RtfReader::readFile(path, RtfFaces::AsWritten));
            QCOMPARE(names.plainText(), faces.plainText());
        }
    }

    void paragraphFormats()
    {
        RichDocument document;
        document.load(
            RtfReader::read("{\\rtf1\\pard\\qc\\li720\\ri360\\fi-360\\sb120\\sa240\\sl-480\\keepn centred\\par"
                            "\\pard\\qj justified\\par\\pard\\qr right\\page\\pard after break\\par}"));
        QTextBlock block = document.body()->begin();
        QTextBlockFormat f = block.blockFormat();
        QCOMPARE(f.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(f.leftMargin(), LayoutUnits::indentLength(720));
        QCOMPARE(f.rightMargin(), LayoutUnits::indentLength(360));
        QCOMPARE(f.textIndent(), LayoutUnits::indentLength(-360));
        QCOMPARE(f.topMargin(), LayoutUnits::formatLength(120));
        QCOMPARE(f.bottomMargin(), LayoutUnits::formatLength(240));
        QCOMPARE(f.lineHeightType(), int(QTextBlockFormat::FixedHeight));
        QCOMPARE(f.lineHeight(), LayoutUnits::formatLength(480));
        QVERIFY(f.boolProperty(TextProperties::KeepWithNext));
        block = block.next();
        QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
        block = block.next();
        QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        block = block.next();
        QCOMPARE(block.text(), QStringLiteral("after break"));
        QVERIFY(block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
        QCOMPARE(document.pageCount(), 2);
    }

    void tableWithMergedAndBorderedCells()
    {
        RichDocument document;
        document.load(RtfReader::readFile(fixture("table.rtf")));
        QTextTable *table = firstTable(document.body()->rootFrame());
        QVERIFY(table);
        // Row edges 2000/5000/8000/10000 and 2000/3500/6500/10000 make one grid of six columns.
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 6);
        const QTextTableCell notice = table->cellAt(0, 0);
        QCOMPARE(notice.rowSpan(), 2); // \clvmgf + \clvmrg
        const QTextTableCell head = table->cellAt(0, 1);
        QCOMPARE(head.columnSpan(), 4); // \clmgf + \clmrg over 2000..8000
        QCOMPARE(head.format().background().color(), QColor(217, 217, 217));
        const QTextTableCellFormat sum = table->cellAt(0, 5).format().toTableCellFormat();
        QCOMPARE(sum.rightBorder(), LayoutUnits::formatLength(30));
        QCOMPARE(sum.leftBorder(), LayoutUnits::formatLength(10));
        QCOMPARE(sum.leftPadding(), LayoutUnits::formatLength(108));
        QCOMPARE(table->cellAt(1, 2).columnSpan(), 2); // 3500..6500 spans two grid columns
        QCOMPARE(table->cellAt(1, 2).format().verticalAlignment(), QTextCharFormat::AlignMiddle);
        QCOMPARE(table->format().columnWidthConstraints().value(0).rawValue(), LayoutUnits::formatLength(2000));
        QCOMPARE(document.plainText(),
            QStringLiteral("Таблица\n"
                           "ИЗВЕЩЕНИЕ\tШапка объединена\t#SUM#\n"
                           "А\tБ В\tГ\n"
                           "Конец\n"));
    }

    void mergedCellContentHasItsOwnFormats()
    {
        // The cell merged down brings its paragraph into the one above: that paragraph ends in
        // its own (regular) format, not in the bold of the paragraph before it.
        RichDocument document;
        document.load(
            RtfReader::read("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 "
                            "\\trowd\\clvmgf\\cellx3000\\cellx6000\\pard\\intbl\\b top\\cell\\b0 right\\cell\\row "
                            "\\trowd\\clvmrg\\cellx3000\\cellx6000\\pard\\intbl\\b0\\fs16 low\\cell next\\cell\\row "
                            "\\pard\\par}"));
        QTextTable *table = firstTable(document.body()->rootFrame());
        QVERIFY(table);
        const QTextTableCell merged = table->cellAt(0, 0);
        QCOMPARE(merged.rowSpan(), 2);
        QTextBlock low = merged.firstCursorPosition().block().next();
        QCOMPARE(low.text(), QStringLiteral("low"));
        QVERIFY(low.charFormat().fontWeight() != QFont::Bold);
        QCOMPARE(low.charFormat().fontPointSize(), 8.0);
        QCOMPARE(merged.firstCursorPosition().block().text(), QStringLiteral("top"));
    }

    void nestedTable()
    {
        RichDocument document;
        document.load(RtfReader::readFile(fixture("nested.rtf")));
        QTextTable *outer = firstTable(document.body()->rootFrame());
        QVERIFY(outer);
        QCOMPARE(outer->rows(), 1);
        QCOMPARE(outer->columns(), 2);
        QTextTable *inner = nullptr;
        for (QTextFrame *child : outer->childFrames())
            inner = qobject_cast<QTextTable *>(child);
        QVERIFY(inner);
        QCOMPARE(inner->rows(), 2);
        QCOMPARE(inner->columns(), 2);
        QCOMPARE(document.body()->find(QStringLiteral("Inner 4")).block().text(), QStringLiteral("Inner 4"));
        QVERIFY(table_cell_of(inner, QStringLiteral("Inner 3")) == qMakePair(1, 0));
        QCOMPARE(document.plainText(), QStringLiteral("Before\nOuter A\tInner 1 Inner 2 Inner 3 Inner 4\nAfter\n"));
    }

    void pictures()
    {
        RichDocument document;
        document.load(RtfReader::readFile(fixture("picture.rtf")));
        QTextDocument *body = document.body();
        QList<QTextImageFormat> images;
        for (QTextBlock b = body->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat())
                    images.append(it.fragment().charFormat().toImageFormat());
            }
        }
        // The PNG of \shppict is shown and its \nonshppict stand-in is not; the metafile is a frame.
        QCOMPARE(images.size(), 2);
        QCOMPARE(images[0].width(), LayoutUnits::formatLength(1440));
        QCOMPARE(images[0].height(), LayoutUnits::formatLength(720));
        const QImage png = body->resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
        QCOMPARE(png.size(), QSize(4, 2));
        QCOMPARE(png.pixelColor(0, 0), QColor(255, 0, 0));
        QCOMPARE(images[1].width(), LayoutUnits::formatLength(2880));
        QCOMPARE(images[1].height(), LayoutUnits::formatLength(1440));
        QVERIFY(!body->resource(QTextDocument::ImageResource, QUrl(images[1].name())).value<QImage>().isNull());
        QCOMPARE(document.plainText(), QStringLiteral("Logo:  end\nFrame: \n"));
    }

    void fieldShowsResult()
    {
        QCOMPARE(textOf([] {
            QFile f(fixture("field.rtf"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }()),
            QStringLiteral("See the site now.\n01.02.2003\n"));
    }

    void headerFooterAndPageSetup()
    {
        RichDocument document;
        document.load(RtfReader::readFile(fixture("header.rtf")));
        QCOMPARE(document.header()->toPlainText(), QStringLiteral("Header #1#"));
        QCOMPARE(document.footer()->toPlainText(), QStringLiteral("Footer #1#"));
        QCOMPARE(document.plainText(), QStringLiteral("Body #1#\nSecond page\n"));
        const PageSetup &page = document.pageSetup();
        QCOMPARE(page.paperWidth, 16838);
        QCOMPARE(page.paperHeight, 11906);
        QVERIFY(page.isLandscape());
        QCOMPARE(page.marginLeft, 1000);
        QCOMPARE(page.marginTop, 1500);
        QCOMPARE(page.headerY, 500);
        QCOMPARE(page.footerY, 400);
        QCOMPARE(document.pageCount(), 2);
        QCOMPARE(document.body()->pageSize(), QSizeF(16838 - 2000, 11906 - 3000));

        // A header taller than its room pushes the body down.
        document.load(
            RtfReader::read("{\\rtf1\\margt720\\headery360{\\header\\pard\\fs72 A\\par B\\par C\\par} x\\par}"));
        QVERIFY(document.bodyTop() > 360 + 3 * 36 * 20 * 0.9);
        QCOMPARE(document.bodyTop() + document.bodyHeight() + 1440, qreal(16838));
    }

    void a4WhenNoPaperGiven()
    {
        RichDocument document;
        document.load(RtfReader::read("{\\rtf1 x\\par}"));
        QCOMPARE(document.pageSetup().paperWidth, 11906);
        QCOMPARE(document.pageSetup().paperHeight, 16838);
    }

    void protectedText()
    {
        RichDocument document;
        document.load(RtfReader::readFile(fixture("protected.rtf")));
        QVERIFY(formatAt(document.body(), QStringLiteral("locked")).boolProperty(TextProperties::Protected));
        QVERIFY(!formatAt(document.body(), QStringLiteral("Free")).boolProperty(TextProperties::Protected));
    }

    // Input nobody should write: each must load without a crash and keep the readable text.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("contains");
        QTest::newRow("unclosed groups") << QByteArray("{\\rtf1 {\\b abc") << QStringLiteral("abc");
        QTest::newRow("extra closing") << QByteArray("{\\rtf1 a}}}} b") << QStringLiteral("a");
        QTest::newRow("deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "deep"
                                      << QStringLiteral("deep");
        QTest::newRow("huge numbers") << QByteArray(
            "{\\rtf1\\fs999999999999999\\li-99999999999 \\paperw0\\margl999999999 x\\par}")
                                      << QStringLiteral("x");
        QTest::newRow("bin past end") << QByteArray("{\\rtf1 ok\\bin999999 abc") << QStringLiteral("ok");
        QTest::newRow("truncated hex") << QByteArray("{\\rtf1 ok\\'4") << QStringLiteral("ok");
        QTest::newRow("bad hex") << QByteArray("{\\rtf1 o\\'zzk\\par}") << QStringLiteral("ozzk");
        QTest::newRow("truncated u") << QByteArray("{\\rtf1 ok\\u") << QStringLiteral("ok");
        QTest::newRow("cell without table")
            << QByteArray("{\\rtf1 a\\cell b\\row c\\nestcell\\nestrow d\\par}") << QStringLiteral("d");
        QTest::newRow("row without cells") << QByteArray("{\\rtf1\\trowd\\row\\row x\\par}") << QStringLiteral("x");
        QTest::newRow("many cells") << QByteArray("{\\rtf1\\trowd") + QByteArray("\\cellx100").repeated(500)
                + QByteArray("\\intbl x\\cell").repeated(500)
                + "\\row}" << QStringLiteral("x");
        QTest::newRow("cellx backwards") << QByteArray(
            "{\\rtf1\\trowd\\cellx5000\\cellx100\\cellx-300\\intbl a\\cell b\\cell c\\cell\\row}")
                                         << QStringLiteral("c");
        QTest::newRow("nesting beyond five levels")
            << QByteArray("{\\rtf1\\intbl\\itap8 deep\\nestcell\\nestrow\\par}") << QStringLiteral("deep");
        QTest::newRow("deep itap") << QByteArray("{\\rtf1\\intbl\\itap99999 x\\nestcell\\nestrow\\par}")
                                   << QStringLiteral("x");
        QTest::newRow("picture garbage") << QByteArray("{\\rtf1{\\pict\\pngblip zz99}ok\\par}") << QStringLiteral("ok");
        QTest::newRow("empty font and colour tables")
            << QByteArray("{\\rtf1{\\fonttbl}{\\colortbl}\\f5\\cf9 ok\\par}") << QStringLiteral("ok");
        QTest::newRow("nul bytes") << QByteArray("{\\rtf1 o\0k\\par}", 15) << QStringLiteral("ok");
        QTest::newRow("huge spacing and list numbers")
            << QByteArray("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelstartat2147483647{\\leveltext\\'02\\'00.;}}"
                          "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
                          "\\pard\\ls1{\\expnd2147483647 ok}\\par\\pard\\ls1 again\\par}")
            << QStringLiteral("ok");
    }

    void malformed()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, contains);
        QVERIFY2(textOf(rtf).contains(contains), qPrintable(textOf(rtf).left(200)));
    }

    void notRtfIsRefused()
    {
        QVERIFY(!RtfReader::looksLikeRtf("PK\x03\x04"));
        QVERIFY(RtfReader::looksLikeRtf("\xEF\xBB\xBF  {\\rtf1}"));
        RichDocument document;
        QVERIFY_THROWS_EXCEPTION(VeldoraError, document.load(RtfReader::read("plain text")));
    }

    // A copy of what was read is the same document, down to every format: a fill starts
    // from one.
    void copyIsTheSameDocument_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *name :
            {"cyrillic.rtf", "table.rtf", "nested.rtf", "picture.rtf", "header.rtf", "protected.rtf", "field.rtf"})
            QTest::newRow(name) << fixture(name);
        QTest::newRow("kvit3.rtf") << QStringLiteral(VELDORA_PROGRAM_DIR "/kvit3.rtf");
        QTest::newRow("plat.rtf") << QStringLiteral(VELDORA_PROGRAM_DIR "/plat.rtf");
        // One feature each: own first-page and left-hand headers, borders, metafiles, lists.
        for (const char *name : {"page-numbers.rtf", "borders.rtf", "metafiles.rtf", "lists.rtf", "row-heights.rtf"})
            QTest::newRow(name) << fixture((QByteArray("probes/") + name).constData());
    }

    void copyIsTheSameDocument()
    {
        QFETCH(QString, path);
        const RichContent read = RtfReader::readFile(path);
        const RichContent copy = read.copy();
        QCOMPARE(differenceOf(copy, read), QString());
        QVERIFY(copy.body.get() != read.body.get());

        // And it shows the same: the same pages and text once laid out.
        RichDocument fromFile;
        fromFile.load(RtfReader::readFile(path));
        RichDocument fromCopy;
        fromCopy.loadCopy(read);
        QCOMPARE(fromCopy.pageCount(), fromFile.pageCount());
        QCOMPARE(fromCopy.plainText(), fromFile.plainText());
        QCOMPARE(fromCopy.body()->size(), fromFile.body()->size());
    }

private:
    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        return file.readAll();
    }

    static QPair<int, int> table_cell_of(QTextTable *table, const QString &text)
    {
        const QTextCursor found = table->document()->find(text);
        const QTextTableCell cell = table->cellAt(found.selectionStart());
        return qMakePair(cell.row(), cell.column());
    }
};

QTEST_MAIN(TestRtfReader)
#include "tst_rtfreader.moc"
