// The details window: what showing it opens for each mode without touching the record, picking
// rows of the list, the question about unsaved edits, the commands and their "Сохранено...",
// the date rows, the marks of problems and a program without its store.

#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/StoreConnection.h"
#include "details/DateEditor.h"
#include "details/DetailsCommands.h"
#include "details/DetailsFiles.h"
#include "details/DetailsGrid.h"
#include "details/DetailsSession.h"
#include "details/Directory.h"
#include "details/Recipient.h"
#include "platform/Clock.h"
#include "platform/PaneFont.h"
#include "platform/ScriptedPrompts.h"
#include "tests/support/TestEnvironment.h"

#include "tests/support/ModalSteps.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <array>

namespace {

const QDate today(2026, 3, 14);

RecipientDetails fileRecipient()
{
    RecipientDetails r = RecipientDetails::cleared(today);
    r.name_court = DetailsValue::text(QStringLiteral("Арбитражный суд Тестовой области"));
    r.destINN = DetailsValue::text(QStringLiteral("7707083893"));
    r.date_actual = DetailsValue::date(QDate(2025, 1, 9));
    return r;
}

PayerDetails payerNamed(const QString &name)
{
    PayerDetails p = PayerDetails::cleared(today);
    p.name_court = DetailsValue::text(name);
    p.FIOplt = DetailsValue::text(name);
    return p;
}

// A store with the seed rows (three recipients) and two payers, the session, the details files,
// the commands and the directory as start-up wires them, and the window over them.
struct Rig {
    QTemporaryDir dir;
    TDM dm;
    DetailsSession session;
    DetailsFiles files{session};
    int refills = 0;
    DetailsCommands commands{session, files, {{}, [this] { ++refills; }}};
    Directory directory{session, dm, {[this] { ++refills; }, {}}};
    TfrmRecipient window;

    explicit Rig(bool withStore = true)
    {
        if (withStore) {
            const QString path = dir.filePath(QStringLiteral("gsp_ru.mdb"));
            StoreConnection::createStoreFile(path, true);
            dm.openStore(path);
            session.DetailsMode = DetailsSession::PayerMode;
            directory.reopenForDetailsMode();
            for (const QString &name : {QStringLiteral("Петров Пётр Петрович"), QStringLiteral("Сидорова Анна")}) {
                session.payer = payerNamed(name);
                directory.dxBarButton31Click();
            }
            session.DetailsMode = DetailsSession::RecipientMode;
            directory.reopenForDetailsMode();
        }
        window.setServices(session, commands, &directory, &dm);
    }

    void show(int mode)
    {
        session.DetailsMode = mode;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    DataSet &list() { return *dm.ADODataSet4; }
    QTableView &view() { return *window.cxGrid1; }
    QLineEdit *edit(const char *name) { return window.findChild<QLineEdit *>(QLatin1String(name)); }
    DateEditor *date(const char *name) { return window.findChild<DateEditor *>(QLatin1String(name)); }
    QString listName(int row) { return view().model()->index(row, 0).data().toString(); }

    void clickRow(int row)
    {
        const QRect rect = view().visualRect(view().model()->index(row, 0));
        QTest::mouseClick(view().viewport(), Qt::LeftButton, {}, rect.center());
    }

    int storedRows(const QString &where)
    {
        QSqlQuery query(dm.ADOConnection1->database());
        if (!query.exec(QStringLiteral("select count(*) from Rekvizits where ") + where) || !query.next())
            return -1;
        return query.value(0).toInt();
    }
};

// Types `text` into `widget` key by key, as a person would (any letters, not only ASCII).
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TestRecipient : public QObject
{
    Q_OBJECT

    ScriptedPrompts *m_prompts = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        TestEnvironment::enterTestMode();
        Clock::install(std::make_unique<FixedClock>(QDateTime(today, QTime(10, 30))));
    }
    void init()
    {
        auto prompts = std::make_unique<ScriptedPrompts>();
        m_prompts = prompts.get();
        Prompts::install(std::move(prompts));
    }
    void cleanupTestCase()
    {
        Clock::install(nullptr);
        Prompts::install(nullptr);
    }

    void layoutAndNames();
    void showingKeepsTheRecord_data();
    void showingKeepsTheRecord();
    void showingFindsTheRecordsRow();
    void pickingLoadsAndRefills();
    void editsReachTheRecordAtOnce();
    void unsavedEditsAsk_data();
    void unsavedEditsAsk();
    void directoryCommands();
    void storedRowReplacedOnlyAfterQuestion();
    void dayZeroAndRecognisedCaptions();
    void failedCommandKeepsWindowAndValues();
    void fileCommands();
    void typedDateCountsBeforeCommand();
    void invalidDateKeepsOldValue();
    void calendarButtons();
    void marksOfProblems();
    void arrowsMoveBetweenRows();
    void emptyList();
    void withoutStore();
    void execForModeIsModal();
};

void TestRecipient::layoutAndNames()
{
    Rig rig;
    TfrmRecipient &w = rig.window;
    // Tahoma where the system has it, else the window's own sans face.
    QCOMPARE(w.font().family(), paneFont(8).family());
    QCOMPARE(w.font().pointSize(), 8);
    QCOMPARE(w.size(), QSize(784, 383));
    QCOMPARE(w.VG2->rowCount(), 15);
    QCOMPARE(w.VG3->rowCount(), 13);
    QCOMPARE(w.VG2->caption(0)->width(), 221);
    QCOMPARE(w.VG3->caption(0)->width(), 196);
    for (const char *name : {"edType", "edName_court", "cbInstant", "edKBK", "edDate_actual", "EDIT1", "EDIT12",
             "DateTimePicker1", "cxGrid1", "PageControl1", "VG2", "VG3"})
        QVERIFY2(w.findChild<QWidget *>(QLatin1String(name)), name);
    auto *instant = w.findChild<QComboBox *>(QStringLiteral("cbInstant"));
    QVERIFY(instant->isEditable());
    QCOMPARE(instant->count(), 2);
    QCOMPARE(instant->itemText(0), QStringLiteral("Первая "));
    QCOMPARE(instant->itemText(1), QStringLiteral("Вторая"));
    QVERIFY(!rig.date("edDate_actual")->lineEdit()->inputMask().isEmpty());
    // Every command's hint repeats its caption.
    const QList<QAction *> commands = {
        w.dxBarButton6, w.dxBarButton7, w.dxBarButton4, w.dxBarButton1, w.dxBarButton2, w.dxBarButton3, w.dxBarButton8};
    for (QAction *action : commands)
        QCOMPARE(action->toolTip(), action->text());
    QCOMPARE(w.dxBarButton2->text(), QStringLiteral("Сохранить в справочник как новую запись"));
    QCOMPARE(w.dxBarButton8->text(), QStringLiteral("Удалить из справочника текущую запись"));
}

void TestRecipient::showingKeepsTheRecord_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("recipient") << DetailsSession::RecipientMode;
    QTest::newRow("payer") << DetailsSession::PayerMode;
}

void TestRecipient::showingKeepsTheRecord()
{
    QFETCH(int, mode);
    Rig rig;
    const bool payer = mode == DetailsSession::PayerMode;
    // What a details file just put into the records, stored in no row.
    rig.session.recipient = fileRecipient();
    rig.session.payer = payerNamed(QStringLiteral("Из файла Фёдор"));
    const RecipientDetails recipient = rig.session.recipient;
    const PayerDetails payerRecord = rig.session.payer;
    rig.show(mode);

    QCOMPARE(rig.window.windowTitle(), payer ? QStringLiteral("Плательщик") : QStringLiteral("Получатель"));
    QCOMPARE(rig.window.PageControl1->currentWidget(),
        payer ? static_cast<QWidget *>(rig.window.VG3) : static_cast<QWidget *>(rig.window.VG2));
    QVERIFY(!rig.window.PageControl1->tabBar()->isVisible());
    QCOMPARE(rig.view().model()->headerData(0, Qt::Horizontal).toString(),
        payer ? QStringLiteral("Плательщик (Ф.И.О.)") : QStringLiteral("Наименование органа"));
    QCOMPARE(rig.list().commandText(), payer ? TDM::payersCommand() : TDM::recipientsCommand());
    QCOMPARE(rig.view().model()->rowCount(), payer ? 2 : 3);
    if (payer)
        QCOMPARE(rig.listName(0), QStringLiteral("Петров Пётр Петрович"));

    // Nothing was loaded: both records and the grid show what the file gave.
    QCOMPARE(rig.session.recipient, recipient);
    QCOMPARE(rig.session.payer, payerRecord);
    QVERIFY(!rig.view().selectionModel()->hasSelection());
    // Taking the focus picks nothing either.
    rig.view().setFocus();
    QCOMPARE(rig.session.recipient, recipient);
    QCOMPARE(rig.session.payer, payerRecord);
    QCOMPARE(rig.edit(payer ? "EDIT2" : "edName_court")->text(),
        payer ? QStringLiteral("Из файла Фёдор") : QStringLiteral("Арбитражный суд Тестовой области"));
    // With no row chosen nothing can be written into "the current row" or deleted.
    QVERIFY(rig.window.dxBarButton2->isEnabled());
    QVERIFY(!rig.window.dxBarButton3->isEnabled());
    QVERIFY(!rig.window.dxBarButton8->isEnabled());
}

void TestRecipient::showingFindsTheRecordsRow()
{
    Rig rig;
    rig.list().moveTo(1);
    const RecipientDetails second = rig.session.recipient;
    rig.list().moveTo(0);
    rig.session.recipient = second;
    rig.refills = 0;
    rig.show(DetailsSession::RecipientMode);
    QCOMPARE(rig.view().currentIndex().row(), 1);
    QCOMPARE(rig.session.recipient, second);
    QVERIFY(rig.window.dxBarButton3->isEnabled());
    QVERIFY(rig.window.dxBarButton8->isEnabled());
}

void TestRecipient::pickingLoadsAndRefills()
{
    Rig rig;
    rig.session.recipient = fileRecipient();
    rig.show(DetailsSession::RecipientMode);
    rig.refills = 0;
    // With nothing chosen, the first arrow key chooses the first row.
    rig.view().setFocus();
    QTest::keyClick(&rig.view(), Qt::Key_Down);
    QCOMPARE(rig.session.recipient.name_court.toText(), rig.listName(0));
    QCOMPARE(rig.refills, 1);
    rig.refills = 0;
    rig.clickRow(2);
    QCOMPARE(rig.list().recNo(), 2);
    QCOMPARE(rig.session.recipient.name_court.toText(), rig.listName(2));
    QCOMPARE(rig.edit("edName_court")->text(), rig.listName(2));
    QCOMPARE(rig.refills, 1);
    // The arrow keys pick too.
    rig.view().setFocus();
    QTest::keyClick(&rig.view(), Qt::Key_Up);
    QCOMPARE(rig.session.recipient.name_court.toText(), rig.listName(1));
    QCOMPARE(rig.edit("edName_court")->text(), rig.listName(1));
    QVERIFY(m_prompts->asked().isEmpty());
}

void TestRecipient::editsReachTheRecordAtOnce()
{
    Rig rig;
    rig.show(DetailsSession::PayerMode);
    QLineEdit *address = rig.edit("EDIT3");
    address->setFocus();
    typeText(address, QStringLiteral("г. Тверь"));
    QCOMPARE(rig.session.payer.Adres.toText(), QStringLiteral("г. Тверь"));
    auto *instant = rig.window.findChild<QComboBox *>(QStringLiteral("cbInstant"));
    instant->setCurrentIndex(1);
    Q_EMIT instant->activated(1);
    QCOMPARE(rig.session.recipient.instant.toText(), QStringLiteral("Вторая"));
}

void TestRecipient::unsavedEditsAsk_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Да") << int(Prompts::Yes);
    QTest::newRow("Нет") << int(Prompts::No);
}

void TestRecipient::unsavedEditsAsk()
{
    QFETCH(int, answer);
    Rig rig;
    rig.show(DetailsSession::RecipientMode);
    rig.clickRow(0);
    QLineEdit *name = rig.edit("edName_court");
    name->setFocus();
    name->selectAll();
    typeText(name, QStringLiteral("Правка"));
    QCOMPARE(rig.session.recipient.name_court.toText(), QStringLiteral("Правка"));

    m_prompts->queueButton(Prompts::Button(answer));
    rig.clickRow(2);
    QCOMPARE(m_prompts->messageTexts(),
        QStringList{QStringLiteral("Изменения не сохранены. Перейти к другой записи без сохранения?")});
    QCOMPARE(m_prompts->asked().first().message.defaultButton, Prompts::No);
    if (answer == Prompts::Yes) {
        QCOMPARE(rig.session.recipient.name_court.toText(), rig.listName(2));
        QCOMPARE(rig.view().currentIndex().row(), 2);
    } else {
        QCOMPARE(rig.session.recipient.name_court.toText(), QStringLiteral("Правка"));
        QCOMPARE(name->text(), QStringLiteral("Правка"));
        QCOMPARE(rig.view().currentIndex().row(), 0);
        QCOMPARE(rig.list().recNo(), 0);
    }
    // The row stored nothing of the edit either way.
    QCOMPARE(rig.storedRows(QStringLiteral("RCV_name = 'Правка'")), 0);
}

void TestRecipient::directoryCommands()
{
    Rig rig;
    rig.session.recipient = fileRecipient();
    rig.show(DetailsSession::RecipientMode);

    // As a new row: "Сохранено...", the list on the new row.
    rig.window.dxBarButton2->trigger();
    QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("Сохранено...")});
    QCOMPARE(m_prompts->asked().first().message.buttons, Prompts::Buttons(Prompts::Ok));
    QCOMPARE(rig.view().model()->rowCount(), 4);
    QCOMPARE(rig.listName(rig.view().currentIndex().row()), QStringLiteral("Арбитражный суд Тестовой области"));
    QCOMPARE(rig.session.recipient, fileRecipient());

    // Into the current row: a changed value reaches the stored row.
    m_prompts->clear();
    QLineEdit *inn = rig.edit("edDestINN");
    inn->setFocus();
    inn->selectAll();
    typeText(inn, QStringLiteral("7727563778"));
    m_prompts->queueButton(Prompts::Yes);
    rig.window.dxBarButton3->trigger();
    QCOMPARE(m_prompts->messageTexts(),
        (QStringList{QStringLiteral("Заменить запись «Арбитражный суд Тестовой области» в справочнике?"),
            QStringLiteral("Сохранено...")}));
    QCOMPARE(rig.storedRows(QStringLiteral("RCV_INN = '7727563778' and RCV_types = 0")), 1);
    QCOMPARE(rig.view().model()->rowCount(), 4);

    // Delete: the question of the directory, no "Сохранено...", the next row loaded.
    m_prompts->clear();
    m_prompts->queueButton(Prompts::Ok);
    rig.window.dxBarButton8->trigger();
    QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("Удалить текущую запись?")});
    QCOMPARE(rig.view().model()->rowCount(), 3);
    QCOMPARE(rig.storedRows(QStringLiteral("RCV_INN = '7727563778'")), 0);
    QCOMPARE(rig.view().currentIndex().row(), rig.list().recNo());
    QCOMPARE(rig.session.recipient.name_court.toText(), rig.listName(rig.list().recNo()));
    QVERIFY(rig.window.isVisible());
}

// «Очистить» leaves no row chosen, so an almost empty record cannot be written over a court;
// writing into a chosen row names it and asks, and "Нет" changes nothing.
void TestRecipient::storedRowReplacedOnlyAfterQuestion()
{
    Rig rig;
    rig.show(DetailsSession::RecipientMode);
    rig.clickRow(0);
    const QString first = rig.listName(0);
    QVERIFY(rig.window.dxBarButton3->isEnabled());
    rig.window.dxBarButton1->trigger();
    QVERIFY(!rig.view().selectionModel()->hasSelection());
    QVERIFY(!rig.window.dxBarButton3->isEnabled());
    rig.window.dxBarButton3->trigger();
    QVERIFY(m_prompts->asked().isEmpty());
    QCOMPARE(rig.listName(0), first);

    rig.clickRow(1);
    const QString second = rig.listName(1);
    QLineEdit *inn = rig.edit("edDestINN");
    inn->setFocus();
    inn->selectAll();
    typeText(inn, QStringLiteral("7727563778"));
    m_prompts->queueButton(Prompts::No);
    rig.window.dxBarButton3->trigger();
    QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("Заменить запись «%1» в справочнике?").arg(second)});
    QCOMPARE(m_prompts->asked().first().message.defaultButton, Prompts::No);
    QCOMPARE(rig.storedRows(QStringLiteral("RCV_INN = '7727563778'")), 0);
    // The typed value stays in the record for another try.
    QCOMPARE(rig.session.recipient.destINN.toText(), QStringLiteral("7727563778"));

    m_prompts->clear();
    m_prompts->queueButton(Prompts::Yes);
    rig.window.dxBarButton3->trigger();
    QCOMPARE(m_prompts->messageTexts().last(), QStringLiteral("Сохранено..."));
    QCOMPARE(rig.storedRows(QStringLiteral("RCV_INN = '7727563778'")), 1);
}

// A date never set (DayZero) shows an empty box and stays as it is; the recipient's captions
// say what the values are today, the tooltips the names the files keep.
void TestRecipient::dayZeroAndRecognisedCaptions()
{
    Rig rig(false);
    rig.session.payer = payerNamed(QStringLiteral("Без даты"));
    rig.session.payer.date_actual = DetailsValue::date(0.0);
    rig.show(DetailsSession::PayerMode);
    DateEditor *date = rig.date("DateTimePicker1");
    QCOMPARE(date->lineEdit()->text(), QString());
    QVERIFY(date->commit());
    QCOMPARE(rig.session.payer.date_actual, DetailsValue::date(0.0));
    QVERIFY(m_prompts->asked().isEmpty());

    const QList<std::array<QString, 3>> rows = {
        {QStringLiteral("edOKATO"), QStringLiteral("ОКТМО"), QStringLiteral("ОКАТО")},
        {QStringLiteral("edNumer"), QStringLiteral("Казначейский счёт"), QStringLiteral("Номер расчетного счета")},
        {QStringLiteral("edKs"), QStringLiteral("Единый казначейский счёт (ЕКС)"),
            QStringLiteral("Корреспондентский счет")},
    };
    for (const auto &[row, shown, former] : rows) {
        auto *caption = rig.window.findChild<QLabel *>(row + QStringLiteral("Caption"));
        QVERIFY2(caption, qPrintable(row));
        QCOMPARE(caption->text(), shown);
        QVERIFY2(caption->toolTip().contains(QStringLiteral("«%1»").arg(former)), qPrintable(caption->toolTip()));
        QVERIFY(rig.window.findChild<QWidget *>(row)->accessibleDescription().contains(former));
    }
    // The payer's account is an account of its own bank: its caption stays.
    auto *payerAccount = rig.window.findChild<QLabel *>(QStringLiteral("EDIT5Caption"));
    QCOMPARE(payerAccount->toolTip(), payerAccount->text());
}

void TestRecipient::failedCommandKeepsWindowAndValues()
{
    Rig rig;
    rig.show(DetailsSession::PayerMode);
    rig.clickRow(0);
    const QString tooLong(300, QLatin1Char('x'));
    QLineEdit *name = rig.edit("EDIT2");
    name->setText(tooLong);
    Q_EMIT name->textEdited(tooLong);
    m_prompts->queueButton(Prompts::Yes);
    rig.window.dxBarButton3->trigger();
    QCOMPARE(m_prompts->asked().size(), 2);
    QVERIFY(m_prompts->asked().last().message.text.contains(QStringLiteral("RCV_name")));
    QVERIFY(!m_prompts->messageTexts().contains(QStringLiteral("Сохранено...")));
    QVERIFY(rig.window.isVisible());
    QCOMPARE(rig.session.payer.FIOplt.toText(), tooLong);
    QCOMPARE(rig.list().state(), DataSet::State::Browse);
    QCOMPARE(rig.storedRows(QStringLiteral("length(RCV_name) > 255")), 0);
    // The list is usable again.
    rig.session.payer.FIOplt = DetailsValue::text(QStringLiteral("Короче"));
    rig.window.showRecords();
    rig.window.dxBarButton2->trigger();
    QCOMPARE(m_prompts->messageTexts().last(), QStringLiteral("Сохранено..."));
}

void TestRecipient::fileCommands()
{
    Rig rig;
    rig.session.payer = payerNamed(QStringLiteral("Файлов Фома"));
    rig.show(DetailsSession::PayerMode);
    const QString path = rig.dir.filePath(QStringLiteral("fома"));
    m_prompts->queueFile({true, path, 0});
    rig.window.dxBarButton6->trigger();
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".req")));
    QVERIFY(!m_prompts->messageTexts().contains(QStringLiteral("Сохранено...")));

    rig.window.dxBarButton1->trigger(); // Очистить
    QCOMPARE(rig.session.payer, PayerDetails::cleared(today));
    QCOMPARE(rig.edit("EDIT2")->text(), QString());

    m_prompts->queueFile({true, path + QStringLiteral(".req"), 1});
    rig.window.dxBarButton7->trigger();
    QCOMPARE(m_prompts->asked().last().file.filterIndex, 1); // opened on the payer filter
    QCOMPARE(rig.session.payer.FIOplt.toText(), QStringLiteral("Файлов Фома"));
    QCOMPARE(rig.edit("EDIT2")->text(), QStringLiteral("Файлов Фома"));

    // A file that cannot be written: the handler's message, the window stays.
    m_prompts->clear();
    m_prompts->queueFile({true, rig.dir.filePath(QStringLiteral("нет/такой/папки")), 0});
    rig.window.dxBarButton6->trigger();
    QCOMPARE(m_prompts->asked().size(), 2);
    QVERIFY(rig.window.isVisible());

    rig.window.dxBarButton4->trigger(); // Закрыть
    QVERIFY(!rig.window.isVisible());
}

void TestRecipient::typedDateCountsBeforeCommand()
{
    Rig rig;
    rig.session.recipient = fileRecipient();
    rig.show(DetailsSession::RecipientMode);
    QLineEdit *date = rig.date("edDate_actual")->lineEdit();
    date->setFocus();
    date->selectAll();
    typeText(date, QStringLiteral("03022026"));
    // Still in the box: the command makes it count first.
    QVERIFY(date->hasFocus());
    rig.window.dxBarButton2->trigger();
    QCOMPARE(rig.session.recipient.date_actual.toDate(), QDate(2026, 2, 3));
    QCOMPARE(rig.list().asDateTime(QStringLiteral("RCV_DATE_Actuals")).date(), QDate(2026, 2, 3));

    // Closing the window with a date still in its box keeps it too.
    date->setFocus();
    date->selectAll();
    typeText(date, QStringLiteral("04022026"));
    rig.window.dxBarButton4->trigger();
    QVERIFY(!rig.window.isVisible());
    QCOMPARE(rig.session.recipient.date_actual.toDate(), QDate(2026, 2, 4));
}

void TestRecipient::invalidDateKeepsOldValue()
{
    Rig rig;
    rig.session.payer = payerNamed(QStringLiteral("Датов"));
    rig.session.payer.date_actual = DetailsValue::date(QDate(2024, 5, 6));
    rig.show(DetailsSession::PayerMode);
    DateEditor *editor = rig.date("DateTimePicker1");
    const QString before = editor->lineEdit()->text();
    editor->lineEdit()->setFocus();
    editor->lineEdit()->selectAll();
    typeText(editor->lineEdit(), QStringLiteral("31.02.2025"));
    QTest::keyClick(editor->lineEdit(), Qt::Key_Return);
    QCOMPARE(m_prompts->asked().size(), 1);
    QVERIFY(m_prompts->asked().first().message.text.contains(QStringLiteral("31.02.2025")));
    QCOMPARE(rig.session.payer.date_actual.toDate(), QDate(2024, 5, 6));
    QCOMPARE(editor->lineEdit()->text(), before);

    // A command after a refused date does not run.
    m_prompts->clear();
    editor->lineEdit()->setText(QStringLiteral("вчера"));
    rig.window.dxBarButton2->trigger();
    QVERIFY(!m_prompts->messageTexts().contains(QStringLiteral("Сохранено...")));
    QCOMPARE(rig.storedRows(QStringLiteral("RCV_name = 'Датов'")), 0);

    // The empty box is no value.
    editor->lineEdit()->clear();
    QVERIFY(editor->commit());
    QVERIFY(rig.session.payer.date_actual.isNoValue());
}

void TestRecipient::calendarButtons()
{
    Rig rig;
    rig.show(DetailsSession::PayerMode);
    DateEditor *editor = rig.date("DateTimePicker1");
    auto press = [&](const char *button) {
        onModal(&rig.window, [button] {
            QWidget *popup = QApplication::activePopupWidget();
            QVERIFY(popup);
            auto *b = popup->findChild<QAbstractButton *>(QLatin1String(button));
            QVERIFY(b);
            b->click();
        });
        editor->button()->click();
    };
    press("clearButton");
    QVERIFY(rig.session.payer.date_actual.isNoValue());
    press("todayButton");
    QCOMPARE(rig.session.payer.date_actual, DetailsValue::date(today));
    press("nowButton");
    QCOMPARE(rig.session.payer.date_actual, DetailsValue::dateTime(QDateTime(today, QTime(10, 30))));
    QCOMPARE(editor->lineEdit()->text(), QStringLiteral("14.03.2026"));
}

void TestRecipient::marksOfProblems()
{
    Rig rig;
    rig.session.recipient = fileRecipient();
    rig.session.recipient.destINN = DetailsValue::text(QStringLiteral("7707083890"));
    rig.show(DetailsSession::RecipientMode);
    DetailsGrid &grid = *rig.window.VG2;
    const int innRow = 7;
    QCOMPARE(grid.editor(innRow)->objectName(), QStringLiteral("edDestINN"));
    QVERIFY(grid.problem(innRow).contains(QStringLiteral("ИНН")));
    QVERIFY(!grid.mark(innRow)->pixmap().isNull());
    QCOMPARE(grid.editor(innRow)->toolTip(), grid.problem(innRow));
    // Mending the value takes the mark away.
    QLineEdit *inn = rig.edit("edDestINN");
    inn->setFocus();
    inn->selectAll();
    typeText(inn, QStringLiteral("7707083893"));
    QCOMPARE(grid.problem(innRow), QString());
    QVERIFY(grid.mark(innRow)->pixmap().isNull());
}

void TestRecipient::arrowsMoveBetweenRows()
{
    Rig rig;
    rig.show(DetailsSession::PayerMode);
    QVERIFY(QTest::qWaitForWindowActive(&rig.window));
    const DetailsGrid &grid = *rig.window.VG3;
    const auto focusedRow = [&grid] {
        const QWidget *focus = QApplication::focusWidget();
        for (int row = 0; row < grid.rowCount(); ++row) {
            if (focus && (grid.editor(row) == focus || grid.editor(row)->isAncestorOf(focus)))
                return row;
        }
        return -1;
    };
    const int kppRow = 7; // a one-line row above the date of the information
    QCOMPARE(grid.editor(kppRow)->objectName(), QStringLiteral("EDIT8"));
    // Each row: the key pressed in it, and the row that has the keyboard then.
    const std::array<std::array<int, 3>, 5> steps{{
        {0, Qt::Key_Down, 1},
        {1, Qt::Key_Up, 0},
        {0, Qt::Key_Up, 0}, // nothing above the first row
        {kppRow, Qt::Key_Down, kppRow + 1},
        {kppRow - 1, Qt::Key_Down, kppRow},
    }};
    for (const auto &[from, key, to] : steps) {
        grid.editor(from)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(focusedRow(), to);
    }
}

void TestRecipient::emptyList()
{
    Rig rig;
    rig.session.DetailsMode = DetailsSession::RecipientMode;
    rig.directory.reopenForDetailsMode();
    while (!rig.list().isEmpty())
        rig.list().deleteRow();
    rig.session.recipient = fileRecipient();
    rig.show(DetailsSession::RecipientMode);
    QVERIFY(!rig.window.dxBarButton8->isEnabled());
    QVERIFY(rig.window.dxBarButton3->isEnabled());
    rig.window.dxBarButton3->trigger();
    QCOMPARE(m_prompts->messageTexts(), QStringList{QStringLiteral("Сохранено...")});
    QCOMPARE(rig.view().model()->rowCount(), 1);
    QCOMPARE(rig.list().asString(QStringLiteral("guid")).size(), 38);
    QCOMPARE(rig.view().currentIndex().row(), 0);
    QVERIFY(rig.window.dxBarButton8->isEnabled());
}

void TestRecipient::withoutStore()
{
    Rig rig(false);
    rig.session.recipient = fileRecipient();
    rig.show(DetailsSession::RecipientMode);
    QVERIFY(m_prompts->asked().isEmpty());
    QVERIFY(!rig.view().isEnabled());
    QVERIFY(!rig.window.dxBarButton2->isEnabled());
    QVERIFY(!rig.window.dxBarButton3->isEnabled());
    QVERIFY(!rig.window.dxBarButton8->isEnabled());
    QVERIFY(rig.window.dxBarButton6->isEnabled() && rig.window.dxBarButton7->isEnabled());
    QCOMPARE(rig.session.recipient, fileRecipient());
    QLineEdit *name = rig.edit("edName_court");
    name->setFocus();
    name->selectAll();
    typeText(name, QStringLiteral("Без справочника"));
    QCOMPARE(rig.session.recipient.name_court.toText(), QStringLiteral("Без справочника"));
    const QString path = rig.dir.filePath(QStringLiteral("без"));
    m_prompts->queueFile({true, path, 0});
    rig.window.dxBarButton6->trigger();
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".gsp")));
}

void TestRecipient::execForModeIsModal()
{
    Rig rig;
    bool seen = false;
    onModal(&rig.window, [&] {
        seen =
            rig.window.isModal() && rig.window.isVisible() && rig.window.windowTitle() == QStringLiteral("Плательщик");
        rig.window.dxBarButton4->trigger();
    });
    rig.window.execForMode(DetailsSession::PayerMode);
    QVERIFY(seen);
    QCOMPARE(rig.session.DetailsMode, DetailsSession::PayerMode);
}

QTEST_MAIN(TestRecipient)
#include "tst_recipient.moc"
