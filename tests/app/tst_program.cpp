#include "app/MAIN.h"
#include "app/Startup.h"
#include "calc/CalcMoneyEdit.h"
#include "calc/CalcRadioGroup.h"
#include "calc/uCalcGSP.h"
#include "calc/uGSPEnginee.h"
#include "catalogue/RecordGrid.h"
#include "catalogue/RecordGridModel.h"
#include "catalogue/uGSP_BD_frm.h"
#include "data/DMUNIT.h"
#include "details/DetailsGrid.h"
#include "details/DetailsSession.h"
#include "details/Recipient.h"
#include "document/AmountBox.h"
#include "document/CalcEdit.h"
#include "document/CurrencyEdit.h"
#include "platform/Money.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "richtext/RichTextView.h"
#include "tests/support/TestEnvironment.h"

#include "tests/support/ModalSteps.h"
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

// The whole program over the program folder of the build: the seed store copied on first
// start, the first recipient in the document, the amount box, the document kind, the
// calculation window and a details file opened from the menu.
class TestProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void firstStartFillsTheDocument();
    void omitFlagsAndKindRefill();
    void amountSources();
    void typedAmountReachesTheDocument();
    void calculatedDutyGoesIntoTheDocument();
    void calculationSheet();
    void chosenRateGoesIntoTheDocument();
    void openedPayerFileFillsAndJoinsRecentFiles();
    void zoomList_data();
    void zoomList();
    void printingAsksAboutTheDetails();
    void detailsWindowFromTheEllipsis();
    void windowsMadeWhenFirstOpened();
    void keyboardAndAccessibleNames();
    void startWithoutStoreFillsOnce_data();
    void startWithoutStoreFillsOnce();

private:
    QString text() const { return m_program->Form1->WPRichText1->plainText(); }

    std::unique_ptr<TestEnvironment> m_environment;
    ScriptedPrompts *m_prompts = nullptr;
    std::unique_ptr<VeldoraProgram> m_program;
};

void TestProgram::init()
{
    m_environment = std::make_unique<TestEnvironment>(TestEnvironment::TemporaryHome);
    auto prompts = std::make_unique<ScriptedPrompts>();
    m_prompts = prompts.get();
    Prompts::install(std::move(prompts));

    m_program = std::make_unique<VeldoraProgram>();
    m_program->programFolder = QStringLiteral(VELDORA_PROGRAM_DIR);
    m_program->start({});
}

void TestProgram::cleanup()
{
    m_program.reset();
    Prompts::install(nullptr);
    m_environment.reset();
}

void TestProgram::firstStartFillsTheDocument()
{
    const QString folder = m_program->Form1->dataFolder();
    QVERIFY(QFileInfo(folder + QStringLiteral("gsp_ru.mdb")).isFile());
    QVERIFY(m_prompts->asked().isEmpty());
    // The first recipient of the directory, in the recipient field and in the document.
    const QString court = m_program->session->recipient.name_court.toText();
    QVERIFY(!court.isEmpty());
    QCOMPARE(m_program->Form1->cxButtonEdit2->text(), court);
    QVERIFY2(text().contains(court), qPrintable(text()));
    QVERIFY(text().contains(QStringLiteral("1000 ( одна тысяча ) рублей")));
    QVERIFY(text().contains(QLocale().toCurrencyString(1000.0)));
    QVERIFY(!text().contains(QLatin1String("#SUM#")));
    QVERIFY(!text().contains(QLatin1String("#1#")));
}

void TestProgram::omitFlagsAndKindRefill()
{
    TForm1 &form = *m_program->Form1;
    const QString court = m_program->session->recipient.name_court.toText();
    form.CheckBox2->click();
    QVERIFY(!text().contains(court));
    form.CheckBox2->click();
    QVERIFY(text().contains(court));

    const QString receipt = text();
    const QString inn = m_program->session->recipient.destINN.toText();
    QVERIFY(!inn.isEmpty());
    form.dxBarCombo2->setCurrentIndex(1); // "Платежка"
    QVERIFY(text() != receipt);
    QVERIFY(text().contains(inn));
    QVERIFY(text().contains(QStringLiteral("Одна тысяча рублей 00 копеек")));
    form.dxBarCombo2->setCurrentIndex(0);
    QCOMPARE(text(), receipt);
}

void TestProgram::amountSources()
{
    AmountBox &box = *m_program->Form1->amountBox;
    box.cxRadioButton11->click(); // "Не указывать сумму"
    QVERIFY(!text().contains(QStringLiteral("одна тысяча")));
    QVERIFY(!text().contains(QLocale().toCurrencyString(1000.0)));

    box.cxCalcEdit1->setValue(12345000);
    box.cxRadioButton12->click(); // "Вручную введенная"
    QVERIFY(text().contains(QStringLiteral("1\u00A0234,50р.")));
    QVERIFY(text().contains(QStringLiteral("1234 ( одна тысяча двести тридцать четыре ) рубля 50 коп.")));

    box.cxRadioButton13->click(); // back to the calculated duty, no new calculation
    QVERIFY(text().contains(QStringLiteral("1000 ( одна тысяча ) рублей")));

    box.cxCurrencyEdit9->setValueText(QStringLiteral("300,5"));
    box.cxRadioButton14->click();
    QVERIFY(text().contains(QStringLiteral("300 ( триста ) рублей 50 коп.")));
}

// What the amount box shows is what the document carries: committed with Enter, or taken just
// before the PDF is written.
void TestProgram::typedAmountReachesTheDocument()
{
    TForm1 &form = *m_program->Form1;
    AmountBox &box = *form.amountBox;
    box.cxRadioButton12->click();
    QVERIFY(text().contains(QStringLiteral("0,00р.")));
    box.cxCalcEdit1->selectAll();
    QTest::keyClicks(box.cxCalcEdit1, QStringLiteral("2 500"));
    QTest::keyClick(box.cxCalcEdit1, Qt::Key_Return);
    QVERIFY2(text().contains(QStringLiteral("2\u00A0500,00р.")), qPrintable(text()));
    QVERIFY(text().contains(QStringLiteral("2500 ( две тысячи пятьсот ) рублей")));

    // Typed and not committed: the PDF still carries it.
    box.cxCalcEdit1->selectAll();
    QTest::keyClicks(box.cxCalcEdit1, QStringLiteral("3000,5"));
    const QString pdf = m_environment->filePath(QStringLiteral("receipt.pdf"));
    m_prompts->queueFile({true, pdf, 0});
    form.savePdfAction->trigger();
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY2(text().contains(QStringLiteral("3\u00A0000,50р.")), qPrintable(text()));
    QVERIFY(text().contains(QStringLiteral("3000 ( три тысячи ) рублей 50 коп.")));
}

void TestProgram::calculatedDutyGoesIntoTheDocument()
{
    TCalcGSPfrm &calc = m_program->calcWindow();
    QVERIFY2(calc.manager().ModuleList().size() >= 2, "the Russian plug-ins are built beside the program");
    AmountBox &box = *m_program->Form1->amountBox;
    box.cxRadioButton11->click();
    // Cancel changes nothing.
    onModal(&calc, [&calc] { calc.cxButton1->click(); });
    m_program->Form1->amountBox->cxButton2->click();
    QCOMPARE(m_program->Form1->amountBox->cxCurrencyEdit8->value(), 1000 * CurrencyScale);
    QVERIFY(box.cxRadioButton11->isChecked());

    onModal(&calc, [&calc] {
        calc.gosp_summ->setValue(1500000 * CurrencyScale);
        Q_EMIT calc.gosp_summ->textEdited(calc.gosp_summ->text());
        QVERIFY(calc.resultValue() > 0);
        calc.cxButton2->click();
    });
    m_program->Form1->amountBox->cxButton2->click();
    const Currency duty = m_program->Form1->amountBox->cxCurrencyEdit8->value();
    QVERIFY(duty > 1000 * CurrencyScale);
    QCOMPARE(duty, calc.resultValue());
    // The duty taken is the amount paid: its source is chosen with it.
    QVERIFY(box.cxRadioButton13->isChecked());
    QVERIFY2(text().contains(Money::currencyText(duty)), qPrintable(text()));
}

// "Расчет госпошлины": the calculation handed over with its duty shows on the sheet with its
// articles; a typed or chosen amount says where it came from and cites nothing.
void TestProgram::calculationSheet()
{
    TForm1 &form = *m_program->Form1;
    TCalcGSPfrm &calc = m_program->calcWindow();
    AmountBox &box = *form.amountBox;
    onModal(&calc, [&calc] {
        // The version in force today, an arbitration court, a claim of 1 500 000.
        calc.issou_chk->setItemIndex(1);
        calc.gosp_summ->setValue(1500000 * CurrencyScale);
        Q_EMIT calc.gosp_summ->textEdited(calc.gosp_summ->text());
        calc.cxButton2->click();
    });
    box.cxButton2->click();
    form.edCaseNumber->setText(QStringLiteral("А68-123/2027"));
    Q_EMIT form.edCaseNumber->editingFinished();
    form.dxBarCombo2->setCurrentIndex(CalculationSheetKind);
    QCOMPARE(form.dxBarCombo2->currentText(), QStringLiteral("Расчет госпошлины"));

    const QString sheet = text();
    for (const QString &expected : {QStringLiteral("РАСЧЕТ ГОСУДАРСТВЕННОЙ ПОШЛИНЫ"),
             QStringLiteral("пп. 1 п. 1 ст. 333.21 НК РФ"), QStringLiteral("70 000,00 руб."),
             QStringLiteral("(Семьдесят тысяч рублей 00 копеек)"), QStringLiteral("Дело (обращение):\tА68-123/2027"),
             QStringLiteral("Цена иска:\t1\u00a0500\u00a0000,00"), QStringLiteral("Правила расчета:\tРоссия, 2024"),
             QStringLiteral("Сумма рассчитана программой по приведенному расчету."),
             Money::currencyText(70000 * CurrencyScale)})
        QVERIFY2(sheet.contains(expected), qPrintable(expected + QStringLiteral("\n") + sheet));
    // Each line of the explanation keeps its own line.
    QVERIFY2(sheet.contains(QStringLiteral("НК РФ.\nЦена иска")), qPrintable(sheet));
    QVERIFY(form.WPRichText1->document().pageCount() >= 1);

    // A typed amount: no calculation, no citation, and the sheet says so.
    box.cxRadioButton12->click();
    box.cxCalcEdit1->setValue(5000 * CurrencyScale);
    Q_EMIT box.typedAmountCommitted();
    QVERIFY(!text().contains(QStringLiteral("333.21")));
    QVERIFY2(
        text().contains(QStringLiteral("Сумма введена вручную; расчет программой не выполнялся.")), qPrintable(text()));
    QVERIFY(text().contains(QStringLiteral("(Пять тысяч рублей 00 копеек)")));
    // Back to the calculated one: the calculation is still behind it.
    box.cxRadioButton13->click();
    QVERIFY(text().contains(QStringLiteral("пп. 1 п. 1 ст. 333.21 НК РФ")));
    // The same duty typed into the box by hand is no longer the calculation's.
    box.cxCurrencyEdit8->setValue(1000 * CurrencyScale);
    box.cxRadioButton13->click();
    QVERIFY(!text().contains(QStringLiteral("333.21")));
    QVERIFY(text().contains(QStringLiteral("расчет программой не выполнялся")));
}

// The catalogue window from the amount box: the rate found and chosen is the box's amount and
// the document's; "Закрыть" later hands nothing back.
void TestProgram::chosenRateGoesIntoTheDocument()
{
    TGSP_BD_frm &catalogue = m_program->catalogueWindow();
    AmountBox &box = *m_program->Form1->amountBox;
    // The store filled the type list; the catalogue lists every rate.
    QVERIFY(catalogue.cxComboBox2->findText(QStringLiteral("Нотариальные")) >= 0);
    onModal(&catalogue, [&catalogue] {
        // The grid shows the first page of them.
        QCOMPARE(catalogue.cxGrid1DBTableView1->recordModel()->dataSet()->recordCount(), 163);
        catalogue.cxComboBox3->setCurrentText(QStringLiteral("Суд общей юрисдикции"));
        catalogue.cxcombobox1->lineEdit()->selectAll();
        for (const QChar c : QStringLiteral("ДУБЛИКАТА"))
            catalogue.cxcombobox1->lineEdit()->insert(QString(c));
        QCOMPARE(catalogue.cxGrid1DBTableView1->model()->rowCount(), 1);
        catalogue.dxBarButton2->trigger();
    });
    box.cxButton3->click();
    QCOMPARE(box.cxCurrencyEdit9->value(), 1500 * CurrencyScale);
    // The rate chosen is the amount paid, whichever source was chosen before.
    QVERIFY(box.cxRadioButton14->isChecked());
    QVERIFY2(text().contains(QStringLiteral("1500 ( одна тысяча пятьсот ) рублей")), qPrintable(text()));

    onModal(&catalogue, [&catalogue] { catalogue.dxBarButton1->trigger(); });
    box.cxButton3->click();
    QCOMPARE(box.cxCurrencyEdit9->value(), 1500 * CurrencyScale);
    QVERIFY(m_prompts->asked().isEmpty());
}

void TestProgram::openedPayerFileFillsAndJoinsRecentFiles()
{
    const QString path = m_environment->filePath(QStringLiteral("payer.req"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[data]\r\nFIOplt=\xC8\xE2\xE0\xED\xEE\xE2 \xC8. \xC8.\r\nINN=771234567890\r\n");
    file.close();

    // The filter of payer files, chosen when the dialog closed, picks the reader.
    const int payerFilter = 1;
    m_prompts->queueFile({true, path, payerFilter});
    m_program->Form1->dxBarButton1->trigger();
    QCOMPARE(m_program->Form1->cxButtonEdit1->text(), QStringLiteral("Иванов И. И."));
    QVERIFY(text().contains(QStringLiteral("771234567890")));
    QCOMPARE(m_program->Form1->windowTitle(), QStringLiteral("Велдора - payer.req"));
    QCOMPARE(m_program->Form1->recentFiles().entries(), QStringList{path});
}

void TestProgram::zoomList_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("percent");
    QTest::newRow("По ширине") << 0 << int(RichTextView::ZoomMode::PageWidth) << -1;
    QTest::newRow("Целиком") << 1 << int(RichTextView::ZoomMode::WholePage) << -1;
    QTest::newRow("25%") << 2 << int(RichTextView::ZoomMode::Percent) << 25;
    QTest::newRow("500%") << 9 << int(RichTextView::ZoomMode::Percent) << 500;
}

void TestProgram::zoomList()
{
    QFETCH(int, index);
    QFETCH(int, mode);
    QFETCH(int, percent);
    TForm1 &form = *m_program->Form1;
    form.dxBarCombo1->setCurrentIndex(index);
    QCOMPARE(int(form.WPRichText1->zoomMode()), mode);
    if (percent > 0)
        QCOMPARE(form.WPRichText1->zoomPercent(), percent);
    // After an automatic zoom, a percentage switches it off again.
    form.dxBarCombo1->setCurrentIndex(5);
    QCOMPARE(form.WPRichText1->zoomMode(), RichTextView::ZoomMode::Percent);
    QCOMPARE(form.WPRichText1->zoomPercent(), 100);
}

// A first start's receipt carries a real court's ОКТМО. A treasury value replaced since (the
// КПП before 05.12.2025) is named before printing, and the user chooses.
void TestProgram::printingAsksAboutTheDetails()
{
    TForm1 &form = *m_program->Form1;
    QVERIFY(text().contains(QStringLiteral("70701000")));
    m_program->session->recipient.destKPP = DetailsValue::text(QStringLiteral("770801001"));
    m_prompts->queueButton(Prompts::No);
    form.dxBarButton26->trigger();
    QCOMPARE(m_prompts->asked().size(), 1);
    const ScriptedPrompts::Asked question = m_prompts->asked().first();
    QCOMPARE(question.kind, ScriptedPrompts::Asked::Kind::Message);
    QVERIFY2(question.message.text.contains(QStringLiteral("– КПП получателя: «770801001» сменилось 05.12.2025")),
        qPrintable(question.message.text));
    QCOMPARE(question.message.buttons, Prompts::Buttons(Prompts::Yes | Prompts::No));

    m_prompts->clear();
    m_prompts->queueButton(Prompts::Yes);
    m_prompts->queuePrint(false);
    form.dxBarButton26->trigger();
    QCOMPARE(m_prompts->asked().size(), 2);
    QCOMPARE(m_prompts->asked().at(1).kind, ScriptedPrompts::Asked::Kind::Print);

    // Sound details and an omitted payer: straight to the print dialog.
    m_program->session->recipient.destKPP = DetailsValue::text(QStringLiteral("770701001"));
    form.CheckBox1->click();
    m_prompts->clear();
    m_prompts->queuePrint(false);
    form.dxBarButton26->trigger();
    QCOMPARE(m_prompts->asked().size(), 1);
    QCOMPARE(m_prompts->asked().first().kind, ScriptedPrompts::Asked::Kind::Print);
}

// A start lays out the main window only; the others are made when first opened, once.
void TestProgram::windowsMadeWhenFirstOpened()
{
    QVERIFY(!m_program->frmRecipient);
    QVERIFY(!m_program->CalcGSPfrm);
    QVERIFY(!m_program->AboutBox);
    QVERIFY(!m_program->Form1->findChild<TGSP_BD_frm *>());
    TGSP_BD_frm &catalogue = m_program->catalogueWindow();
    QCOMPARE(&m_program->catalogueWindow(), &catalogue);
    QCOMPARE(catalogue.parentWidget(), m_program->Form1.get());
    TfrmRecipient *details = &m_program->detailsWindow();
    QCOMPARE(details, m_program->frmRecipient.get());
    TCalcGSPfrm *calc = &m_program->calcWindow();
    QCOMPARE(calc, m_program->CalcGSPfrm.get());
}

// The menus have mnemonics, Tab enters the amount box on its chosen source, the "..." buttons
// have names a screen reader can say, and the document's text reaches the accessibility bus.
void TestProgram::keyboardAndAccessibleNames()
{
    TForm1 &form = *m_program->Form1;
    for (QMenu *menu : {form.fileMenu, form.helpMenu}) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                QVERIFY2(action->text().contains(QLatin1Char('&')), qPrintable(action->text()));
        }
    }
    QCOMPARE(form.dxBarButton26->toolTip(), QStringLiteral("Печать..."));

    AmountBox &box = *form.amountBox;
    for (QWidget *button : {static_cast<QWidget *>(box.cxButton2), static_cast<QWidget *>(box.cxButton3)})
        QVERIFY(!button->accessibleName().isEmpty() && button->accessibleName() != QStringLiteral("..."));
    for (QLineEdit *edit : {form.cxButtonEdit1, form.cxButtonEdit2}) {
        auto *ellipsis = edit->findChild<QAction *>(edit->objectName() + QStringLiteral("Button"));
        QVERIFY(ellipsis);
        bool named = false;
        for (QObject *shown : ellipsis->associatedObjects()) {
            if (auto *button = qobject_cast<QToolButton *>(shown))
                named = button->accessibleName().startsWith(QStringLiteral("Изменить реквизиты"));
        }
        QVERIFY2(named, qPrintable(edit->objectName()));
    }

    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    box.cxRadioButton14->click();
    form.CheckBox2->setFocus();
    QTest::keyClick(form.CheckBox2, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box.cxRadioButton14);
    QTest::keyClick(box.cxRadioButton14, Qt::Key_Up);
    QVERIFY(box.cxRadioButton13->isChecked() && box.cxRadioButton13->hasFocus());
    QVERIFY2(text().contains(QStringLiteral("1000 ( одна тысяча ) рублей")), qPrintable(text()));
    QTest::keyClick(box.cxRadioButton13, Qt::Key_Tab);
    QVERIFY(!QApplication::focusWidget() || !qobject_cast<QRadioButton *>(QApplication::focusWidget()));
    // From the calculated amount on, each box's button comes right after the box.
    box.cxCurrencyEdit8->setFocus();
    for (QWidget *next : {static_cast<QWidget *>(box.cxButton2), static_cast<QWidget *>(box.cxCurrencyEdit9),
             static_cast<QWidget *>(box.cxButton3)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }

    QAccessibleInterface *document = QAccessible::queryAccessibleInterface(form.WPRichText1);
    QVERIFY(document && document->textInterface());
    QCOMPARE(document->text(QAccessible::Name), QStringLiteral("Платежный документ"));
    QCOMPARE(document->textInterface()->text(0, document->textInterface()->characterCount()), text());
    QVERIFY(document->state().readOnly);
}

// "-g": no store, yet the document is filled once (empty details, the starting amount), so that
// no placeholder reaches the screen or the paper; without a readable template the built-in
// receipt is filled the same way.
void TestProgram::startWithoutStoreFillsOnce_data()
{
    QTest::addColumn<bool>("templates");
    QTest::newRow("templates beside the program") << true;
    QTest::newRow("no template") << false;
}

void TestProgram::startWithoutStoreFillsOnce()
{
    QFETCH(bool, templates);
    m_program.reset();
    m_prompts->clear();
    const QTemporaryDir bare;
    m_program = std::make_unique<VeldoraProgram>();
    m_program->programFolder = templates ? QStringLiteral(VELDORA_PROGRAM_DIR) : bare.path();
    m_program->start({QStringLiteral("-g")});

    const QStringList messages = m_prompts->messageTexts();
    QCOMPARE(messages.value(0), QStringLiteral("-g"));
    QCOMPARE(messages.size(), templates ? 1 : 2);
    if (!templates)
        QVERIFY2(messages.last().contains(QStringLiteral("шаблон")), qPrintable(messages.last()));
    const QString shown = text();
    QVERIFY(!shown.isEmpty());
    const QRegularExpression placeholder(QStringLiteral("#[0-9A-Z]+#"));
    QVERIFY2(!shown.contains(placeholder), qPrintable(placeholder.match(shown).captured()));
    QVERIFY2(shown.contains(QStringLiteral("одна тысяча")), qPrintable(shown));
    // The empty details' date is no date, not day 0 of the calendar.
    QVERIFY(!shown.contains(QStringLiteral("1899")));
    m_program.reset(); // before the folder it reads goes
}

QTEST_MAIN(TestProgram)
#include "tst_program.moc"

void TestProgram::detailsWindowFromTheEllipsis()
{
    TForm1 &form = *m_program->Form1;
    TfrmRecipient &window = m_program->detailsWindow();
    QVERIFY(form.cxButtonEdit1->isReadOnly());
    QVERIFY(form.cxButtonEdit2->isReadOnly());
    QVERIFY(form.cxButtonEdit1->statusTip().contains(TForm1::detailsKeyHint()));

    // The payer's box by keyboard: the payer's page and list; a payer read from a file survives.
    const QString path = m_environment->filePath(QStringLiteral("payer.req"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[data]\r\nFIOplt=\xC8\xE2\xE0\xED\xEE\xE2 \xC8. \xC8.\r\n");
    file.close();
    m_prompts->queueFile({true, path, 1});
    form.dxBarButton1->trigger();
    const PayerDetails payer = m_program->session->payer;
    QString title;
    QString page;
    onModal(&window, [&] {
        title = window.windowTitle();
        page = window.PageControl1->currentWidget()->objectName();
        window.dxBarButton4->trigger();
    });
    form.cxButtonEdit1->setFocus();
    QTest::keyClick(form.cxButtonEdit1, Qt::Key_F4);
    QCOMPARE(title, QStringLiteral("Плательщик"));
    QCOMPARE(page, QStringLiteral("VG3"));
    QCOMPARE(m_program->session->DetailsMode, DetailsSession::PayerMode);
    QCOMPARE(m_program->session->payer, payer);
    QCOMPARE(form.cxButtonEdit1->text(), QStringLiteral("Иванов И. И."));

    // The hidden bars' recipient commands do nothing to a list of payers.
    DataSet &list = *m_program->DM->ADODataSet4;
    QCOMPARE(list.commandText(), TDM::payersCommand());
    const int payers = list.recordCount();
    form.dxBarButton33->trigger();
    form.dxBarButton32->trigger();
    QCOMPARE(list.recordCount(), payers);

    // The recipient's box by its ellipsis: a row picked there is in the document on closing.
    auto *ellipsis = form.cxButtonEdit2->findChild<QAction *>(QStringLiteral("cxButtonEdit2Button"));
    QVERIFY(ellipsis);
    QString picked;
    onModal(&window, [&] {
        page = window.PageControl1->currentWidget()->objectName();
        QTableView &view = *window.cxGrid1;
        view.selectionModel()->setCurrentIndex(
            view.model()->index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        picked = view.model()->index(1, 0).data().toString();
        window.close();
    });
    ellipsis->trigger();
    QCOMPARE(page, QStringLiteral("VG2"));
    QVERIFY(!picked.isEmpty());
    QCOMPARE(m_program->session->recipient.name_court.toText(), picked);
    QCOMPARE(form.cxButtonEdit2->text(), picked);
    QVERIFY2(text().contains(picked), qPrintable(text()));

    // The bars' menu of the main window offers neither hidden bar.
    std::unique_ptr<QMenu> menu(form.createPopupMenu());
    for (QAction *action : menu->actions())
        QVERIFY2(!action->isVisible() || !action->text().startsWith(QStringLiteral("Настройка")),
            qPrintable(action->text()));
}
