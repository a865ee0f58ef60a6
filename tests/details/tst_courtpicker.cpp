// The court picker: the search, the kind filter, what it shows of a court, the details a choice
// fills for the payment date, the user's own ОКТМО, and the picker in the details window.

#include "data/DMUNIT.h"
#include "data/StoreConnection.h"
#include "details/CourtPicker.h"
#include "details/Courts.h"
#include "details/DetailsCommands.h"
#include "details/DetailsFiles.h"
#include "details/DetailsGrid.h"
#include "details/DetailsSession.h"
#include "details/Directory.h"
#include "details/Recipient.h"
#include "platform/Clock.h"
#include "platform/ScriptedPrompts.h"
#include "tests/support/TestEnvironment.h"

#include "tests/support/ModalSteps.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QDate today(2026, 3, 14);

// A store made as "db create" makes it, open in a data module.
struct Store {
    QTemporaryDir dir;
    TDM dm;
    Store()
    {
        const QString path = dir.filePath(u"gsp_ru.mdb"_s);
        StoreConnection::createStoreFile(path, true);
        dm.openStore(path);
    }
    StoreConnection &connection() { return *dm.ADOConnection1; }
};

void typeInto(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QStringList shownCodes(const CourtPicker &picker)
{
    QStringList codes;
    for (int row = 0; row < picker.shownCount(); ++row)
        codes << picker.courtsView->model()->index(row, 0).data().toString();
    return codes;
}

// Runs `step` on the modal window that opens next, once it is up.
void onNextModal(const std::function<void(QWidget *)> &step)
{
    onModal(qApp, [step] {
        QWidget *modal = QApplication::activeModalWidget();
        QTRY_VERIFY(modal = QApplication::activeModalWidget());
        step(modal);
    });
}

} // namespace

class TestCourtPicker : public QObject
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

    void searchAndFilter_data();
    void searchAndFilter();
    void showsWhatIsKnownOfTheCourt();
    void choosingFillsTheDetailsOfTheDay_data();
    void choosingFillsTheDetailsOfTheDay();
    void keyboardOnly();
    void ownOktmo();
    void importFromTheWindow();
    void inTheDetailsWindow();
    void olderStoreSaysUpgrade();
};

void TestCourtPicker::searchAndFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("any case") << u"тУЛЬСКИЙ"_s << QString() << QStringList{u"71OS0000"_s};
    QTest::newRow("code") << u"71as0068"_s << QString() << QStringList{u"71AS0068"_s};
    QTest::newRow("subject") << u"тульская обл"_s << QString()
                             << QStringList{u"71AS0068"_s, u"71OS0000"_s, u"71AA0020"_s};
    QTest::newRow("subject and kind") << u"тульская"_s << u"AA"_s << QStringList{u"71AA0020"_s};
    QTest::newRow("kind alone") << QString() << u"KV"_s << QStringList{u"54KV0000"_s};
    QTest::newRow("nothing") << u"нет такого суда"_s << QString() << QStringList();
}

void TestCourtPicker::searchAndFilter()
{
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QStringList, codes);
    Store store;
    Courts courts(store.connection());
    CourtPicker picker(courts);
    QCOMPARE(picker.shownCount(), 234);
    typeInto(picker.searchEdit, text);
    picker.kindBox->setCurrentIndex(picker.kindBox->findData(kind));
    QCOMPARE(shownCodes(picker), codes);
    QCOMPARE(picker.buttons->button(QDialogButtonBox::Ok)->isEnabled(), !codes.isEmpty());
    if (codes.isEmpty())
        QVERIFY(picker.courtInfo->text().contains(u"courts import"_s));
}

void TestCourtPicker::showsWhatIsKnownOfTheCourt()
{
    Store store;
    Courts courts(store.connection());
    CourtPicker picker(courts);
    typeInto(picker.searchEdit, u"71AS0068"_s);
    QString info = picker.courtInfo->text();
    QVERIFY2(info.contains(u"Адрес: 300041, г Тула, пр-кт Красноармейский, д 5"_s), qPrintable(info));
    QVERIFY2(info.contains(u"ОКТМО: 70701000 — проверен двумя путями"_s), qPrintable(info));

    // A value on one derivation only, and a court with none, say so: neither is shown as a fault.
    picker.searchEdit->setText(u"02AS0002"_s);
    QVERIFY(picker.courtInfo->text().contains(u"84701000 — проверен одним путём"_s));
    QCOMPARE(picker.courtsView->model()->index(0, 4).data().toString(), u"проверен одним путём"_s);
    QVERIFY(picker.courtInfo->text().endsWith(u"КБК: 18210801000011050110"_s));
    picker.searchEdit->setText(u"00VS0000"_s);
    info = picker.courtInfo->text();
    QVERIFY(info.contains(u"ОКТМО: нет: возьмите его на сайте суда"_s));
    QVERIFY2(info.contains(u"КБК: 18210803020011050110 — не подтверждён первоисточником"_s), qPrintable(info));
}

void TestCourtPicker::choosingFillsTheDetailsOfTheDay_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("kpp");
    QTest::newRow("before 05.12.2025") << QDate(2025, 12, 4) << u"770801001"_s;
    QTest::newRow("from 05.12.2025") << QDate(2025, 12, 5) << u"770701001"_s;
}

void TestCourtPicker::choosingFillsTheDetailsOfTheDay()
{
    QFETCH(QDate, day);
    QFETCH(QString, kpp);
    Store store;
    Courts courts(store.connection());
    CourtPicker picker(courts);
    QCOMPARE(picker.dateEdit->date(), today);
    typeInto(picker.searchEdit, u"арбитражный суд тульской"_s);
    picker.dateEdit->setDate(day);
    picker.buttons->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(picker.result(), int(QDialog::Accepted));

    const RecipientDetails expected = courts.recipientFor(u"71AS0068"_s, day);
    QCOMPARE(picker.chosen(), expected);
    QCOMPARE(picker.chosen().destKPP.toText(), kpp);
    QCOMPARE(picker.chosen().OKATO.toText(), u"70701000"_s);
    QCOMPARE(picker.chosen().kbk.toText(), u"18210801000011050110"_s);

    // A day before the treasury details are known is refused, and the picker stays.
    CourtPicker early(courts);
    typeInto(early.searchEdit, u"71AS0068"_s);
    early.dateEdit->setDate(QDate(2022, 6, 1));
    early.buttons->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(early.result(), int(QDialog::Rejected));
    QCOMPARE(m_prompts->asked().size(), 1);
    QVERIFY(m_prompts->asked().first().message.text.contains(u"известны с 01.01.2023"_s));
}

void TestCourtPicker::keyboardOnly()
{
    Store store;
    Courts courts(store.connection());
    CourtPicker picker(courts);
    picker.show();
    QVERIFY(QTest::qWaitForWindowExposed(&picker));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(picker.searchEdit));
    typeInto(picker.searchEdit, u"тульская"_s);
    QCOMPARE(picker.currentCourt()->key(), u"71AS0068"_s);
    // Down in the search box steps through the list; Enter chooses.
    QTest::keyClick(picker.searchEdit, Qt::Key_Down);
    QCOMPARE(picker.currentCourt()->key(), u"71OS0000"_s);
    QTest::keyClick(picker.searchEdit, Qt::Key_Return);
    QCOMPARE(picker.result(), int(QDialog::Accepted));
    QCOMPARE(picker.chosen().name_court.toText(), u"Тульский областной суд"_s);
}

void TestCourtPicker::ownOktmo()
{
    Store store;
    Courts courts(store.connection());
    CourtPicker picker(courts);
    typeInto(picker.searchEdit, u"71AS0068"_s);
    typeInto(picker.ownOktmoEdit, u"70701001"_s);
    picker.ownOktmoButton->click();
    QCOMPARE(picker.courtsView->model()->index(0, 3).data().toString(), u"70701001"_s);
    QCOMPARE(picker.courtsView->model()->index(0, 4).data().toString(), u"ваш"_s);
    QVERIFY2(picker.courtInfo->text().contains(u"70701001 — ваше значение (в справочнике: 70701000)"_s),
        qPrintable(picker.courtInfo->text()));
    QVERIFY(courts.find(u"71AS0068"_s)->isCorrected(u"oktmo"_s));
    picker.buttons->button(QDialogButtonBox::Ok)->click();
    QCOMPARE(picker.chosen().OKATO.toText(), u"70701001"_s);

    // Emptied, the table's value is back.
    CourtPicker again(courts);
    typeInto(again.searchEdit, u"71AS0068"_s);
    QCOMPARE(again.ownOktmoEdit->text(), u"70701001"_s);
    again.ownOktmoEdit->clear();
    again.ownOktmoButton->click();
    QCOMPARE(again.courtsView->model()->index(0, 3).data().toString(), u"70701000"_s);
    QVERIFY(!courts.find(u"71AS0068"_s)->isCorrected(u"oktmo"_s));
}

void TestCourtPicker::importFromTheWindow()
{
    Store store;
    Courts courts(store.connection());
    CourtPicker picker(courts);
    const QString path = store.dir.filePath(u"district.tsv"_s);
    const auto write = [&path](const QByteArray &oktmo) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("code\tname\tkind\tsubject\taddress\toktmo\toktmo_check\tkbk\tsources\tnote\n"
                   "71RS0001\tЦентральный районный суд г. Тулы\tRS\tТульская область\tг Тула\t"
            + oktmo + "\tone\t\t\t\n");
    };
    write("7070100");
    m_prompts->queueFile({true, path, 0});
    picker.importButton->click();
    QCOMPARE(m_prompts->asked().size(), 2);
    QVERIFY2(m_prompts->asked().at(1).message.text.contains(u"строка 2: ОКТМО «7070100»: нужно 8 цифр"_s),
        qPrintable(m_prompts->asked().at(1).message.text));
    QCOMPARE(picker.shownCount(), 234);

    write("70701000");
    m_prompts->clear();
    m_prompts->queueFile({true, path, 0});
    picker.importButton->click();
    QVERIFY(m_prompts->asked().at(1).message.text.contains(u"добавлено судов — 1, обновлено — 0"_s));
    typeInto(picker.searchEdit, u"центральный районный"_s);
    QCOMPARE(shownCodes(picker), QStringList{u"71RS0001"_s});
}

void TestCourtPicker::inTheDetailsWindow()
{
    Store store;
    DetailsSession session;
    DetailsFiles files{session};
    int refills = 0;
    DetailsCommands commands{session, files, {{}, [&refills] { ++refills; }}};
    Directory directory{session, store.dm, {[&refills] { ++refills; }, {}}};
    TfrmRecipient window;
    window.setServices(session, commands, &directory, &store.dm);

    session.DetailsMode = DetailsSession::PayerMode;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.courtPickerAction->isVisible());
    window.hide();

    session.DetailsMode = DetailsSession::RecipientMode;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(window.courtPickerAction->isVisible() && window.courtPickerAction->isEnabled());
    QCOMPARE(window.courtPickerAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    const int before = refills;
    bool opened = false;
    onNextModal([&opened](QWidget *modal) {
        auto *picker = qobject_cast<CourtPicker *>(modal);
        QVERIFY(picker);
        opened = true;
        typeInto(picker->searchEdit, u"московский городской"_s);
        picker->buttons->button(QDialogButtonBox::Ok)->click();
    });
    window.courtPickerAction->trigger();
    QVERIFY(opened);
    QCOMPARE(session.recipient, Courts(store.connection()).recipientFor(u"77OS0000"_s, today));
    QCOMPARE(refills, before + 1);
    // The grid shows the court at once.
    QCOMPARE(window.findChild<QLineEdit *>(u"edOKATO"_s)->text(), u"45316000"_s);

    // Those details are stored nowhere yet: another court is taken only after a question.
    m_prompts->queueButton(Prompts::No);
    window.courtPickerAction->trigger();
    QCOMPARE(m_prompts->asked().size(), 1);
    QVERIFY(m_prompts->asked().first().message.text.contains(u"Изменения не сохранены"_s));
    QCOMPARE(session.recipient.name_court.toText(), u"Московский городской суд"_s);

    // The court checks mark their rows: the КПП replaced on 05.12.2025.
    session.recipient.destKPP = DetailsValue::text(u"770801001"_s);
    window.showRecords();
    const int kppRow = int(RecipientDetails::field(u"destKPP") - RecipientDetails::fields().constData());
    QVERIFY2(window.VG2->problem(kppRow).contains(u"сменилось 05.12.2025"_s), qPrintable(window.VG2->problem(kppRow)));
}

void TestCourtPicker::olderStoreSaysUpgrade()
{
    Store store;
    {
        QSqlQuery query = store.connection().query();
        for (const QString &sql : {u"DROP TABLE courts"_s, u"DROP TABLE treasury"_s, u"DROP TABLE court_corrections"_s,
                 u"PRAGMA user_version = 1"_s})
            QVERIFY(query.exec(sql));
    }
    DetailsSession session;
    DetailsFiles files{session};
    DetailsCommands commands{session, files, {}};
    Directory directory{session, store.dm, {}};
    TfrmRecipient window;
    window.setServices(session, commands, &directory, &store.dm);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const RecipientDetails before = session.recipient;
    m_prompts->queueButton(Prompts::Ok);
    window.courtPickerAction->trigger();
    QCOMPARE(m_prompts->asked().size(), 1);
    QVERIFY2(m_prompts->asked().first().message.text.contains(u"veldora-cli db upgrade"_s),
        qPrintable(m_prompts->asked().first().message.text));
    QCOMPARE(session.recipient, before);
}

QTEST_MAIN(TestCourtPicker)
#include "tst_courtpicker.moc"
