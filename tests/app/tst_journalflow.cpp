// The journal from the main window: each way a document leaves the program adds one entry
// with the document's values, the journal window finds them by the case, and «Повторить»
// shows the same document again.
#include "app/BankExport.h"
#include "app/MAIN.h"
#include "app/Startup.h"
#include "data/DMUNIT.h"
#include "details/DetailsCheck.h"
#include "details/DetailsSession.h"
#include "document/AmountBox.h"
#include "document/CalcEdit.h"
#include "journal/Journal.h"
#include "journal/JournalWindow.h"
#include "platform/ScriptedPrompts.h"
#include "richtext/RichTextView.h"
#include "tests/support/TestEnvironment.h"

#include "tests/support/ModelTester.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

class TestJournalFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_environment = std::make_unique<TestEnvironment>(TestEnvironment::TemporaryHome);
        auto prompts = std::make_unique<ScriptedPrompts>();
        m_prompts = prompts.get();
        Prompts::install(std::move(prompts));
        // The bank's export asks for this number and date.
        TForm1::Callbacks standIns;
        standIns.askOrderNumber = [](OrderNumberAndDate &order) {
            order.number = u"12"_s;
            order.date = u"04.01.2027"_s;
            return true;
        };
        m_program = std::make_unique<VeldoraProgram>(standIns);
        m_program->programFolder = QStringLiteral(VELDORA_PROGRAM_DIR);
        m_program->start({});
        // A payer a bank takes an order from.
        PayerDetails &payer = m_program->session->payer;
        payer.FIOplt = DetailsValue::text(u"ООО «Ромашка»"_s);
        payer.INN = DetailsValue::text(u"7107000000"_s);
        payer.KPP = DetailsValue::text(u"710701001"_s);
        payer.numer = DetailsValue::text(u"40702810000000000001"_s);
        payer.bik = DetailsValue::text(u"047003608"_s);
        payer.bank_name = DetailsValue::text(u"ТУЛЬСКОЕ ОТДЕЛЕНИЕ N 8604 ПАО СБЕРБАНК"_s);
        // Field 12 of the order: «Повторить» must print it again too.
        payer.ks = DetailsValue::text(u"30101810300000000608"_s);
        m_program->Form1->ReplaceAll();
    }

    void cleanup()
    {
        m_program.reset();
        Prompts::install(nullptr);
        m_environment.reset();
    }

    void everyWayOutIsWrittenDown()
    {
        TForm1 &form = *m_program->Form1;
        form.edCaseNumber->setText(u"А40-12345/2026"_s);
        form.amountBox->cxCalcEdit1->setValue(Currency(70000) * CurrencyScale);
        form.amountBox->cxRadioButton12->click();

        // Printed, on a printer that writes a file here.
        form.WPRichText1->printer().setOutputFormat(QPrinter::PdfFormat);
        form.WPRichText1->printer().setOutputFileName(m_environment->filePath(u"printed.pdf"_s));
        answerDetailsQuestion();
        m_prompts->queuePrint(true);
        form.dxBarButton26->trigger();

        // The order as PDF.
        form.dxBarCombo2->setCurrentIndex(PaymentOrderKind);
        const QString orderText = form.WPRichText1->plainText();
        const QString pdf = m_environment->filePath(u"order.pdf"_s);
        m_prompts->queueFile({true, pdf, 0});
        form.savePdfAction->trigger();
        QVERIFY(QFileInfo(pdf).size() > 0);

        // And to the bank, with a number.
        const QString bank = m_environment->filePath(u"order.txt"_s);
        answerDetailsQuestion();
        m_prompts->queueFile({true, bank, 0});
        form.bankExportAction->trigger();
        QVERIFY(QFileInfo(bank).size() > 0);

        Journal &journal = *m_program->journal;
        const QList<JournalEntry> entries = journal.list();
        QCOMPARE(entries.size(), 3);
        const JournalEntry &banked = entries.at(0), &saved = entries.at(1), &printed = entries.at(2);
        QCOMPARE(printed.way, JournalEntry::Way::Print);
        QCOMPARE(printed.kind, int(ReceiptKind));
        QVERIFY(printed.file.isEmpty());
        QCOMPARE(saved.way, JournalEntry::Way::Pdf);
        QCOMPARE(saved.kind, int(PaymentOrderKind));
        QCOMPARE(saved.file, pdf);
        QCOMPARE(banked.way, JournalEntry::Way::Bank);
        QCOMPARE(banked.file, bank);
        QCOMPARE(banked.orderNumber, u"12"_s);
        QCOMPARE(banked.orderDate, u"04.01.2027"_s);
        const QString court = m_program->session->recipient.name_court.toText();
        for (const JournalEntry &e : entries) {
            QCOMPARE(e.caseNumber, u"А40-12345/2026"_s);
            QCOMPARE(e.court(), court);
            QCOMPARE(e.payerName(), u"ООО «Ромашка»"_s);
            QCOMPARE(e.payer.INN, u"7107000000"_s);
            QCOMPARE(e.recipient.OKATO, m_program->session->recipient.OKATO.toText());
            QCOMPARE(e.amount, Currency(70000) * CurrencyScale);
            QCOMPARE(e.amountSource, JournalEntry::AmountSource::Typed);
        }

        // The window finds them by the case, in other letters' case.
        JournalWindow &window = m_program->journalWindow();
        ModelTester tester(&window.model());
        window.refresh();
        window.searchEdit->setText(u"а40-12345"_s);
        window.refresh();
        QCOMPARE(window.model().rowCount(), 3);
        window.searchEdit->setText(u"А41-"_s);
        window.refresh();
        QCOMPARE(window.model().rowCount(), 0);
        window.searchEdit->clear();
        window.refresh();

        // «Повторить» on the PDF's entry, after the window changed: the same order again.
        form.dxBarCombo2->setCurrentIndex(ReceiptKind);
        form.edCaseNumber->clear();
        form.amountBox->cxCalcEdit1->setValue(5 * CurrencyScale);
        m_program->session->payer.ks = DetailsValue::text(QString());
        form.ReplaceAll();
        QVERIFY(form.WPRichText1->plainText() != orderText);
        window.grid->setCurrentIndex(window.model().index(1, 0));
        QCOMPARE(window.currentEntry()->way, JournalEntry::Way::Pdf);
        window.repeatButton->click();
        QCOMPARE(form.dxBarCombo2->currentIndex(), int(PaymentOrderKind));
        QCOMPARE(form.edCaseNumber->text(), u"А40-12345/2026"_s);
        QCOMPARE(form.WPRichText1->plainText(), orderText);
    }

    // A journal that cannot be written never stops the document: it is made, and the user
    // is told.
    void aFailedJournalStopsNothing()
    {
        TForm1 &form = *m_program->Form1;
        QSqlQuery drop = m_program->DM->ADOConnection1->query();
        QVERIFY(drop.exec(u"DROP TABLE \"journal\""_s));
        const QString pdf = m_environment->filePath(u"receipt.pdf"_s);
        m_prompts->queueFile({true, pdf, 0});
        form.savePdfAction->trigger();
        QVERIFY(QFileInfo(pdf).size() > 0);
        bool told = false;
        for (const ScriptedPrompts::Asked &asked : m_prompts->asked())
            told = told || asked.message.text.contains(u"в журнал платежей не записан"_s);
        QVERIFY(told);
    }

    // The pane under the list tells what a document left empty as such, not as bare captions
    // with nothing after them.
    void entryToldWithoutEmptyParts()
    {
        struct Case {
            QString payerName, payerInn, orderNumber, orderDate;
            QStringList lines; // lines the pane shows
        };
        const QList<Case> cases{
            {{}, {}, {}, u"04.01.2027"_s, {u"Плательщик: не указан"_s, u"Дата документа: 04.01.2027"_s}},
            {u"ООО «Ромашка»"_s, u"7107000000"_s, u"12"_s, u"04.01.2027"_s,
                {u"Плательщик: ООО «Ромашка», ИНН 7107000000"_s, u"Номер и дата документа: 12 от 04.01.2027"_s}},
            {{}, u"7107000000"_s, u"12"_s, {}, {u"Плательщик: ИНН 7107000000"_s, u"Номер документа: 12"_s}},
        };
        for (const Case &c : cases) {
            JournalEntry entry;
            entry.recipient.name_court = u"Тульский областной суд"_s;
            entry.recipient.OKATO = u"70701000"_s;
            entry.payer.FIOplt = c.payerName;
            entry.payer.INN = c.payerInn;
            entry.orderNumber = c.orderNumber;
            entry.orderDate = c.orderDate;
            const QStringList shown = JournalWindow::describe(entry).split(u'\n');
            QVERIFY(shown.contains(u"Получатель: Тульский областной суд, ОКТМО 70701000"_s));
            for (const QString &line : c.lines)
                QVERIFY2(shown.contains(line), qPrintable(line + u" not in\n"_s + shown.join(u'\n')));
        }
    }

private:
    // The seed's court and this payer may carry details a bank is warned of; go on.
    void answerDetailsQuestion()
    {
        if (!DetailsCheck::documentProblems(m_program->Form1->fillInput()).isEmpty())
            m_prompts->queueButton(Prompts::Yes);
    }

    std::unique_ptr<TestEnvironment> m_environment;
    ScriptedPrompts *m_prompts = nullptr;
    std::unique_ptr<VeldoraProgram> m_program;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestJournalFlow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_journalflow.moc"
