#include "calc/CalcCheckGroup.h"
#include "calc/CalcMoneyEdit.h"
#include "calc/CalcRadioGroup.h"
#include "calc/VersionInForce.h"
#include "calc/uCalcGSP.h"
#include "calc/uGSPEnginee.h"
#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/ScriptedPrompts.h"
#include "platform/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include "tests/support/ModalSteps.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLibrary>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

const QString PluginFolder = QStringLiteral(VELDORA_CALC_TEST_PLUGINS "/");

QString requests(const char *file)
{
    QLibrary library(PluginFolder + QString::fromLatin1(file));
    const auto hook = reinterpret_cast<const char *(*)()>(library.resolve("GSPTestRequests"));
    return hook != nullptr ? QString::fromUtf8(hook()) : QStringLiteral("<no hook>");
}

void clearRequests(const char *file)
{
    QLibrary library(PluginFolder + QString::fromLatin1(file));
    if (const auto hook = reinterpret_cast<void (*)()>(library.resolve("GSPTestClear")))
        hook();
}

QString labelOf(const QWidget *window, const QWidget *field)
{
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy() == field)
            return label->text();
    }
    return QStringLiteral("<no label>");
}

QStringList comboItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

// An amount of the test tables in Currency.
Currency rub(double amount)
{
    return currencyFromDouble(amount);
}

// The shown text of a money box, "" when empty.
QString shown(const CalcMoneyEdit *edit)
{
    return edit->text();
}

} // namespace

class TestCalcGSP : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void controlsAndInitialState();
    void noPluginFound();
    void restoresCountryAndVersion_data();
    void restoresCountryAndVersion();
    void firstStartVersionInForce_data();
    void firstStartVersionInForce();
    void switchingRebuildsInputs();
    void versionRememberedOnOkOnly();
    void requestReachesPlugin_data();
    void requestReachesPlugin();
    void calculatesOnlyWhileShown();
    void throwingPluginExplains();
    void combinedTotal_data();
    void combinedTotal();
    void surchargeOrRefund_data();
    void surchargeOrRefund();
    void distribution_data();
    void distribution();
    void okHandsBackResult();
    void keyboardOrder();
    void longListsScroll();
    void moneyEdit_data();
    void moneyEdit();

private:
    std::unique_ptr<TCalcGSPfrm> makeWindow(const QString &folder = PluginFolder);
    QString readSetting(const QString &name) const;
    void writeSettings(const std::optional<QString> &country, const std::optional<int> &subVersion);

    std::unique_ptr<TestEnvironment> m_env;
    ScriptedPrompts *m_prompts = nullptr;
};

void TestCalcGSP::initTestCase()
{
    TestEnvironment::enterTestMode();
    QVERIFY2(QFileInfo::exists(PluginFolder + QStringLiteral("a_alpha.dll")), "test plug-ins not built");
}

void TestCalcGSP::init()
{
    m_env = std::make_unique<TestEnvironment>(TestEnvironment::TemporaryHome);
    auto prompts = std::make_unique<ScriptedPrompts>();
    m_prompts = prompts.get();
    Prompts::install(std::move(prompts));
    // A year in which of Testland's versions only Alpha (2010 - 9999) is in force, so that a
    // first start chooses the first entry; Beta begins in 2020.
    Clock::install(std::make_unique<FixedClock>(QDateTime(QDate(2015, 6, 1), QTime(12, 0))));
}

void TestCalcGSP::cleanup()
{
    Clock::install(nullptr);
    Prompts::install(nullptr);
    m_prompts = nullptr;
    m_env.reset();
}

std::unique_ptr<TCalcGSPfrm> TestCalcGSP::makeWindow(const QString &folder)
{
    return std::make_unique<TCalcGSPfrm>(nullptr, folder);
}

QString TestCalcGSP::readSetting(const QString &name) const
{
    const SettingsStore store;
    return store.contains(name) ? store.readString(name) : QStringLiteral("<none>");
}

void TestCalcGSP::writeSettings(const std::optional<QString> &country, const std::optional<int> &subVersion)
{
    SettingsStore store;
    if (country)
        store.writeString(QStringLiteral("Country"), *country);
    if (subVersion)
        store.writeInteger(QStringLiteral("SubVersion"), *subVersion);
}

void TestCalcGSP::controlsAndInitialState()
{
    const auto window = makeWindow(m_env->filePath(QStringLiteral("Plugins/")));
    QCOMPARE(window->windowTitle(), QStringLiteral("Расчет госпошлины"));
    QVERIFY(window->minimumSize() == window->maximumSize());

    const QTabWidget *tabs = window->cxPageControl1;
    QCOMPARE(tabs->count(), 4);
    QCOMPARE(tabs->currentIndex(), 0);
    const QStringList tabTexts{QStringLiteral("Простой"), QStringLiteral("Сводный"), QStringLiteral("Доплата/возврат"),
        QStringLiteral("Распределение")};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(tabs->tabText(i), tabTexts.at(i));

    // Every named control, found by its name, with its label.
    const struct {
        const char *name;
        const char *kind;
        QString label;
    } controls[] = {
        {"cxComboBox3", "QComboBox", QStringLiteral("Страна")},
        {"cxComboBox2", "QComboBox", QStringLiteral("Вид госпошлины")},
        {"gosp_summ", "CalcMoneyEdit", QStringLiteral("Цена иска")},
        {"cxCurrencyEdit1", "CalcMoneyEdit", QStringLiteral("МРОТ")},
        {"GOSP_result", "CalcMoneyEdit", QStringLiteral("Результат")},
        {"gosp_resmemo", "QPlainTextEdit", QStringLiteral("Как велся расчет")},
        {"cxCurrencyEdit5", "CalcMoneyEdit", QStringLiteral("Госпошлина (имущественный характер)")},
        {"cxCurrencyEdit6", "CalcMoneyEdit", QStringLiteral("Госпошлина (неимущественный характер)")},
        {"cxCurrencyEdit7", "CalcMoneyEdit", QStringLiteral("Дополнительно прибавить")},
        {"cxCurrencyEdit10", "CalcMoneyEdit", QStringLiteral("Дополнительно прибавить")},
        {"cxCurrencyEdit11", "CalcMoneyEdit", QStringLiteral("Всего")},
        {"cxCurrencyEdit15", "CalcMoneyEdit", QStringLiteral("Цена иска")},
        {"cxCurrencyEdit16", "CalcMoneyEdit", QStringLiteral("Госпошлина")},
        {"cxCurrencyEdit13", "CalcMoneyEdit", QStringLiteral("Цена иска")},
        {"cxCurrencyEdit14", "CalcMoneyEdit", QStringLiteral("Госпошлина")},
        {"cxCurrencyEdit12", "CalcMoneyEdit", QStringLiteral("К доплате / к возврату")},
        {"cxCurrencyEdit17", "CalcMoneyEdit", QStringLiteral("Цена иска")},
        {"cxCurrencyEdit18", "CalcMoneyEdit", QStringLiteral("Госпошлина")},
        {"cxCurrencyEdit19", "CalcMoneyEdit", QStringLiteral("Удовлетворено")},
        {"cxCurrencyEdit20", "CalcMoneyEdit", QStringLiteral("Отказано")},
        {"cxCurrencyEdit21", "CalcMoneyEdit", QStringLiteral("Истцу")},
        {"cxCurrencyEdit22", "CalcMoneyEdit", QStringLiteral("Ответчику")},
    };
    for (const auto &control : controls) {
        const QWidget *widget = window->findChild<QWidget *>(QString::fromLatin1(control.name));
        QVERIFY2(widget != nullptr, control.name);
        QVERIFY2(widget->inherits(control.kind), control.name);
        QCOMPARE(labelOf(window.get(), widget), control.label);
    }
    for (const char *name : {"GOSP_result", "cxCurrencyEdit16", "cxCurrencyEdit14", "cxCurrencyEdit18",
             "cxCurrencyEdit20", "cxCurrencyEdit22"})
        QVERIFY2(window->findChild<CalcMoneyEdit *>(QString::fromLatin1(name))->isReadOnly(), name);
    for (const char *name : {"gosp_summ", "cxCurrencyEdit11", "cxCurrencyEdit12", "cxCurrencyEdit21"})
        QVERIFY2(!window->findChild<CalcMoneyEdit *>(QString::fromLatin1(name))->isReadOnly(), name);
    QVERIFY(!window->cxCurrencyEdit20->isEnabled());
    QVERIFY(window->cxLabel12->font().bold());
    QCOMPARE(window->cxLabel2->objectName(), QStringLiteral("cxLabel2"));
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("cxButton2"))->text(), QStringLiteral("OK"));
    QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("cxButton1"))->text(), QStringLiteral("Отмена"));

    // The groups before any plug-in's options arrive.
    QCOMPARE(window->issou_chk->title(), QStringLiteral(" Суд "));
    QCOMPARE(window->issou_chk->items(),
        (QStringList{QStringLiteral("Суд общей юрисдикции"), QStringLiteral("Арбитражный суд")}));
    QCOMPARE(window->cxRadioGroup3->title(), QStringLiteral(" Инстанция "));
    QCOMPARE(window->cxRadioGroup3->items(),
        (QStringList{QStringLiteral("Первая инстанция"), QStringLiteral("Апелляция / кассация"),
            QStringLiteral("Надзорная инстанция")}));
    QCOMPARE(window->cxRadioGroup1->title(), QStringLiteral(" Плательщик "));
    QCOMPARE(window->cxRadioGroup1->items(),
        (QStringList{QStringLiteral("Юридическое лицо"), QStringLiteral("Физическое лицо")}));
    for (const CalcRadioGroup *group : {window->issou_chk, window->cxRadioGroup3, window->cxRadioGroup1})
        QCOMPARE(group->itemIndex(), 0);
    QCOMPARE(window->cxCheckGroup1->count(), 0);
    QCOMPARE(window->cxComboBox3->count(), 0);
    QCOMPARE(window->cxComboBox2->count(), 0);
}

void TestCalcGSP::noPluginFound()
{
    const auto window = makeWindow(m_env->filePath(QStringLiteral("Plugins/")));
    window->show();
    window->gosp_summ->setValue(rub(1000));
    window->cxCurrencyEdit15->setValue(rub(1000));
    window->cxCurrencyEdit13->setValue(rub(500));
    window->cxCurrencyEdit17->setValue(rub(1000));
    window->cxCurrencyEdit19->setValue(rub(100));
    window->cxCurrencyEdit6->setValue(rub(-5));

    QCOMPARE(window->resultValue(), 0.0);
    QCOMPARE(shown(window->GOSP_result), QString());
    QVERIFY(window->gosp_resmemo->toPlainText().isEmpty());
    QCOMPARE(shown(window->cxCurrencyEdit16), QString());
    QCOMPARE(window->cxLabel12->text(), QStringLiteral("К доплате / к возврату"));
    QCOMPARE(shown(window->cxCurrencyEdit20), QStringLiteral("900,00"));
    QCOMPARE(shown(window->cxCurrencyEdit18), QString());
    QCOMPARE(shown(window->cxCurrencyEdit21), QString());
    QCOMPARE(shown(window->cxCurrencyEdit11), QStringLiteral("-5,00"));
    QVERIFY(m_prompts->asked().isEmpty());
    QCOMPARE(readSetting(QStringLiteral("Country")), QStringLiteral("<none>"));
}

void TestCalcGSP::restoresCountryAndVersion_data()
{
    QTest::addColumn<std::optional<QString>>("savedCountry");
    QTest::addColumn<std::optional<int>>("savedSubVersion");
    QTest::addColumn<QString>("country");
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("sudTitle"); // the court group tells which plug-in is active

    const QString alpha = QStringLiteral(" Суд (тест) ");
    const QString none = QStringLiteral(" Суд ");
    using C = std::optional<QString>;
    using V = std::optional<int>;
    QTest::newRow("nothing saved") << C() << V() << QStringLiteral("Testland") << 0 << alpha;
    QTest::newRow("second version") << C(QStringLiteral("Testland")) << V(1) << QStringLiteral("Testland") << 1 << none;
    QTest::newRow("other country") << C(QStringLiteral("Otherland")) << V() << QStringLiteral("Otherland") << 0 << none;
    QTest::newRow("letter case of the list")
        << C(QStringLiteral("otherland")) << V(0) << QStringLiteral("Otherland") << 0 << none;
    QTest::newRow("version beyond the list")
        << C(QStringLiteral("Testland")) << V(2) << QStringLiteral("Testland") << -1 << none;
    QTest::newRow("negative version") << C() << V(-1) << QStringLiteral("Testland") << -1 << none;
    QTest::newRow("country gone: the first")
        << C(QStringLiteral("Atlantis")) << V(0) << QStringLiteral("Testland") << 0 << alpha;
}

void TestCalcGSP::restoresCountryAndVersion()
{
    QFETCH(std::optional<QString>, savedCountry);
    QFETCH(std::optional<int>, savedSubVersion);
    QFETCH(QString, country);
    QFETCH(int, version);
    QFETCH(QString, sudTitle);

    writeSettings(savedCountry, savedSubVersion);
    const auto window = makeWindow();
    QCOMPARE(comboItems(window->cxComboBox3),
        (QStringList{QStringLiteral("Testland"), QStringLiteral("Errorland"), QStringLiteral("Cland"),
            QStringLiteral("Otherland")}));
    QCOMPARE(window->cxComboBox3->currentText(), country);
    QCOMPARE(window->manager().Country(), country);
    QCOMPARE(window->cxComboBox2->currentIndex(), version);
    QCOMPARE(window->manager().HasCalculator(), version >= 0);
    QCOMPARE(window->issou_chk->title(), sudTitle);
    // Creating the window writes nothing: only "OK" remembers a choice.
    const QString subVersionBefore = savedSubVersion ? QString::number(*savedSubVersion) : QStringLiteral("<none>");
    QCOMPARE(readSetting(QStringLiteral("Country")), savedCountry.value_or(QStringLiteral("<none>")));
    QCOMPARE(readSetting(QStringLiteral("SubVersion")), subVersionBefore);
    QVERIFY(m_prompts->asked().isEmpty());

    if (version < 0) {
        // Until the user picks a version nothing is computed.
        window->show();
        window->gosp_summ->setValue(rub(1000));
        QCOMPARE(shown(window->GOSP_result), QStringLiteral("0,00"));
        window->cxComboBox2->setCurrentIndex(0);
        QVERIFY(window->manager().HasCalculator());
        QCOMPARE(readSetting(QStringLiteral("SubVersion")), subVersionBefore);
        window->cxButton2->click();
        QCOMPARE(readSetting(QStringLiteral("SubVersion")), QStringLiteral("0"));
        QCOMPARE(readSetting(QStringLiteral("Country")), country);
        QCOMPARE(window->savedSubVersion(), 0);
    }
}

// Nothing saved: the window starts on the version in force today, the one that began last if
// several are; a saved position is restored whatever the date. Testland lists Alpha
// (2010 - 9999) and Beta (2020 - 9998); Otherland one version from 2001.
void TestCalcGSP::firstStartVersionInForce_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<std::optional<QString>>("savedCountry");
    QTest::addColumn<std::optional<int>>("savedSubVersion");
    QTest::addColumn<int>("version");
    using C = std::optional<QString>;
    using V = std::optional<int>;
    QTest::newRow("Beta, the newer, in force") << QDate(2026, 1, 15) << C() << V() << 1;
    QTest::newRow("Beta's first year") << QDate(2020, 1, 1) << C() << V() << 1;
    QTest::newRow("Beta's last year") << QDate(9998, 12, 31) << C() << V() << 1;
    QTest::newRow("only Alpha, which has no end") << QDate(9999, 6, 1) << C() << V() << 0;
    QTest::newRow("only Alpha") << QDate(2019, 12, 31) << C() << V() << 0;
    QTest::newRow("none in force: the first") << QDate(2005, 3, 1) << C() << V() << 0;
    QTest::newRow("country saved, version not") << QDate(2026, 1, 15) << C(QStringLiteral("Testland")) << V() << 1;
    QTest::newRow("a saved choice wins") << QDate(2026, 1, 15) << C(QStringLiteral("Testland")) << V(0) << 0;
    QTest::newRow("saved beyond the list stays unselected") << QDate(2026, 1, 15) << C() << V(5) << -1;
    QTest::newRow("another country") << QDate(2026, 1, 15) << C(QStringLiteral("Otherland")) << V() << 0;
}

void TestCalcGSP::firstStartVersionInForce()
{
    QFETCH(QDate, today);
    QFETCH(std::optional<QString>, savedCountry);
    QFETCH(std::optional<int>, savedSubVersion);
    QFETCH(int, version);

    Clock::install(std::make_unique<FixedClock>(QDateTime(today, QTime(9, 0))));
    writeSettings(savedCountry, savedSubVersion);
    const auto window = makeWindow();
    QCOMPARE(window->cxComboBox2->currentIndex(), version);
    QCOMPARE(window->manager().HasCalculator(), version >= 0);
    // Beta's court group is hidden and keeps the default title; Alpha's has its own.
    if (version >= 0 && window->manager().Country() == QStringLiteral("Testland"))
        QCOMPARE(window->issou_chk->title(), version == 0 ? QStringLiteral(" Суд (тест) ") : QStringLiteral(" Суд "));
    // Remembered once the user takes it with "OK", like any other choice.
    window->cxButton2->click();
    QCOMPARE(readSetting(QStringLiteral("SubVersion")),
        version >= 0 ? QString::number(version) : QString::number(*savedSubVersion));
    QCOMPARE(window->savedSubVersion(), version >= 0 ? version : *savedSubVersion);
}

void TestCalcGSP::switchingRebuildsInputs()
{
    const auto window = makeWindow();
    window->show();
    QCOMPARE(window->cxComboBox2->currentIndex(), 0);
    QCOMPARE(window->issou_chk->items(), (QStringList{QStringLiteral("Суд А"), QStringLiteral("Суд Б")}));
    QCOMPARE(window->cxRadioGroup3->title(), QStringLiteral(" Инстанция (тест) "));
    QVERIFY(window->cxLabel2->isVisible());
    QCOMPARE(window->cxLabel2->text(), QStringLiteral("МРОТ, руб."));
    QCOMPARE(shown(window->cxCurrencyEdit1), QStringLiteral("100,00"));
    QCOMPARE(window->cxCheckGroup1->count(), 3);
    window->cxCheckGroup1->box(1)->setChecked(true);
    window->issou_chk->setItemIndex(1);

    // The second version: the court group is hidden and keeps alpha's entries, the instance
    // group is enabled with no entries, МРОТ hidden but filled.
    window->cxComboBox2->setCurrentIndex(1);
    QVERIFY(!window->issou_chk->isVisible());
    QCOMPARE(window->issou_chk->items(), (QStringList{QStringLiteral("Суд А"), QStringLiteral("Суд Б")}));
    QCOMPARE(window->issou_chk->title(), QStringLiteral(" Суд (тест) "));
    QCOMPARE(window->issou_chk->itemIndex(), 0);
    QVERIFY(window->cxRadioGroup3->isVisible());
    QVERIFY(window->cxRadioGroup3->items().isEmpty());
    QCOMPARE(window->cxRadioGroup3->itemIndex(), -1);
    QVERIFY(!window->cxLabel2->isVisible());
    QVERIFY(!window->cxCurrencyEdit1->isVisible());
    QCOMPARE(window->cxLabel2->text(), QStringLiteral("МРОТ"));
    QCOMPARE(shown(window->cxCurrencyEdit1), QStringLiteral("55,50"));
    QCOMPARE(window->cxCheckGroup1->title(), QStringLiteral(" Одна опция "));
    QCOMPARE(window->cxCheckGroup1->count(), 1);
    QVERIFY(!window->cxCheckGroup1->box(0)->isChecked());
    QVERIFY(window->cxCheckGroup1->box(0)->isEnabled());
    QCOMPARE(window->cxRadioGroup1->items().size(), 3);
    QCOMPARE(window->cxRadioGroup1->itemIndex(), 0);

    // Another country: its versions, the first activated.
    window->cxComboBox3->setCurrentIndex(3);
    QCOMPARE(comboItems(window->cxComboBox2), QStringList{QStringLiteral("2001 - Не ограничено (Other)")});
    QCOMPARE(window->cxComboBox2->currentIndex(), 0);
    QCOMPARE(window->cxRadioGroup1->title(), QStringLiteral("Кто платит"));
    QVERIFY(!window->cxRadioGroup3->isVisible());

    // Back: a group hidden before is rebuilt from the plug-in that enables it.
    window->cxComboBox3->setCurrentIndex(0);
    QCOMPARE(window->cxComboBox2->currentIndex(), 0);
    QVERIFY(window->issou_chk->isVisible());
    QVERIFY(window->cxRadioGroup3->isVisible());
    QCOMPARE(window->cxRadioGroup3->items().size(), 3);
    QCOMPARE(window->cxCheckGroup1->count(), 3);
    QVERIFY(m_prompts->asked().isEmpty());
}

// A version tried and cancelled is not offered at the next start; one taken with "OK" is. The
// window says when the version shown is not the one in force today (in 2015, Alpha).
void TestCalcGSP::versionRememberedOnOkOnly()
{
    const QString notInForce = QStringLiteral("сегодня не действует");
    {
        const auto window = makeWindow();
        window->show();
        QCOMPARE(window->cxComboBox2->currentIndex(), 0);
        QCOMPARE(window->versionWarning->text(), QString());
        window->cxComboBox2->setCurrentIndex(1);
        const QString beta = versionInfoAt(window->manager().ListOfInfo(), QStringLiteral("Testland"), 1);
        const QString warning = window->versionWarning->text();
        QVERIFY(!beta.isEmpty());
        QVERIFY2(warning.contains(notInForce) && warning.contains(beta), qPrintable(warning));
        window->cxButton1->click();
        QCOMPARE(readSetting(QStringLiteral("SubVersion")), QStringLiteral("<none>"));
        QCOMPARE(readSetting(QStringLiteral("Country")), QStringLiteral("<none>"));
    }
    {
        const auto window = makeWindow();
        QCOMPARE(window->cxComboBox2->currentIndex(), 0);
        window->show();
        window->cxComboBox2->setCurrentIndex(1);
        window->cxButton2->click();
        QCOMPARE(readSetting(QStringLiteral("SubVersion")), QStringLiteral("1"));
        QCOMPARE(readSetting(QStringLiteral("Country")), QStringLiteral("Testland"));
    }
    const auto window = makeWindow();
    QCOMPARE(window->cxComboBox2->currentIndex(), 1);
    QVERIFY(window->versionWarning->text().contains(notInForce));
    window->cxComboBox2->setCurrentIndex(0);
    QCOMPARE(window->versionWarning->text(), QString());
    QVERIFY(m_prompts->asked().isEmpty());
}

void TestCalcGSP::requestReachesPlugin_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("typedSum");
    QTest::addColumn<int>("sud");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QString>("echo");
    QTest::addColumn<QString>("result");

    QTest::newRow("all groups")
        << 0 << QStringLiteral("1 234,56") << 1 << QList<int>{0, 2}
        << QStringLiteral("sud=1 instance=2 face=1 opt=101 sum=12345600 mrot=1234567 calcString=1 calcValue=1")
        << QStringLiteral("249,38");
    QTest::newRow("four decimals, negative")
        << 0 << QStringLiteral("-12,3456") << 0 << QList<int>{}
        << QStringLiteral("sud=0 instance=2 face=1 opt=000 sum=-123456 mrot=1234567 calcString=1 calcValue=1")
        << QStringLiteral("-0,49");
    // The court group is hidden but still sent; the empty instance group sends -1.
    QTest::newRow("hidden and empty groups")
        << 1 << QStringLiteral("1000") << 1 << QList<int>{0}
        << QStringLiteral("sud=1 instance=-1 face=1 opt=1 sum=10000000 mrot=1234567 calcString=1 calcValue=1")
        << QStringLiteral("20,00");
}

void TestCalcGSP::requestReachesPlugin()
{
    QFETCH(int, version);
    QFETCH(QString, typedSum);
    QFETCH(int, sud);
    QFETCH(QList<int>, ticks);
    QFETCH(QString, echo);
    QFETCH(QString, result);

    const auto window = makeWindow();
    window->show();
    // The court is chosen before the switch, so that a hidden group's choice is what was left.
    window->issou_chk->button(sud)->click();
    window->cxComboBox2->setCurrentIndex(version);
    if (version == 1)
        window->issou_chk->setItemIndex(sud);
    window->cxRadioGroup3->setItemIndex(2);
    window->cxRadioGroup1->button(1)->click();
    for (const int tick : ticks)
        window->cxCheckGroup1->box(tick)->click();
    window->cxCurrencyEdit1->setValue(rub(123.4567));
    QTest::keyClicks(window->gosp_summ, typedSum);

    QCOMPARE(window->gosp_resmemo->toPlainText(), echo + QStringLiteral("\nвторая строка"));
    QCOMPARE(shown(window->GOSP_result), result);
    // The simple result feeds the other two tabs.
    QCOMPARE(shown(window->cxCurrencyEdit5), result);
    QCOMPARE(shown(window->cxCurrencyEdit11), result);
    QCOMPARE(window->cxCurrencyEdit15->value(), window->gosp_summ->value());
}

void TestCalcGSP::calculatesOnlyWhileShown()
{
    const auto window = makeWindow();
    clearRequests("a_alpha.dll");
    window->gosp_summ->setValue(rub(1000));
    window->issou_chk->setItemIndex(1);
    QCOMPARE(requests("a_alpha.dll"), QString());
    QCOMPARE(shown(window->GOSP_result), QString());

    window->show();
    window->gosp_summ->setValue(rub(2000));
    QCOMPARE(shown(window->GOSP_result), QStringLiteral("80,00"));
    // The request of the simple tab, then the two of "Доплата/возврат", which want no text.
    const QStringList lines = requests("a_alpha.dll").split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QVERIFY(
        lines.at(0).contains(QStringLiteral("sum=20000000 ")) && lines.at(0).contains(QStringLiteral("calcString=1")));
    QVERIFY(
        lines.at(1).contains(QStringLiteral("sum=20000000 ")) && lines.at(1).contains(QStringLiteral("calcString=0")));
    QVERIFY(lines.at(2).contains(QStringLiteral("sum=0 ")) && lines.at(2).contains(QStringLiteral("calcString=0")));

    // Setting the value it holds is no change: nothing is asked.
    clearRequests("a_alpha.dll");
    window->gosp_summ->setValue(rub(2000));
    window->issou_chk->setItemIndex(1);
    QCOMPARE(requests("a_alpha.dll"), QString());

    window->hide();
    window->gosp_summ->setValue(rub(3000));
    QCOMPARE(shown(window->GOSP_result), QStringLiteral("80,00"));
}

void TestCalcGSP::throwingPluginExplains()
{
    writeSettings(QStringLiteral("Errorland"), 0);
    const auto window = makeWindow();
    window->show();
    window->gosp_summ->setValue(rub(100));
    QCOMPARE(shown(window->GOSP_result), QStringLiteral("0,00"));
    QCOMPARE(window->gosp_resmemo->toPlainText(), QStringLiteral("Сбой в модуле: деление на ноль"));
}

void TestCalcGSP::combinedTotal_data()
{
    QTest::addColumn<QList<double>>("amounts"); // boxes 5 to 10
    QTest::addColumn<QString>("total");

    QTest::newRow("all") << QList<double>{1, 2, 3, 4, 5, 6.5} << QStringLiteral("21,50");
    QTest::newRow("negative as they are") << QList<double>{1000, -250.25, 0, 0, -1000, 0} << QStringLiteral("-250,25");
    QTest::newRow("large, grouped") << QList<double>{1234567.89, 0, 0, 0, 0, 1000000} << QStringLiteral("2 234 567,89");
}

void TestCalcGSP::combinedTotal()
{
    QFETCH(QList<double>, amounts);
    QFETCH(QString, total);

    // Needs no plug-in.
    const auto window = makeWindow(m_env->filePath(QStringLiteral("Plugins/")));
    CalcMoneyEdit *boxes[] = {window->cxCurrencyEdit5, window->cxCurrencyEdit6, window->cxCurrencyEdit7,
        window->cxCurrencyEdit8, window->cxCurrencyEdit9, window->cxCurrencyEdit10};
    for (int i = 0; i < 6; ++i)
        boxes[i]->setValue(rub(amounts.at(i)));
    QCOMPARE(shown(window->cxCurrencyEdit11).replace(QChar(0x00A0), QLatin1Char(' ')), total);
    // The total is editable and overwritten by the next change.
    window->cxCurrencyEdit11->setValue(rub(1));
    window->cxCurrencyEdit7->setValue(rub(amounts.at(2) + 1));
    QCOMPARE(window->cxCurrencyEdit11->value(),
        window->cxCurrencyEdit5->value() + window->cxCurrencyEdit6->value() + window->cxCurrencyEdit7->value()
            + window->cxCurrencyEdit8->value() + window->cxCurrencyEdit9->value() + window->cxCurrencyEdit10->value());
}

void TestCalcGSP::surchargeOrRefund_data()
{
    QTest::addColumn<double>("initial");
    QTest::addColumn<double>("changed");
    QTest::addColumn<QString>("initialDuty");
    QTest::addColumn<QString>("changedDuty");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("difference");

    // Alpha: 4 % of the price.
    QTest::newRow("equal duties") << 1000.0 << 1000.0 << QStringLiteral("40,00") << QStringLiteral("40,00")
                                  << QStringLiteral("К доплате") << QStringLiteral("0,00");
    QTest::newRow("smaller changed duty")
        << 100000.0 << 50000.0 << QStringLiteral("4 000,00") << QStringLiteral("2 000,00")
        << QStringLiteral("К возврату") << QStringLiteral("2 000,00");
    QTest::newRow("larger changed duty") << 50000.0 << 100000.0 << QStringLiteral("2 000,00")
                                         << QStringLiteral("4 000,00") << QStringLiteral("К доплате")
                                         << QStringLiteral("2 000,00");
}

void TestCalcGSP::surchargeOrRefund()
{
    QFETCH(double, initial);
    QFETCH(double, changed);
    QFETCH(QString, initialDuty);
    QFETCH(QString, changedDuty);
    QFETCH(QString, direction);
    QFETCH(QString, difference);

    // Runs whether the window is shown or not.
    const auto window = makeWindow();
    window->cxCurrencyEdit15->setValue(rub(initial));
    window->cxCurrencyEdit13->setValue(rub(changed));
    const auto plain = [](QString text) { return text.replace(QChar(0x00A0), QLatin1Char(' ')); };
    QCOMPARE(plain(shown(window->cxCurrencyEdit16)), initialDuty);
    QCOMPARE(plain(shown(window->cxCurrencyEdit14)), changedDuty);
    QCOMPARE(window->cxLabel12->text(), direction);
    QCOMPARE(plain(shown(window->cxCurrencyEdit12)), difference);
}

void TestCalcGSP::distribution_data()
{
    QTest::addColumn<bool>("plugins");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("granted");
    QTest::addColumn<QStringList>("expected"); // Отказано, Госпошлина, Истцу, Ответчику

    // Alpha: 4 % of the price. The price is entered first (with nothing granted yet), then the
    // granted part.
    QTest::newRow("a quarter granted") << true << 1000000.0 << 250000.0
                                       << QStringList{QStringLiteral("750 000,00"), QStringLiteral("40 000,00"),
                                              QStringLiteral("10 000,00"), QStringLiteral("30 000,00")};
    QTest::newRow("granted 0") << true << 1000000.0 << 0.0
                               << QStringList{QStringLiteral("1 000 000,00"), QStringLiteral("40 000,00"),
                                      QStringLiteral("0,00"), QStringLiteral("40 000,00")};
    // Granted equal to or above the price changes nothing: the fields keep what the price
    // alone gave.
    QTest::newRow("granted equal") << true << 1000000.0 << 1000000.0
                                   << QStringList{QStringLiteral("1 000 000,00"), QStringLiteral("40 000,00"),
                                          QStringLiteral("0,00"), QStringLiteral("40 000,00")};
    QTest::newRow("granted above") << true << 1000.0 << 5000.0
                                   << QStringList{QStringLiteral("1 000,00"), QStringLiteral("40,00"),
                                          QStringLiteral("0,00"), QStringLiteral("40,00")};
    QTest::newRow("both 0") << true << 0.0 << 0.0 << QStringList{QString(), QString(), QString(), QString()};
    QTest::newRow("price 0, negative granted: shares unchanged")
        << true << 0.0 << -100.0 << QStringList{QStringLiteral("100,00"), QStringLiteral("0,00"), QString(), QString()};
    QTest::newRow("no plug-in: only refused")
        << false << 1000.0 << 100.0 << QStringList{QStringLiteral("900,00"), QString(), QString(), QString()};
}

void TestCalcGSP::distribution()
{
    QFETCH(bool, plugins);
    QFETCH(double, price);
    QFETCH(double, granted);
    QFETCH(QStringList, expected);

    const auto window = makeWindow(plugins ? PluginFolder : m_env->filePath(QStringLiteral("none/")));
    window->cxCurrencyEdit17->setValue(rub(price));
    window->cxCurrencyEdit19->setValue(rub(granted));
    QStringList actual;
    for (const CalcMoneyEdit *edit :
        {window->cxCurrencyEdit20, window->cxCurrencyEdit18, window->cxCurrencyEdit21, window->cxCurrencyEdit22})
        actual.append(shown(edit).replace(QChar(0x00A0), QLatin1Char(' ')));
    QCOMPARE(actual, expected);
    QVERIFY(m_prompts->asked().isEmpty());
}

void TestCalcGSP::okHandsBackResult()
{
    const auto window = makeWindow();
    window->cxPageControl1->setCurrentIndex(2);
    onModal(window.get(), [&] {
        QTest::keyClicks(window->gosp_summ, QStringLiteral("2500"));
        window->cxButton2->click();
    });
    QCOMPARE(window->exec(), int(QDialog::Accepted));
    QVERIFY(!window->isVisible());
    QCOMPARE(window->resultValue(), rub(100));
    QCOMPARE(window->GOSP_result->value(), rub(100));

    // The next opening shows what was left; "Отмена" only hides.
    Currency summOnReopen = 0;
    int tabOnReopen = -1;
    onModal(window.get(), [&] {
        summOnReopen = window->gosp_summ->value();
        tabOnReopen = window->cxPageControl1->currentIndex();
        window->cxButton1->click();
    });
    QCOMPARE(window->exec(), int(QDialog::Rejected));
    QCOMPARE(summOnReopen, rub(2500));
    QCOMPARE(tabOnReopen, 2);
    QCOMPARE(window->resultValue(), rub(100));
}

void TestCalcGSP::keyboardOrder()
{
    const auto window = makeWindow();
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The first opening puts the keyboard in the claim price.
    QCOMPARE(QApplication::focusWidget(), window->gosp_summ);
    // The order in which Tab walks the inputs of the window and the simple tab.
    QStringList order;
    QWidget *widget = window->cxComboBox3;
    do {
        if (widget->focusPolicy() & Qt::TabFocus) {
            // An entry of a group is named by the group it sits in.
            QString name = widget->objectName();
            for (QWidget *up = widget->parentWidget(); name.isEmpty() && up != nullptr && up != window.get();
                 up = up->parentWidget()) {
                if (!up->objectName().startsWith(QLatin1String("qt_")))
                    name = up->objectName();
            }
            if (!name.isEmpty() && !order.contains(name))
                order.append(name);
        }
        widget = widget->nextInFocusChain();
    } while (widget != window->cxComboBox3);
    const QStringList simple{QStringLiteral("cxComboBox3"), QStringLiteral("cxComboBox2"),
        QStringLiteral("cxPageControl1"), QStringLiteral("gosp_summ"), QStringLiteral("cxCurrencyEdit1"),
        QStringLiteral("cxCheckGroup1"), QStringLiteral("issou_chk"), QStringLiteral("cxRadioGroup3"),
        QStringLiteral("cxRadioGroup1"), QStringLiteral("gosp_resmemo")};
    QStringList relevant;
    for (const QString &name : std::as_const(order)) {
        if (simple.contains(name))
            relevant.append(name);
    }
    QCOMPARE(relevant.join(QLatin1Char(' ')), simple.join(QLatin1Char(' ')));
    QVERIFY(order.indexOf(QStringLiteral("gosp_resmemo")) < order.indexOf(QStringLiteral("cxButton2")));
    QVERIFY(order.indexOf(QStringLiteral("cxButton2")) < order.indexOf(QStringLiteral("cxButton1")));
    // Read-only results are skipped by Tab; Enter closes with OK.
    QVERIFY(!order.contains(QStringLiteral("GOSP_result")));
    QVERIFY(window->cxButton2->isDefault());
}

void TestCalcGSP::moneyEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("empty");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("display"); // after leaving the box, with ' ' for a group separator

    QTest::newRow("grouped, comma") << QStringLiteral("1 234,5") << false << 1234.5 << QStringLiteral("1 234,50");
    QTest::newRow("point") << QStringLiteral("99.99") << false << 99.99 << QStringLiteral("99,99");
    QTest::newRow("negative") << QStringLiteral("-1000000") << false << -1000000.0 << QStringLiteral("-1 000 000,00");
    QTest::newRow("empty reads 0") << QString() << true << 0.0 << QString();
    QTest::newRow("letters refused") << QStringLiteral("12abc") << false << 12.0 << QStringLiteral("12,00");
    QTest::newRow("fifth decimal refused") << QStringLiteral("1,23456") << false << 1.2345 << QStringLiteral("1,23");
}

void TestCalcGSP::moneyEdit()
{
    QFETCH(QString, typed);
    QFETCH(bool, empty);
    QFETCH(double, value);
    QFETCH(QString, display);

    CalcMoneyEdit edit;
    edit.setValue(rub(7));
    int changes = 0;
    connect(&edit, &CalcMoneyEdit::valueChanged, this, [&] { ++changes; });
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, typed);
    QCOMPARE(edit.isEmptyValue(), empty);
    QCOMPARE(edit.value(), rub(value));
    Q_EMIT edit.editingFinished();
    QCOMPARE(edit.text().replace(QChar(0x00A0), QLatin1Char(' ')), display);
    QVERIFY(changes >= 1);
    const int before = changes;
    edit.setValue(rub(value));
    QCOMPARE(changes, before + (empty ? 1 : 0)); // empty to 0 is a change, the same value is none
}

// Dozens of long entries leave the groups a size that fits a screen: the entries scroll, every
// one of them still reachable, ticking and choosing as before.
void TestCalcGSP::longListsScroll()
{
    QStringList items;
    for (int i = 0; i < 40; ++i)
        items << QStringLiteral(
            "Вид заявления номер %1 с очень длинным описанием, которое не помещается в одну колонку окна")
                     .arg(i);
    CalcCheckGroup boxes;
    CalcRadioGroup choices(QStringLiteral("Вид заявления"));
    boxes.setItems(items);
    choices.setItems(items);
    boxes.show();
    choices.show();
    QCoreApplication::processEvents();
    const int row = boxes.box(0)->sizeHint().height();
    for (const QWidget *group : {static_cast<QWidget *>(&boxes), static_cast<QWidget *>(&choices)}) {
        QVERIFY2(group->sizeHint().height() < 14 * row, qPrintable(QString::number(group->sizeHint().height())));
        QVERIFY(group->sizeHint().height() > 4 * row);
        QVERIFY(group->sizeHint().width() < 600);
    }
    QVERIFY(choices.button(39)->isVisible());
    choices.setItemIndex(39);
    QCOMPARE(choices.itemIndex(), 39);
    boxes.box(39)->setChecked(true);
    QVERIFY(boxes.states().at(39));
    // A short list asks for all its rows.
    CalcRadioGroup two(QStringLiteral("Суд"));
    two.setItems({QStringLiteral("Суд общей юрисдикции"), QStringLiteral("Арбитражный суд")});
    two.show();
    QCoreApplication::processEvents();
    QVERIFY(two.sizeHint().height() >= 2 * two.button(0)->sizeHint().height());
}

QTEST_MAIN(TestCalcGSP)
#include "tst_calcgsp.moc"
