#include "platform/Prompts.h"
#include "platform/ScriptedPrompts.h"
#include "richtext/DocumentFonts.h"
#include "richtext/RichDocument.h"
#include "richtext/RichTextView.h"
#include "rtf/RtfReader.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(VELDORA_FIXTURES "/richtext/") + QLatin1String(name);
}

// A printer dialog whose user picks A5 landscape and prints to a PDF file.
class PaperPickingPrompts : public Prompts
{
public:
    explicit PaperPickingPrompts(QString pdf) : m_pdf(std::move(pdf)) { }
    Button message(const Message &) override { return Ok; }
    FileAnswer openFile(const FileRequest &) override { return {}; }
    FileAnswer saveFile(const FileRequest &) override { return {}; }
    bool printDialog(PrintKind, QPrinter &printer, int) override
    {
        printer.setPageSize(QPageSize(QPageSize::A5));
        printer.setPageOrientation(QPageLayout::Landscape);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdf);
        return true;
    }

private:
    QString m_pdf;
};

} // namespace

class TestRichTextView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR)); // as the program does
        QVERIFY(m_dir.isValid());
    }

    void cleanup() { Prompts::install(std::make_unique<ScriptedPrompts>()); }

    void zoom_data()
    {
        QTest::addColumn<int>("mode");    // RichTextView::ZoomMode
        QTest::addColumn<int>("percent"); // asked for, Percent mode only
        QTest::addColumn<qreal>("expected");
        const qreal unit = 96.0 / 1440.0; // pixels per twip at 100 % on the offscreen screen
        const qreal width = (816 - 32) / (11906 * unit);
        const qreal whole = std::min(width, (632 - 32) / (16838 * unit));
        QTest::newRow("page width") << int(RichTextView::ZoomMode::PageWidth) << 0 << width;
        QTest::newRow("whole page") << int(RichTextView::ZoomMode::WholePage) << 0 << whole;
        QTest::newRow("100") << int(RichTextView::ZoomMode::Percent) << 100 << 1.0;
        QTest::newRow("500") << int(RichTextView::ZoomMode::Percent) << 500 << 5.0;
        QTest::newRow("25") << int(RichTextView::ZoomMode::Percent) << 25 << 0.25;
        QTest::newRow("below 25") << int(RichTextView::ZoomMode::Percent) << 5 << 0.25;
        QTest::newRow("above 500") << int(RichTextView::ZoomMode::Percent) << 900 << 5.0;
    }

    void zoom()
    {
        QFETCH(int, mode);
        QFETCH(int, percent);
        QFETCH(qreal, expected);
        RichTextView view;
        view.setFrameShape(QFrame::NoFrame);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(816, 632);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.logicalDpiX(), 96);
        if (mode == int(RichTextView::ZoomMode::Percent))
            view.setZoomPercent(percent);
        else
            view.setZoomMode(RichTextView::ZoomMode(mode));
        QCOMPARE(int(view.zoomMode()), mode);
        QVERIFY2(qAbs(view.effectiveZoom() - expected) < 1e-9, qPrintable(QString::number(view.effectiveZoom())));
    }

    void automaticZoomFollowsSizeUntilPercentChosen()
    {
        RichTextView view;
        view.resize(600, 400);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        view.setZoomMode(RichTextView::ZoomMode::PageWidth);
        const qreal narrow = view.effectiveZoom();
        view.resize(1200, 400);
        QVERIFY(view.effectiveZoom() > narrow * 1.5);
        view.setZoomPercent(100);
        QCOMPARE(view.zoomMode(), RichTextView::ZoomMode::Percent);
        view.resize(600, 400);
        QCOMPARE(view.effectiveZoom(), 1.0);
    }

    void readOnlyWithSelectionAndCopy()
    {
        RichTextView view;
        view.document().load(RtfReader::readFile(fixture("protected.rtf")));
        view.resize(800, 600);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QString before = view.plainText();
        QTest::keyClicks(&view, QStringLiteral("typed"));
        QTest::keyClick(&view, Qt::Key_Delete);
        QTest::keyClick(&view, Qt::Key_Backspace);
        QCOMPARE(view.plainText(), before);

        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(view.selectedText().trimmed(), before.trimmed());
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text().trimmed(), before.trimmed());
    }

    void mouseSelectsText()
    {
        RichTextView view;
        view.document().load(RtfReader::read(QByteArrayLiteral("{\\rtf1\\margl1440\\margt1440 Alpha Beta\\par}")));
        view.setZoomPercent(100);
        view.resize(900, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, view.pagePoint(0, QPointF(1440 + 60, 1440 + 120)));
        QCOMPARE(view.selectedText(), QStringLiteral("Alpha"));
    }

    void printWithDialog()
    {
        auto scripted = std::make_unique<ScriptedPrompts>();
        scripted->queuePrint(false);
        ScriptedPrompts *asked = scripted.get();
        Prompts::install(std::move(scripted));
        RichTextView view;
        view.document().load(RtfReader::readFile(fixture("header.rtf")));
        QVERIFY(!view.printWithDialog()); // cancelled: nothing printed
        QCOMPARE(asked->asked().size(), 1);
        QCOMPARE(asked->asked().first().kind, ScriptedPrompts::Asked::Kind::Print);
        QCOMPARE(asked->asked().first().pageCount, 2); // the range the dialog offers
        // The dialog opens on all pages, one copy, collated.
        QCOMPARE(view.printer().printRange(), QPrinter::AllPages);
        QCOMPARE(view.printer().fromPage(), 1);
        QCOMPARE(view.printer().toPage(), 2);
        QCOMPARE(view.printer().copyCount(), 1);
        QVERIFY(view.printer().collateCopies());

        const QString pdf = m_dir.filePath(QStringLiteral("printed.pdf"));
        Prompts::install(std::make_unique<PaperPickingPrompts>(pdf));
        QVERIFY(view.printWithDialog());
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void printerSetupChangesPaperAndKeepsIt()
    {
        Prompts::install(std::make_unique<PaperPickingPrompts>(m_dir.filePath(QStringLiteral("setup.pdf"))));
        RichTextView view;
        view.document().load(RtfReader::readFile(fixture("table.rtf")));
        QVERIFY(!view.document().pageSetup().isLandscape());
        QVERIFY(view.printerSetup());
        const PageSetup &page = view.document().pageSetup();
        QVERIFY(page.isLandscape());
        QCOMPARE(page.paperWidth, 11906); // A5 landscape: 210 mm wide
        QCOMPARE(page.paperHeight, 8391); // 148 mm high
        QCOMPARE(page.marginLeft, 1077);  // margins stay the template's
        // The next fill reloads the template; the chosen paper stays.
        view.document().load(RtfReader::readFile(fixture("table.rtf")));
        QCOMPARE(view.document().pageSetup().paperHeight, 8391);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestRichTextView)
#include "tst_richtextview.moc"
