// The catalogue window and its editors driven through their controls, over a store of their
// own, with scripted prompts: search and filters, choosing a rate, the record editors' "ОК"
// with a post the store refuses, cancelling, deleting the last row, the types editor.

#include "catalogue/ADDREC.h"
#include "catalogue/ADDRECGSP.h"
#include "catalogue/CatalogueCommands.h"
#include "catalogue/EdType.h"
#include "catalogue/EditorRowGrid.h"
#include "catalogue/RecordGrid.h"
#include "catalogue/RecordGridModel.h"
#include "catalogue/uGSP_BD_frm.h"
#include "data/DMUNIT.h"
#include "platform/ListFile.h"
#include "platform/MoneyEdit.h"
#include "platform/ScriptedPrompts.h"
#include "tests/data/StoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include "tests/support/ModalSteps.h"
#include "tests/support/ModelTester.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>

class TestCatalogueWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TestEnvironment::enterTestMode(); }
    void init();
    void cleanup();
    void searchAndFiltersTogether();
    void pendingRowAsksBeforeSearch();
    void withoutStore();
    void choosingARate();
    void keyboardInTheWindow();
    void rateEditorKeepsRejectedRow();
    void rateEditorCancelAndCloseBox();
    void rateEditorShowsRowChangedElsewhere();
    void deleteTheLastRow();
    void typesEditorAddsAType();
    void typesEditorDropsPendingGridRowOnClose();
    void searchHistoryWrittenWhenItChanges();
    void typeAndSubtypeListsKeepWhatWasConfirmed();
    void searchForAllListsDescribedRates();
    void showingKeepsTheRowsOfTheLastFilter();
    void gridReadsThePagesItShows();
    void gridDrawsNoLinesBetweenRecords();
    void rateEditorRowsResizeAndGrow();

private:
    void open(bool withSeed = true);
    // The rates the grid lists, read to the end as scrolling down would.
    int rows() const
    {
        RecordGridModel *model = m_catalogue->cxGrid1DBTableView1->recordModel();
        while (model->canFetchMore({}))
            model->fetchMore({});
        return model->rowCount();
    }
    int storedRates() const;
    void type(QComboBox *box, const QString &text);
    // Confirms the box's text as Enter or leaving the box does.
    static void confirm(QComboBox *box) { Q_EMIT box->lineEdit()->editingFinished(); }
    static QStringList items(const QComboBox *box)
    {
        QStringList result;
        for (int i = 0; i < box->count(); ++i)
            result << box->itemText(i);
        return result;
    }
    // A rate with a type and no description, added to the store.
    void addUndescribedRate();
    QStringList errors() const;

    std::unique_ptr<TestEnvironment> m_environment;
    // Watches the grid's model through every test for what a view would trip over.
    std::unique_ptr<ModelTester> m_gridTester;
    ScriptedPrompts *m_prompts = nullptr;
    std::unique_ptr<StoreFixture> m_store;
    std::unique_ptr<TDM> m_dm;
    std::unique_ptr<CatalogueCommands> m_commands;
    // Made by the commands, which own them.
    TGSP_BD_frm *m_catalogue = nullptr;
    TfrmADDRECGSP *m_rateEditor = nullptr;
    TfrmEdType *m_typesEditor = nullptr;
    TfrmADDrec *m_typeEditor = nullptr;
};

void TestCatalogueWindow::init()
{
    m_environment = std::make_unique<TestEnvironment>(TestEnvironment::TemporaryHome);
    auto prompts = std::make_unique<ScriptedPrompts>();
    m_prompts = prompts.get();
    Prompts::install(std::move(prompts));
    m_dm = std::make_unique<TDM>();
    m_commands = std::make_unique<CatalogueCommands>(*m_dm);
    m_catalogue = &m_commands->catalogue();
    m_rateEditor = &m_commands->recordEditor();
    m_typesEditor = &m_commands->typesEditor();
    m_typeEditor = &m_commands->typeEditor();
    QObject::connect(
        m_catalogue, &TGSP_BD_frm::editRequested, m_catalogue, [this] { m_commands->dxBarButton21Click(); });
}

void TestCatalogueWindow::open(bool withSeed)
{
    m_store = std::make_unique<StoreFixture>(withSeed);
    m_dm->openStore(m_store->path);
    m_commands->preloadlist(0);
    m_commands->bindSubtypes();
    m_commands->preloadlist(1);
    m_catalogue->show();
    m_gridTester = std::make_unique<ModelTester>(m_catalogue->cxGrid1DBTableView1->recordModel());
}

void TestCatalogueWindow::cleanup()
{
    m_gridTester.reset();
    m_commands.reset();
    m_dm.reset();
    m_store.reset();
    Prompts::install(nullptr);
    m_environment.reset();
}

int TestCatalogueWindow::storedRates() const
{
    QSqlQuery query(m_dm->ADOConnection1->database());
    return query.exec(QStringLiteral("select count(*) from main")) && query.next() ? query.value(0).toInt() : -1;
}

void TestCatalogueWindow::type(QComboBox *box, const QString &text)
{
    // One letter at a time, as typed (QTest::keyClicks takes Latin-1 only).
    box->lineEdit()->selectAll();
    for (const QChar c : text)
        box->lineEdit()->insert(QString(c));
}

void TestCatalogueWindow::addUndescribedRate()
{
    DataSet &rates = *m_dm->adsMain;
    rates.insert();
    rates.setString(QStringLiteral("Type"), QStringLiteral("Судебные"));
    rates.post();
}

QStringList TestCatalogueWindow::errors() const
{
    return m_prompts->messageTexts();
}

void TestCatalogueWindow::searchAndFiltersTogether()
{
    open();
    QCOMPARE(rows(), 163);
    type(m_catalogue->cxcombobox1, QStringLiteral("ДубликатА"));
    QCOMPARE(rows(), 2);
    // The type and subtype narrow the search; the search box keeps its text.
    m_catalogue->cxComboBox2->setCurrentText(QStringLiteral("судебные"));
    m_catalogue->cxComboBox3->setCurrentText(QStringLiteral("АРБИТРАЖНЫЙ СУД"));
    QCOMPARE(rows(), 1);
    // Amounts read as money: grouped, no kopecks when there are none.
    QCOMPARE(m_catalogue->cxGrid1DBTableView1->model()->index(0, 3).data().toString(), QStringLiteral("10\u00A0000"));
    // A percent sign is a character, not "anything".
    type(m_catalogue->cxcombobox1, QStringLiteral("%"));
    QCOMPARE(rows(), 0);
    type(m_catalogue->cxcombobox1, QStringLiteral("Все"));
    QVERIFY(rows() > 1);
    m_catalogue->cxComboBox2->setCurrentText(QStringLiteral("Все"));
    m_catalogue->cxComboBox3->setCurrentText(QStringLiteral("Все"));
    QCOMPARE(rows(), 163);
    // "Все" ends the lists the store filled.
    QCOMPARE(m_catalogue->cxComboBox2->itemText(m_catalogue->cxComboBox2->count() - 1), QStringLiteral("Все"));
    QCOMPARE(m_catalogue->cxComboBox2->itemText(0), QStringLiteral("Судебные"));
    QVERIFY(errors().isEmpty());
}

void TestCatalogueWindow::pendingRowAsksBeforeSearch()
{
    open();
    DataSet &rates = *m_dm->adsMain;
    rates.insert();
    rates.setString(QStringLiteral("Name"), QStringLiteral("Ёжиковая пошлина"));
    m_prompts->queueButton(Prompts::Cancel);
    type(m_catalogue->cxcombobox1, QStringLiteral("у"));
    QCOMPARE(m_prompts->asked().size(), 1);
    QCOMPARE(rates.state(), DataSet::State::Insert);
    m_prompts->queueButton(Prompts::Yes);
    type(m_catalogue->cxcombobox1, QStringLiteral("ЁЖИКОВ"));
    QCOMPARE(rates.state(), DataSet::State::Browse);
    QCOMPARE(rows(), 1);
    QCOMPARE(storedRates(), 164);
}

void TestCatalogueWindow::withoutStore()
{
    m_catalogue->show();
    QVERIFY(m_catalogue->storeStateLabel->isVisible());
    QVERIFY(!m_catalogue->cxcombobox1->isEnabled());
    QVERIFY(!m_catalogue->cxComboBox2->isEnabled());
    QVERIFY(!m_catalogue->cxGrid1DBTableView1->isEnabled());
    QVERIFY(!m_catalogue->dxBarButton2->isEnabled());
    QVERIFY(!m_catalogue->dxBarButton3->isEnabled());
    // Changes made by the program while there is no store ask nothing.
    m_catalogue->cxcombobox1->setCurrentText(QStringLiteral("суд"));
    m_catalogue->cxComboBox2->setCurrentText(QStringLiteral("ЗАГС"));
    QVERIFY(m_prompts->asked().isEmpty());
}

void TestCatalogueWindow::choosingARate()
{
    open();
    m_catalogue->cxComboBox2->setCurrentText(QStringLiteral("Судебные"));
    m_catalogue->cxComboBox3->setCurrentText(QStringLiteral("Суд общей юрисдикции"));
    type(m_catalogue->cxcombobox1, QStringLiteral("дубликата"));
    QCOMPARE(rows(), 1);
    QVERIFY(m_catalogue->dxBarButton2->isEnabled());
    onModal(m_catalogue, [this] { m_catalogue->dxBarButton2->trigger(); });
    QCOMPARE(m_catalogue->exec(), int(QDialog::Accepted));
    QCOMPARE(m_catalogue->chosenAmount(), std::optional<Currency>(1500 * CurrencyScale));

    // Nothing to choose: the command is off and the amount chosen before stays.
    m_catalogue->show();
    type(m_catalogue->cxcombobox1, QStringLiteral("нет такой ставки"));
    QCOMPARE(rows(), 0);
    QVERIFY(!m_catalogue->dxBarButton2->isEnabled());
    m_catalogue->dxBarButton2Click();
    QVERIFY(m_catalogue->isVisible());
    QCOMPARE(m_catalogue->chosenAmount(), std::optional<Currency>(1500 * CurrencyScale));
}

// The window opens in the search box, so typing searches; Escape closes without a choice;
// Enter on a rate chooses it; the command shows its key and never takes the focus.
void TestCatalogueWindow::keyboardInTheWindow()
{
    open();
    m_catalogue->hide();
    auto *choose = m_catalogue->findChild<QToolButton *>(QStringLiteral("dxBarButton2Button"));
    QVERIFY(choose);
    QVERIFY2(choose->text().contains(QStringLiteral("Ctrl+Enter")), qPrintable(choose->text()));
    QCOMPARE(choose->focusPolicy(), Qt::NoFocus);
    QCOMPARE(choose->accessibleName(), QStringLiteral("Выбрать и закрыть"));
    // Tab walks the strip left to right: each list, then its «…».
    QStringList strip;
    const QList<QWidget *> stops{m_catalogue->cxcombobox1, m_catalogue->cxComboBox2, m_catalogue->cxComboBox2Button,
        m_catalogue->cxComboBox3, m_catalogue->cxComboBox3Button};
    for (QWidget *w = m_catalogue->cxcombobox1; strip.size() < stops.size(); w = w->nextInFocusChain()) {
        for (QWidget *stop : stops) {
            if ((w == stop || stop->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus)
                && !strip.contains(stop->objectName()))
                strip << stop->objectName();
        }
        if (w->nextInFocusChain() == m_catalogue->cxcombobox1)
            break;
    }
    QCOMPARE(strip, (QStringList{QStringLiteral("cxcombobox1"), QStringLiteral("cxComboBox2"),
                        QStringLiteral("cxComboBox2Button"), QStringLiteral("cxComboBox3"),
                        QStringLiteral("cxComboBox3Button")}));

    bool inSearch = false;
    int found = -1;
    onModal(m_catalogue, [&] {
        QVERIFY(QTest::qWaitForWindowActive(m_catalogue));
        QWidget *focus = QApplication::focusWidget();
        inSearch = focus == m_catalogue->cxcombobox1->lineEdit() || focus == m_catalogue->cxcombobox1;
        // Key by key to wherever the focus is: each search must leave it in the box.
        for (const char c : {'z', 'z', 'z', 'z'})
            QTest::keyClick(QApplication::focusWidget(), c);
        found = rows();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    });
    QCOMPARE(m_catalogue->exec(), int(QDialog::Rejected));
    QVERIFY(inSearch);
    QCOMPARE(found, 0);
    QCOMPARE(m_catalogue->cxcombobox1->currentText(), QStringLiteral("zzzz"));
    QVERIFY(!m_catalogue->chosenAmount());

    type(m_catalogue->cxcombobox1, QStringLiteral("дубликата"));
    m_catalogue->cxComboBox3->setCurrentText(QStringLiteral("Суд общей юрисдикции"));
    onModal(m_catalogue, [this] {
        RecordGrid &grid = *m_catalogue->cxGrid1DBTableView1;
        QVERIFY(QTest::qWaitForWindowActive(m_catalogue));
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(0, 1));
        QTest::keyClick(&grid, Qt::Key_Return);
    });
    QCOMPARE(m_catalogue->exec(), int(QDialog::Accepted));
    QCOMPARE(m_catalogue->chosenAmount(), std::optional<Currency>(1500 * CurrencyScale));
}

void TestCatalogueWindow::rateEditorKeepsRejectedRow()
{
    open();
    TfrmADDRECGSP &editor = *m_rateEditor;
    bool stayedOpen = false;
    onModal(&editor, [&] {
        editor.cxDBVerticalGrid1DBEditorRow1->setCurrentText(QStringLiteral("Судебные"));
        editor.cxDBVerticalGrid1DBEditorRow3->setCurrentText(QString(51, QChar(u'я'))); // the store takes 50
        editor.cxDBVerticalGrid1DBEditorRow9->setPlainText(QStringLiteral("Новая ставка"));
        editor.cxDBVerticalGrid1DBEditorRow4->setValueText(QStringLiteral("1 234,5"));
        editor.cxButton1->click();
        stayedOpen = editor.isVisible();
        editor.cxDBVerticalGrid1DBEditorRow3->setCurrentText(QStringLiteral("Арбитражный суд"));
        editor.cxDBVerticalGrid1DBEditorRow8->setValueText(QStringLiteral("500"));
        editor.cxDBVerticalGrid1DBEditorRow7->setValueText(QStringLiteral("100"));
        editor.cxButton1->click(); // "не менее" above "не более"
        stayedOpen = stayedOpen && editor.isVisible();
        editor.cxDBVerticalGrid1DBEditorRow7->clearValue();
        editor.cxButton1->click();
    });
    m_commands->dxBarButton19Click();
    QVERIFY(stayedOpen);
    QCOMPARE(errors().size(), 2);
    QVERIFY2(errors().at(0).contains(QStringLiteral("Subtype")), qPrintable(errors().at(0)));
    QVERIFY2(errors().at(1).contains(QStringLiteral("не менее")), qPrintable(errors().at(1)));
    QCOMPARE(editor.result(), TfrmADDRECGSP::ResultOk);
    QCOMPARE(storedRates(), 164);
    DataSet &rates = *m_dm->adsMain;
    QCOMPARE(rates.state(), DataSet::State::Browse);
    QCOMPARE(rates.asString(QStringLiteral("Name")), QStringLiteral("Новая ставка"));
    QCOMPARE(rates.asCurrency(QStringLiteral("Summa")), Currency(12345000));
    QCOMPARE(rates.asCurrency(QStringLiteral("Min")), Currency(5000000));
    QVERIFY(rates.isNull(QStringLiteral("Max")));
    QCOMPARE(rates.asString(QStringLiteral("GUID")).size(), 38);
}

// Another seat changed the rate while this one edited it: the save is refused, the editor
// shows the row as read again with this seat's change on top, and a second OK keeps both.
void TestCatalogueWindow::rateEditorShowsRowChangedElsewhere()
{
    open();
    DataSet &rates = *m_dm->adsMain;
    const QString guid = rates.asString(QStringLiteral("GUID"));
    TDM other;
    other.openStore(m_store->path);
    QVERIFY(other.adsMain->locate(QStringLiteral("GUID"), guid));
    other.adsMain->edit();
    other.adsMain->setString(QStringLiteral("PerUnit"), QStringLiteral("за страницу (другое место)"));
    other.adsMain->post();

    TfrmADDRECGSP &editor = *m_rateEditor;
    bool stayedOpen = false;
    QString perUnitShown, summaShown;
    onModal(&editor, [&] {
        editor.cxDBVerticalGrid1DBEditorRow4->setValueText(QStringLiteral("777"));
        editor.cxButton1->click();
        stayedOpen = editor.isVisible();
        perUnitShown = editor.cxDBVerticalGrid1DBEditorRow11->text();
        summaShown = editor.cxDBVerticalGrid1DBEditorRow4->text();
        editor.cxButton1->click();
    });
    m_commands->dxBarButton21Click();
    QVERIFY(stayedOpen);
    QCOMPARE(errors().size(), 1);
    QVERIFY2(errors().at(0).contains(QStringLiteral("другой копии")), qPrintable(errors().at(0)));
    QCOMPARE(perUnitShown, QStringLiteral("за страницу (другое место)"));
    QVERIFY2(summaShown.startsWith(QStringLiteral("777")), qPrintable(summaShown));
    QCOMPARE(editor.result(), TfrmADDRECGSP::ResultOk);
    other.adsMain->close();
    other.adsMain->open();
    QVERIFY(other.adsMain->locate(QStringLiteral("GUID"), guid));
    QCOMPARE(other.adsMain->asString(QStringLiteral("PerUnit")), QStringLiteral("за страницу (другое место)"));
    QCOMPARE(other.adsMain->asCurrency(QStringLiteral("Summa")), Currency(7770000));
}

void TestCatalogueWindow::rateEditorCancelAndCloseBox()
{
    open();
    TfrmADDRECGSP &editor = *m_rateEditor;
    onModal(&editor, [&editor] {
        editor.cxDBVerticalGrid1DBEditorRow9->setPlainText(QStringLiteral("Не нужна"));
        editor.cxButton2->click();
    });
    m_commands->dxBarButton19Click();
    QCOMPARE(editor.result(), TfrmADDRECGSP::ResultCancel);
    onModal(&editor, [&editor] { editor.close(); });
    m_commands->dxBarButton19Click();
    QCOMPARE(storedRates(), 163);
    QCOMPARE(rows(), 163);

    // A double click on a row edits it; the close box drops the change.
    DataSet &rates = *m_dm->adsMain;
    rates.moveTo(5);
    const QString name = rates.asString(QStringLiteral("Name"));
    onModal(&editor, [&editor, name] {
        QCOMPARE(editor.cxDBVerticalGrid1DBEditorRow9->toPlainText(), name);
        editor.cxDBVerticalGrid1DBEditorRow9->setPlainText(QStringLiteral("Изменено"));
        editor.close();
    });
    RecordGrid &grid = *m_catalogue->cxGrid1DBTableView1;
    Q_EMIT grid.doubleClicked(grid.recordModel()->recordIndex(5, 2));
    QCOMPARE(rates.state(), DataSet::State::Browse);
    QCOMPARE(rates.asString(QStringLiteral("Name")), name);
    QVERIFY(errors().isEmpty());
}

void TestCatalogueWindow::deleteTheLastRow()
{
    open();
    type(m_catalogue->cxcombobox1, QStringLiteral("дубликата исполнительного листа, о восстановлении"));
    QCOMPARE(rows(), 1);
    m_prompts->queueButton(Prompts::Cancel);
    m_commands->dxBarButton22Click();
    QCOMPARE(rows(), 1);
    m_prompts->queueButton(Prompts::Ok);
    m_commands->dxBarButton22Click();
    QCOMPARE(rows(), 0);
    QCOMPARE(storedRates(), 162);
    const ScriptedPrompts::Asked &asked = m_prompts->asked().constLast();
    QCOMPARE(asked.message.text, QStringLiteral("Вы желаете удалить запись?"));
    QCOMPARE(asked.message.caption, QStringLiteral("Удаление записи"));
    QVERIFY(asked.message.icon == Prompts::Icon::Question);
    // Nothing left: delete asks nothing, change and choose are off.
    QVERIFY(!m_catalogue->dxBarButton4->isEnabled());
    QVERIFY(!m_catalogue->dxBarButton5->isEnabled());
    m_commands->dxBarButton22Click();
    m_commands->dxBarButton21Click();
    QCOMPARE(m_prompts->asked().size(), 2);
    QCOMPARE(storedRates(), 162);
}

void TestCatalogueWindow::typesEditorAddsAType()
{
    open();
    TfrmEdType &types = *m_typesEditor;
    TfrmADDrec &record = *m_typeEditor;
    bool stayedOpen = false;
    QString caption;
    QSize typesSize;
    onModal(&types, [&] {
        QCOMPARE(types.viewTag(), TfrmEdType::TypesView);
        typesSize = types.size();
        onModal(&record, [&] {
            caption = record.Label1->text();
            record.cxDBTextEdit1->setText(QString(256, QChar(u'т'))); // the store takes 255
            record.cxButton2->click();
            stayedOpen = record.isVisible();
            record.cxDBTextEdit1->setText(QStringLiteral("Апостиль"));
            record.cxDBMemo1->setPlainText(QStringLiteral("ст. 333.33"));
            record.cxButton2->click();
        });
        types.cxButton1->click();
        types.cxButton3->click();
    });
    m_commands->cxComboBox2PropertiesButtonClick();
    QVERIFY(stayedOpen);
    QCOMPARE(caption, QStringLiteral("Тип госпошлины"));
    QCOMPARE(record.windowTitle(), QStringLiteral("Тип госпошлины"));
    QCOMPARE(errors().size(), 1);
    // The catalogue's type box lists it before "Все"; the rate editor offers it.
    QComboBox &box = *m_catalogue->cxComboBox2;
    QVERIFY(box.findText(QStringLiteral("Апостиль")) >= 0);
    QCOMPARE(box.itemText(box.count() - 1), QStringLiteral("Все"));
    QVERIFY(m_rateEditor->cxDBVerticalGrid1DBEditorRow1->findText(QStringLiteral("Апостиль")) >= 0);
    QCOMPARE(box.currentText(), QStringLiteral("Все"));

    QCOMPARE(typesSize, QSize(416, 439));

    // The subtype box's editor shows the subtypes and adds a subtype; the window is as wide
    // as a subtype's dates and GUID need to read whole.
    QString guidCut;
    onModal(&types, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&types));
        RecordGrid &subtypes = *types.cxGrid1DBTableView2;
        const QFontMetrics metrics(subtypes.font());
        for (int column = 1; column < 4; ++column) {
            const QString text = subtypes.model()->index(0, column).data().toString();
            if (metrics.horizontalAdvance(text) + 6 > subtypes.columnWidth(column))
                guidCut += text + QLatin1Char(' ');
        }
        onModal(&record, [&] {
            caption = record.windowTitle();
            record.cxDBTextEdit1->setText(QStringLiteral("Консульство"));
            record.cxButton2->click();
        });
        types.cxButton1->click();
        types.cxButton3->click();
    });
    m_commands->cxComboBox3PropertiesButtonClick();
    QVERIFY2(guidCut.isEmpty(), qPrintable(guidCut));
    QVERIFY(types.width() > 416);
    QCOMPARE(caption, QStringLiteral("Подтип госпошлины"));
    QVERIFY(m_catalogue->cxComboBox3->findText(QStringLiteral("Консульство")) >= 0);
}

void TestCatalogueWindow::typesEditorDropsPendingGridRowOnClose()
{
    open(false);
    TfrmEdType &types = *m_typesEditor;
    onModal(&types, [&types] {
        // An empty list: nothing to change or delete.
        QVERIFY(!types.cxButton4->isEnabled());
        QVERIFY(!types.cxButton5->isEnabled());
        QTest::keyClick(types.cxGrid1DBTableView1, Qt::Key_Insert);
        QVERIFY(types.cxButton4->isEnabled());
        types.cxGrid1DBTableView1->model()->setData(
            types.cxGrid1DBTableView1->model()->index(0, 0), QStringLiteral("В сетке"));
        types.close();
    });
    m_commands->cxComboBox2PropertiesButtonClick();
    QCOMPARE(m_dm->ADODataSet1->recordCount(), 0);
    QCOMPARE(m_catalogue->cxComboBox2->count(), 1);

    onModal(&types, [&types] {
        QTest::keyClick(types.cxGrid1DBTableView1, Qt::Key_Insert);
        types.cxGrid1DBTableView1->model()->setData(
            types.cxGrid1DBTableView1->model()->index(0, 0), QStringLiteral("В сетке"));
        types.cxButton3->click();
    });
    m_commands->cxComboBox2PropertiesButtonClick();
    QCOMPARE(m_catalogue->cxComboBox2->itemText(0), QStringLiteral("В сетке"));
    QVERIFY(errors().isEmpty());
}

void TestCatalogueWindow::searchHistoryWrittenWhenItChanges()
{
    const QString folder = m_environment->home() + QStringLiteral("/data/");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("settings")));
    QFile empty(folder + QStringLiteral("settings/lastsearch"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    m_commands->loadSearchHistory(folder);
    open();
    type(m_catalogue->cxcombobox1, QStringLiteral("арбитраж"));
    Q_EMIT m_catalogue->cxcombobox1->lineEdit()->editingFinished();
    // On the disk at once, not only when the window goes.
    QCOMPARE(
        readListFile(folder + QStringLiteral("settings/lastsearch")).entries, QStringList{QStringLiteral("арбитраж")});
}

// Each box keeps the texts confirmed in it during the run on top of its list, the search
// box's history apart; "Все" stays the last entry, and a refill from the store keeps them.
void TestCatalogueWindow::typeAndSubtypeListsKeepWhatWasConfirmed()
{
    open();
    QComboBox &types = *m_catalogue->cxComboBox2;
    QComboBox &subtypes = *m_catalogue->cxComboBox3;
    const QStringList stored = items(&types);
    QCOMPARE(stored.constLast(), QStringLiteral("Все"));
    QVERIFY(stored.contains(QStringLiteral("Нотариальные")));

    type(&types, QStringLiteral("Нотариальные"));
    confirm(&types);
    type(&types, QStringLiteral("Апостиль"));
    confirm(&types);
    // A text that differs only in letter case is the entry already there.
    type(&types, QStringLiteral("нотариальные"));
    confirm(&types);
    type(&types, QStringLiteral("Все"));
    confirm(&types);
    QStringList expected = {QStringLiteral("Нотариальные"), QStringLiteral("Апостиль")};
    for (const QString &entry : stored) {
        if (!expected.contains(entry))
            expected << entry;
    }
    QCOMPARE(items(&types), expected);
    QCOMPARE(types.currentText(), QStringLiteral("Все"));

    // Picking from the drop-down confirms too; the subtype box has a list of its own.
    const int court = subtypes.findText(QStringLiteral("Мировые судьи"));
    QVERIFY(court > 0);
    subtypes.setCurrentIndex(court);
    Q_EMIT subtypes.activated(court);
    QCOMPARE(subtypes.itemText(0), QStringLiteral("Мировые судьи"));
    QCOMPARE(subtypes.findText(QStringLiteral("Апостиль")), -1);
    QCOMPARE(subtypes.itemText(subtypes.count() - 1), QStringLiteral("Все"));

    // The lists refilled from the store keep the run's texts; the search history saw none.
    m_commands->preloadlist(0);
    QCOMPARE(items(&types), expected);
    QVERIFY(m_commands->searchHistory().entries().isEmpty());
    QVERIFY(errors().isEmpty());
}

void TestCatalogueWindow::searchForAllListsDescribedRates()
{
    open();
    addUndescribedRate();
    m_catalogue->hide();
    m_dm->adsMain->close();
    // Before any search or filter, every rate.
    m_catalogue->show();
    QCOMPARE(rows(), 164);
    // A search for "Все", or for nothing, finds the rates that have a description.
    type(m_catalogue->cxcombobox1, QStringLiteral("суд"));
    type(m_catalogue->cxcombobox1, QStringLiteral("Все"));
    QCOMPARE(rows(), 163);
    m_catalogue->cxcombobox1->setCurrentText(QString());
    QCOMPARE(rows(), 163);
    // The type and subtype boxes at "Все" list every rate, described or not.
    m_catalogue->cxComboBox2->setCurrentText(QStringLiteral("Судебные"));
    const int courts = rows();
    m_catalogue->cxComboBox2->setCurrentText(QStringLiteral("Все"));
    QCOMPARE(rows(), 164);
    // A search after the type narrows the type's rates to those described.
    m_catalogue->cxComboBox2->setCurrentText(QStringLiteral("Судебные"));
    QCOMPARE(rows(), courts);
    type(m_catalogue->cxcombobox1, QStringLiteral("Все"));
    QCOMPARE(rows(), courts - 1);
    QVERIFY(errors().isEmpty());
}

// A showing lists the rates the last filter left, a rate added since among them, without
// reading the store again; the next change of a box reads them.
void TestCatalogueWindow::showingKeepsTheRowsOfTheLastFilter()
{
    open();
    type(m_catalogue->cxcombobox1, QStringLiteral("ДубликатА"));
    QCOMPARE(rows(), 2);
    addUndescribedRate(); // matches no search
    const QString added = m_dm->adsMain->asString(QStringLiteral("GUID"));
    QCOMPARE(rows(), 3);
    m_catalogue->hide();
    m_catalogue->show();
    QCOMPARE(rows(), 3);

    // Another copy of the program gives it a description the search finds; a showing does
    // not read it, a change of the search does.
    TDM other;
    other.openStore(m_store->path);
    QVERIFY(other.adsMain->locate(QStringLiteral("GUID"), added));
    other.adsMain->edit();
    other.adsMain->setString(QStringLiteral("Name"), QStringLiteral("Выдача дубликата справки"));
    other.adsMain->post();
    m_catalogue->hide();
    m_catalogue->show();
    QCOMPARE(rows(), 3);
    QVERIFY(m_dm->adsMain->locate(QStringLiteral("GUID"), added));
    QVERIFY(m_dm->adsMain->isNull(QStringLiteral("Name")));
    QCOMPARE(m_catalogue->cxcombobox1->currentText(), QStringLiteral("ДубликатА"));
    type(m_catalogue->cxcombobox1, QStringLiteral("ДубликатА справки"));
    QCOMPARE(rows(), 1);
    QVERIFY(m_dm->adsMain->locate(QStringLiteral("GUID"), added));
    QCOMPARE(m_dm->adsMain->asString(QStringLiteral("Name")), QStringLiteral("Выдача дубликата справки"));
    QVERIFY(errors().isEmpty());
}

void TestCatalogueWindow::gridReadsThePagesItShows()
{
    open();
    RecordGrid &grid = *m_catalogue->cxGrid1DBTableView1;
    DataSet &rates = *m_dm->adsMain;
    // The model tester reads pages of its own; the window shown anew reads its rates again.
    m_gridTester.reset();
    m_catalogue->hide();
    rates.close();
    m_catalogue->show();
    QScrollBar &scroll = *grid.verticalScrollBar();
    // The grid reads on while the last row it has read is shown whole.
    auto lastReadShown = [&grid, &rates] {
        const QRect last = grid.visualRect(grid.recordModel()->recordIndex(rates.fetchedCount() - 1));
        return grid.viewport()->rect().contains(last);
    };
    QTest::qWait(0);
    QCOMPARE(rates.fetchedCount(), rates.pageSize());
    QVERIFY(!lastReadShown());

    // Moving among the rows shown, a new width and a search that keeps the current rate lay
    // the rows out again and read no page they do not show.
    grid.setCurrentIndex(grid.recordModel()->recordIndex(2));
    m_catalogue->resize(m_catalogue->width() + 60, m_catalogue->height() + 20);
    QTest::qWait(0);
    type(m_catalogue->cxcombobox1, QStringLiteral("а"));
    QTest::qWait(0);
    QCOMPARE(rates.recNo(), 2);
    QCOMPARE(rates.fetchedCount(), rates.pageSize());

    // Scrolling to the end reads the next page.
    scroll.setValue(scroll.maximum());
    QTest::qWait(0);
    QCOMPARE(rates.fetchedCount(), 2 * rates.pageSize());

    // A grid taller than its first page reads on until its rows fill it.
    rates.setPageSize(2);
    type(m_catalogue->cxcombobox1, QStringLiteral("Все"));
    for (int i = 0; i < 20 && lastReadShown() && rates.canFetchMore(); ++i)
        QTest::qWait(0);
    QVERIFY(rates.fetchedCount() > 2);
    QVERIFY(rates.canFetchMore());
    QVERIFY(!lastReadShown());
    QVERIFY(errors().isEmpty());
}

void TestCatalogueWindow::gridDrawsNoLinesBetweenRecords()
{
    open();
    RecordGrid &grid = *m_catalogue->cxGrid1DBTableView1;
    grid.selectionModel()->clear();
    QTest::qWait(0);
    // The bottom pixel row of a record: nothing but the background across the grid.
    const QRect record = grid.visualRect(grid.recordModel()->recordIndex(1));
    QVERIFY(record.isValid());
    auto linePixels = [&grid, &record] {
        const QImage image = grid.viewport()->grab().toImage();
        const QRgb base = grid.palette().color(QPalette::Base).rgb();
        int other = 0;
        for (int x = 0; x < image.width(); ++x)
            other += image.pixel(x, record.bottom() * image.height() / grid.viewport()->height()) != base;
        return other;
    };
    QCOMPARE(linePixels(), 0);
    // What the check sees where a line is drawn.
    grid.setRecordLines(true);
    QVERIFY(linePixels() > grid.viewport()->width() / 2);
}

// The rate editor's rows: the user drags a caption's lower edge to make a row higher, a
// multi-line row grows until its text shows whole, and the rows scroll to the editor that
// takes the keyboard.
void TestCatalogueWindow::rateEditorRowsResizeAndGrow()
{
    open();
    TfrmADDRECGSP &editor = *m_rateEditor;
    EditorRowGrid &grid = *editor.cxDBVerticalGrid1;
    QSize size;
    int captions = 0, nameHeight = 0, dragged = -1, draggedFrom = 0, conditionFrom = 0, conditionTo = 0;
    int conditionScroll = -1, rowsScroll = 0;
    bool nameShown = false;
    QWidget *tabFromName = nullptr, *tabFromSubtype = nullptr;
    onModal(&editor, [&] {
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        size = editor.size();
        captions = grid.captionWidth();
        nameHeight = grid.rowHeight(grid.rowOf(editor.cxDBVerticalGrid1DBEditorRow9));
        rowsScroll = grid.verticalScrollBar()->maximum();

        // A drag of the lower edge of "Подтип госпошлины" 40 pixels down.
        QHeaderView &header = *grid.verticalHeader();
        dragged = grid.rowOf(editor.cxDBVerticalGrid1DBEditorRow3);
        draggedFrom = grid.rowHeight(dragged);
        const QPoint edge(header.width() / 2, header.sectionViewportPosition(dragged) + draggedFrom - 1);
        QTest::mousePress(header.viewport(), Qt::LeftButton, {}, edge);
        QTest::mouseMove(header.viewport(), edge + QPoint(0, 20));
        QTest::mouseMove(header.viewport(), edge + QPoint(0, 40));
        QTest::mouseRelease(header.viewport(), Qt::LeftButton, {}, edge + QPoint(0, 40));

        // Six lines of condition: the row grows until the box shows them all.
        const int condition = grid.rowOf(editor.cxDBVerticalGrid1DBEditorRow2);
        conditionFrom = grid.rowHeight(condition);
        editor.cxDBVerticalGrid1DBEditorRow2->setPlainText(
            QStringLiteral("Первая строка\nвторая\nтретья\nчетвёртая\nпятая\nи шестая строка условия"));
        QApplication::processEvents();
        conditionTo = grid.rowHeight(condition);
        conditionScroll = editor.cxDBVerticalGrid1DBEditorRow2->verticalScrollBar()->maximum();

        // The description, last of the rows, is scrolled to when it takes the keyboard.
        editor.cxDBVerticalGrid1DBEditorRow9->setFocus();
        QApplication::processEvents();
        const QRect shown = grid.visualRect(grid.model()->index(grid.rowOf(editor.cxDBVerticalGrid1DBEditorRow9), 0));
        nameShown = grid.viewport()->rect().contains(shown);
        // Tab walks the rows in their order, then the buttons.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tabFromName = QApplication::focusWidget();
        editor.cxDBVerticalGrid1DBEditorRow3->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        tabFromSubtype = QApplication::focusWidget();
        editor.cxButton2->click();
    });
    m_commands->dxBarButton21Click();
    QCOMPARE(size, QSize(652, 385));
    QVERIFY2(captions >= 172, qPrintable(QString::number(captions)));
    QCOMPARE(nameHeight, 107);
    QVERIFY2(rowsScroll > 0, "the rows are higher than the grid: they scroll");
    QCOMPARE(grid.rowHeight(dragged), draggedFrom + 40);
    QVERIFY2(conditionTo > conditionFrom, qPrintable(QStringLiteral("%1 -> %2").arg(conditionFrom).arg(conditionTo)));
    QCOMPARE(conditionScroll, 0);
    QVERIFY(nameShown);
    QCOMPARE(tabFromName, editor.cxButton1);
    QCOMPARE(tabFromSubtype, editor.cxDBVerticalGrid1DBEditorRow4);
    QCOMPARE(editor.result(), TfrmADDRECGSP::ResultCancel);
}

QTEST_MAIN(TestCatalogueWindow)
#include "tst_cataloguewindow.moc"
