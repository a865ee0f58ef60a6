// The rest of the main window: the keyboard panel of the status bar, "Сохранить как PDF...",
// "Предварительный просмотр" and the help window.
#include "app/BankExport.h"
#include "app/HelpWindow.h"
#include "app/KeyIndicatorPanel.h"
#include "app/MAIN.h"
#include "app/Startup.h"
#include "details/DetailsFiles.h"
#include "document/OrderBox.h"
#include "platform/Clock.h"
#include "platform/PaneFont.h"
#include "platform/ScriptedPrompts.h"
#include "richtext/DocumentFonts.h"
#include "richtext/RichDocument.h"
#include "richtext/RichTextView.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestTools.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

Q_DECLARE_METATYPE(KeyLockStates)

namespace {
// A program without a store and without details files.
TForm1::Callbacks noStore()
{
    TForm1::Callbacks standIns;
    standIns.connectStore = [](bool) {};
    standIns.readRecipientFile = [](const QString &) { return false; };
    standIns.readPayerFile = [](const QString &) { return false; };
    return standIns;
}

QString pdfInfo(const QString &pdf)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (program.isEmpty())
        return QStringLiteral("<pdfinfo is not installed: install poppler-utils>");
    QProcess process;
    process.start(program, {pdf});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void keyIndicatorText_data();
    void keyIndicatorText();
    void keyPanelFollowsTheKeys();
    void orderNumberAndDate();
    void fileMenuOrder();
    void windowLayout();
    void savePdf_data();
    void savePdf();
    void pdfFolderExistsAndIsRemembered();
    void printPreview();
    void bankExport();
    void helpFromTheMenu();
    void helpContentsAndLinks();
    void helpMissing();

private:
    std::unique_ptr<VeldoraProgram> startProgram();

    std::unique_ptr<TestEnvironment> m_env;
    ScriptedPrompts *m_prompts = nullptr;
};

void TestMainWindow::initTestCase()
{
    TestEnvironment::enterTestMode();
    DocumentFonts::install(QStringLiteral(VELDORA_PROGRAM_DIR));
}

void TestMainWindow::init()
{
    m_env = std::make_unique<TestEnvironment>(TestEnvironment::TemporaryHome);
    auto prompts = std::make_unique<ScriptedPrompts>();
    m_prompts = prompts.get();
    Prompts::install(std::move(prompts));
}

void TestMainWindow::cleanup()
{
    Prompts::install(nullptr);
    m_env.reset();
}

std::unique_ptr<VeldoraProgram> TestMainWindow::startProgram()
{
    auto program = std::make_unique<VeldoraProgram>(noStore());
    program->programFolder = QStringLiteral(VELDORA_PROGRAM_DIR);
    program->start({});
    return program;
}

void TestMainWindow::keyIndicatorText_data()
{
    QTest::addColumn<KeyLockStates>("locks");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing known") << KeyLockStates{} << false << QStringLiteral("INS");
    QTest::newRow("all on, overwrite") << KeyLockStates{true, true, true, {}} << true
                                       << QStringLiteral("CAPS  NUM  SCRL  OVR");
    QTest::newRow("all off") << KeyLockStates{false, false, false, {}} << false << QStringLiteral("INS");
    QTest::newRow("num only") << KeyLockStates{false, true, false, {}} << false << QStringLiteral("NUM  INS");
    QTest::newRow("caps known, others not") << KeyLockStates{true, {}, {}, {}} << true << QStringLiteral("CAPS  OVR");
}

void TestMainWindow::keyIndicatorText()
{
    QFETCH(KeyLockStates, locks);
    QFETCH(bool, overwrite);
    QFETCH(QString, text);
    QCOMPARE(::keyIndicatorText(locks, overwrite), text);
}

// Fields 3 and 4 of the order: no number until one is typed; the date is the day of the fill
// until the user types another or clears it, and then stays so.
void TestMainWindow::orderNumberAndDate()
{
    struct MondayMorning final : Clock {
        QDateTime now() const override { return QDateTime(QDate(2027, 1, 4), QTime(9, 30)); }
    };
    Clock::install(std::make_unique<MondayMorning>());
    auto program = startProgram();
    TForm1 &form = *program->Form1;
    form.show();
    FillInput input = form.fillInput();
    QCOMPARE(input.orderNumber, QString());
    QCOMPARE(input.orderDate, QStringLiteral("04.01.2027"));
    QCOMPARE(form.orderBox->edDate->text(), QStringLiteral("04.01.2027"));

    QTest::keyClicks(form.orderBox->edNumber, QStringLiteral("0017x"));
    QCOMPARE(form.fillInput().orderNumber, QStringLiteral("17")); // no leading 0, digits only

    form.orderBox->edDate->setFocus();
    form.orderBox->edDate->selectAll();
    QTest::keyClick(form.orderBox->edDate, Qt::Key_Backspace);
    QCOMPARE(form.fillInput().orderDate, QString());
    QTest::keyClicks(form.orderBox->edDate, QStringLiteral("05.01.2027"));
    QCOMPARE(form.fillInput().orderDate, QStringLiteral("05.01.2027"));
    Clock::install(nullptr);
}

void TestMainWindow::keyPanelFollowsTheKeys()
{
    auto program = startProgram();
    TForm1 &form = *program->Form1;
    KeyIndicatorPanel *panel = form.keyPanel;
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), form.statusBar());

    KeyLockStates locks{true, false, {}, {}};
    panel->setReader([&] { return locks; });
    QCOMPARE(panel->text(), QStringLiteral("CAPS  INS"));

    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;

    // Num Lock pressed elsewhere: the next key the program sees shows it.
    locks.numLock = true;
    QTest::keyClick(target, Qt::Key_Shift);
    QCOMPARE(panel->text(), QStringLiteral("CAPS  NUM  INS"));

    // Insert toggles the mode, once per press however far the key travels.
    QTest::keyClick(target, Qt::Key_Insert);
    QCOMPARE(panel->text(), QStringLiteral("CAPS  NUM  OVR"));
    QTest::keyClick(target, Qt::Key_Insert);
    QCOMPARE(panel->text(), QStringLiteral("CAPS  NUM  INS"));

    // Where the system keeps the mode itself, its word counts; the timer picks changes up.
    locks.capsLock = false;
    locks.overwrite = true;
    QTRY_COMPARE_WITH_TIMEOUT(panel->text(), QStringLiteral("NUM  OVR"), 2000);
}

void TestMainWindow::fileMenuOrder()
{
    auto program = startProgram();
    const QList<QAction *> actions = program->Form1->fileMenu->actions();
    const qsizetype print = actions.indexOf(program->Form1->dxBarButton26);
    QVERIFY(print >= 0);
    QCOMPARE(actions.value(print + 1), program->Form1->previewAction);
    QCOMPARE(actions.value(print + 2), program->Form1->savePdfAction);
    QCOMPARE(actions.value(print + 3), program->Form1->bankExportAction);
    QCOMPARE(program->Form1->bankExportAction->text().remove(QLatin1Char('&')), QStringLiteral("Выгрузить в банк..."));
    QCOMPARE(program->Form1->savePdfAction->text().remove(QLatin1Char('&')), QStringLiteral("Сохранить как PDF..."));
    QCOMPARE(
        program->Form1->previewAction->text().remove(QLatin1Char('&')), QStringLiteral("Предварительный просмотр"));
    QCOMPARE(program->Form1->dxBarButton13->shortcut(), QKeySequence(Qt::Key_F1));
}

// The print button's caption, the window's face, its place when not maximised, and the left
// pane: 383 pixels at the start, narrower by the splitter down to what its boxes need, and wider.
void TestMainWindow::windowLayout()
{
    auto program = startProgram();
    TForm1 &form = *program->Form1;
    auto *print = qobject_cast<QToolButton *>(form.menuToolBar->widgetForAction(form.dxBarButton26));
    QVERIFY(print);
    QCOMPARE(print->text(), QStringLiteral("Печать..."));
    QCOMPARE(print->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);

    const bool hasFace = listsFamily(QFontDatabase::families(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form.font().family(), hasFace ? QStringLiteral("MS Sans Serif") : QGuiApplication::font().family());
    QCOMPARE(form.font().pointSize(), 8);

    const QRect room = form.screen()->availableGeometry();
    const QRect normal = form.isMaximized() ? form.normalGeometry() : form.geometry();
    QCOMPARE(normal.size(), QSize(818, 635));
    // In the middle of the desktop, as high as the boxes make it; on a desktop smaller than
    // the window, at its top left.
    const QSize shown = normal.size().expandedTo(form.minimumSizeHint());
    const QPoint middle = room.center() - QRect(QPoint(), shown).center();
    QCOMPARE(normal.topLeft(), QPoint(qMax(room.left(), middle.x()), qMax(room.top(), middle.y())));

    form.resize(1200, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QSplitter &splitter = *form.splitter;
    QCOMPARE(splitter.sizes().constFirst(), 383);
    QCOMPARE(form.pageControl->width(), 383);
    auto drag = [&splitter](int by) {
        QWidget *handle = splitter.handle(1);
        const QPoint from(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, from);
        QTest::mouseMove(handle, from + QPoint(by / 2, 0));
        QTest::mouseMove(handle, from + QPoint(by, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(by, 0));
        return splitter.sizes().constFirst();
    };
    const int needed = form.pageControl->minimumSizeHint().width();
    QVERIFY2(needed < 383, qPrintable(QString::number(needed)));
    QCOMPARE(drag(-200), needed);
    QVERIFY(drag(300) > 383);
}

void TestMainWindow::savePdf_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("answer"); // empty: cancelled; relative to the temporary folder
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("error");

    QTest::newRow("receipt") << 0 << QStringLiteral("квитанция.pdf") << QStringLiteral("квитанция.pdf") << false;
    QTest::newRow("no suffix given") << 1 << QStringLiteral("поручение") << QStringLiteral("поручение.pdf") << false;
    QTest::newRow("a date where the suffix would be")
        << 1 << QStringLiteral("поручение от 04.01.2027") << QStringLiteral("поручение от 04.01.2027.pdf") << false;
    QTest::newRow("cancelled") << 0 << QString() << QString() << false;
    QTest::newRow("folder missing") << 0 << QStringLiteral("нет/такой.pdf") << QString() << true;
}

void TestMainWindow::savePdf()
{
    VELDORA_REQUIRE_TOOL("pdfinfo");
    QFETCH(int, kind);
    QFETCH(QString, answer);
    QFETCH(QString, written);
    QFETCH(bool, error);

    auto program = startProgram();
    TForm1 &form = *program->Form1;
    {
        const QSignalBlocker blocker(form.dxBarCombo2);
        form.dxBarCombo2->setCurrentIndex(kind);
    }
    const QString dir = m_env->home();
    if (!answer.isEmpty())
        m_prompts->queueFile({true, dir + QLatin1Char('/') + answer, 0});
    form.savePdfAction->trigger();

    QCOMPARE(m_prompts->asked().size(), error ? 2 : 1);
    const ScriptedPrompts::Asked &asked = m_prompts->asked().first();
    QCOMPARE(asked.kind, ScriptedPrompts::Asked::Kind::SaveFile);
    QVERIFY(asked.file.filters.first().contains(QLatin1String("*.pdf")));
    QCOMPARE(asked.file.defaultSuffix, QStringLiteral("pdf"));
    // The order's date is today's unless the user gave another.
    const QString title = kind == 0
        ? QStringLiteral("Квитанция")
        : QStringLiteral("Платежное поручение от ") + Clock::instance().today().toString(QStringLiteral("dd.MM.yyyy"));
    QVERIFY2(asked.file.proposedName.endsWith(QLatin1Char('/') + title + QStringLiteral(".pdf")),
        qPrintable(asked.file.proposedName));
    if (error) {
        QVERIFY(m_prompts->messageTexts().first().contains(QStringLiteral("такой.pdf")));
        return;
    }
    if (written.isEmpty()) {
        QCOMPARE(QDir(dir).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
        return;
    }
    const QString pdf = dir + QLatin1Char('/') + written;
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QString info = pdfInfo(pdf);
    // The document information names what the document is.
    QVERIFY2(info.contains(
                 QRegularExpression(QStringLiteral("^Title:\\s+%1$").arg(title), QRegularExpression::MultilineOption)),
        qPrintable(info));
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("^Pages:\\s+%1$").arg(form.WPRichText1->document().pageCount()),
            QRegularExpression::MultilineOption)),
        qPrintable(info));
}

// The dialog opens in a folder that exists (a fresh home has no documents folder), and then in
// the folder of the PDF saved last, while that exists.
void TestMainWindow::pdfFolderExistsAndIsRemembered()
{
    auto program = startProgram();
    TForm1 &form = *program->Form1;
    const auto proposedFolder = [this] {
        return QFileInfo(m_prompts->asked().last().file.proposedName).absolutePath();
    };
    form.savePdfAction->trigger(); // cancelled
    const QString first = proposedFolder();
    QVERIFY2(QFileInfo(first).isDir(), qPrintable(first));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QCOMPARE(first, QFileInfo(documents).isDir() ? documents : QDir::homePath());

    const QString out = QDir(m_env->home()).filePath(QStringLiteral("Документы суда"));
    QVERIFY(QDir().mkpath(out));
    m_prompts->queueFile({true, out + QStringLiteral("/а.pdf"), 0});
    form.savePdfAction->trigger();
    QVERIFY(QFileInfo::exists(out + QStringLiteral("/а.pdf")));
    form.savePdfAction->trigger();
    QCOMPARE(proposedFolder(), out);

    QVERIFY(QDir(out).removeRecursively());
    form.savePdfAction->trigger();
    QCOMPARE(proposedFolder(), first);
}

// "Выгрузить в банк...": for the payment order only; the number asked first stays in the
// printed order; the details' problems are asked about as before printing.
void TestMainWindow::bankExport()
{
    QStringList problems;
    int asked = 0;
    bool answer = false;
    TForm1::Callbacks standIns = noStore();
    standIns.documentProblems = [&problems](const FillInput &) { return problems; };
    standIns.askOrderNumber = [&](OrderNumberAndDate &order) {
        ++asked;
        order = {QStringLiteral("12"), QStringLiteral("04.01.2027")};
        return answer;
    };
    auto program = std::make_unique<VeldoraProgram>(standIns);
    program->programFolder = QStringLiteral(VELDORA_PROGRAM_DIR);
    program->start({});
    TForm1 &form = *program->Form1;
    QVERIFY(!form.bankExportAction->isEnabled());
    form.dxBarCombo2->setCurrentIndex(PaymentOrderKind);
    QVERIFY(form.bankExportAction->isEnabled());

    const QString dir = m_env->home();
    auto write = [](const QString &path, const QString &text) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\xef\xbb\xbf" + text.toUtf8());
    };
    write(dir + QStringLiteral("/суд.gsp"),
        QStringLiteral("[data]\nname_court=Арбитражный суд Тульской области\ndest=Казначейство России (ФНС России)\n"
                       "numer=03100643000000018500\nks=40102810445370000059\nbik=017003983\ndestINN=7727406020\n"
                       "destKPP=770801001\nkbk=18210801000011000110\nOKATO=70701000\npurpose=Госпошлина\n"));
    write(dir + QStringLiteral("/плательщик.req"),
        QStringLiteral("[data]\nFIOplt=Иванов Иван Иванович\nnumer=40817810000000000002\nbik=044525225\n"
                       "INN=771234567890\nKPP=0\nbank_name=ПАО Сбербанк\n"));
    QVERIFY(program->detailsFiles->RDATEiniGSP(dir + QStringLiteral("/суд.gsp")));
    QVERIFY(program->detailsFiles->RDATEiniPLT(dir + QStringLiteral("/плательщик.req")));

    // Cancelled at the number: nothing else asked.
    form.bankExportAction->trigger();
    QCOMPARE(asked, 1);
    QVERIFY(m_prompts->asked().isEmpty());

    // Problems in the details, and the user stops at the question.
    answer = true;
    problems = {QStringLiteral("Счет плательщика: не сходится контрольный ключ")};
    m_prompts->queueButton(Prompts::No);
    form.bankExportAction->trigger();
    QCOMPARE(m_prompts->asked().size(), 1);
    QVERIFY(m_prompts->messageTexts().first().contains(problems.first()));
    QVERIFY(m_prompts->messageTexts().first().contains(QStringLiteral("Всё равно продолжить?")));
    // The number now stands in the printed order too.
    QVERIFY(form.WPRichText1->document().plainText().contains(QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ №\t12\t")));

    // Going on writes the file proposed from the order's number and date.
    m_prompts->clear();
    m_prompts->queueButton(Prompts::Yes);
    m_prompts->queueFile({true, dir + QStringLiteral("/выгрузка"), 0});
    form.bankExportAction->trigger();
    QCOMPARE(m_prompts->asked().size(), 2);
    QVERIFY2(m_prompts->asked().at(1).file.proposedName.endsWith(
                 QStringLiteral("/Платежное поручение № 12 от 04.01.2027.txt")),
        qPrintable(m_prompts->asked().at(1).file.proposedName));
    QFile file(dir + QStringLiteral("/выгрузка.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("1CClientBankExchange\r\n"));
    QVERIFY(bytes.contains("\r\n\xcd\xee\xec\xe5\xf0=12\r\n")); // "Номер=12" in Windows-1251
    file.close();

    // The suffix the program added names a file that exists: asked before it is replaced.
    m_prompts->clear();
    problems.clear();
    m_prompts->queueFile({true, dir + QStringLiteral("/выгрузка"), 0});
    m_prompts->queueButton(Prompts::No);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    form.bankExportAction->trigger();
    QVERIFY(m_prompts->messageTexts().last().contains(QStringLiteral("уже существует")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old"));
}

void TestMainWindow::printPreview()
{
    auto program = startProgram();
    TForm1 &form = *program->Form1;
    form.show();
    form.previewAction->trigger();
    auto *dialog = form.findChild<QPrintPreviewDialog *>();
    QVERIFY(dialog);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Предварительный просмотр"));
    auto *preview = dialog->findChild<QPrintPreviewWidget *>();
    QVERIFY(preview);
    QTRY_COMPARE(preview->pageCount(), form.WPRichText1->document().pageCount());
    // The print dialog's choices of the view's printer are not the preview's.
    QCOMPARE(form.WPRichText1->printer().copyCount(), 1);
    QPointer<QPrintPreviewDialog> guard(dialog);
    dialog->close();
    QTRY_VERIFY(guard.isNull());
}

void TestMainWindow::helpFromTheMenu()
{
    auto program = startProgram();
    QVERIFY(!program->helpWindow);
    program->Form1->dxBarButton13->trigger();
    QVERIFY(program->helpWindow);
    QVERIFY(program->helpWindow->isVisible());
    QCOMPARE(program->helpWindow->currentPage(), QStringLiteral("guide.md"));
    // Asked again: the same window.
    HelpWindow *first = program->helpWindow.get();
    program->Form1->dxBarButton13->trigger();
    QCOMPARE(program->helpWindow.get(), first);
}

void TestMainWindow::helpContentsAndLinks()
{
    HelpWindow help(QStringLiteral(VELDORA_PROGRAM_DIR));
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QCOMPARE(help.currentPage(), QStringLiteral("guide.md"));

    // The contents name every topic of the guide.
    QStringList topics;
    for (QTreeWidgetItemIterator it(help.contents()); *it; ++it)
        topics << (*it)->text(0);
    for (const char *topic :
        {"Что делает программа", "Расчёт госпошлины", "Выбор суда и плательщика", "База ставок госпошлины",
            "Печать и PDF", "Файлы реквизитов", "Командная строка", "Как написать модуль расчёта"}) {
        QVERIFY2(topics.contains(QString::fromUtf8(topic)), topic);
    }

    // Choosing a topic brings its heading to the top of the text.
    QTreeWidgetItem *topic =
        help.contents()
            ->findItems(QStringLiteral("Выбор суда и плательщика"), Qt::MatchExactly | Qt::MatchRecursive)
            .value(0);
    QVERIFY(topic);
    help.contents()->setCurrentItem(topic);
    Q_EMIT help.contents()->itemActivated(topic, 0);
    QVERIFY(help.text()->verticalScrollBar()->value() > 0);
    const QTextBlock top = help.text()->cursorForPosition(QPoint(20, 20)).block();
    QCOMPARE(top.text(), QStringLiteral("Выбор суда и плательщика"));

    // The plug-in section links to the README, which opens in the same window at its section.
    Q_EMIT help.text()->anchorClicked(QUrl(QStringLiteral("README.md#writing-a-calculator-plug-in")));
    QCOMPARE(help.currentPage(), QStringLiteral("README.md"));
    const QTextBlock readmeTop = help.text()->cursorForPosition(QPoint(20, 20)).block();
    QCOMPARE(readmeTop.text(), QStringLiteral("Writing a calculator plug-in"));
    help.goBack();
    QCOMPARE(help.currentPage(), QStringLiteral("guide.md"));

    QCOMPARE(HelpWindow::headingAnchor(QStringLiteral("Writing a calculator plug-in")),
        QStringLiteral("writing-a-calculator-plug-in"));
    QCOMPARE(HelpWindow::headingAnchor(QStringLiteral("Печать и PDF")), QStringLiteral("печать-и-pdf"));
}

void TestMainWindow::helpMissing()
{
    HelpWindow help(m_env->home());
    QVERIFY(help.currentPage().isEmpty());
    QVERIFY(help.text()->toPlainText().contains(QStringLiteral("Справка не найдена")));
    QCOMPARE(help.contents()->topLevelItemCount(), 0);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
