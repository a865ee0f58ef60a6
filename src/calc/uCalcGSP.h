#pragma once

#include "calc/GSPRecords.h"

#include <QDialog>

#include <memory>

class CalcCheckGroup;
class PluginGate;
class CalcMoneyEdit;
class CalcRadioGroup;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class PluginGate;
class TGSPManager;

// The calculation window: the duty computed by the current calculator plug-in, and the
// combined, surcharge and distribution calculations that follow from it. Created once at
// start-up (which scans the plug-ins and activates the version last used, at a first start
// the one in force today) and only hidden when closed, so each opening shows the values left
// from the last one.
class TCalcGSPfrm final : public QDialog
{
    Q_OBJECT
public:
    // `pluginFolder` empty: the program folder's "Plugins/". Settings go through
    // SettingsStore (tests point it at a file of their own).
    // With a `gate` every plug-in is tried in the checking helper before it is loaded, and
    // each one refused is named in a message; without one they are loaded straight away.
    explicit TCalcGSPfrm(
        QWidget *parent = nullptr, const QString &pluginFolder = QString(), std::shared_ptr<PluginGate> gate = {});
    ~TCalcGSPfrm() override;

    // The simple result that "OK" hands back.
    Currency resultValue() const;
    // What the calculation sheet shows of that result: the claim price as the window shows
    // it, the country and rules version chosen, and the plug-in's explanation.
    QString claimPriceText() const;
    QString rulesText() const;
    QString explanationText() const;
    TGSPManager &manager() const { return *GSPManager; }
    QString savedCountry() const { return SavedCountry; }
    int savedSubVersion() const { return SavedSubVersion; }

    // The translation handler a manager could be given; it leaves texts as they are. The
    // window does not attach it.
    void OnTranslate(QString &trans, const QString &Value, bool inUpCase);

    // "OK": the country and version shown are remembered for the next start; "Отмена" leaves
    // the remembered ones as they were.
    void accept() override;

    // Top panel and bottom buttons.
    QComboBox *cxComboBox3 = nullptr; // Страна
    QComboBox *cxComboBox2 = nullptr; // Вид госпошлины
    QLabel *versionWarning = nullptr; // says when the version chosen is not in force today
    QTabWidget *cxPageControl1 = nullptr;
    QPushButton *cxButton2 = nullptr; // OK
    QPushButton *cxButton1 = nullptr; // Отмена

    // "Простой"
    CalcMoneyEdit *gosp_summ = nullptr;
    QLabel *cxLabel2 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit1 = nullptr;
    CalcMoneyEdit *GOSP_result = nullptr;
    QPlainTextEdit *gosp_resmemo = nullptr;
    CalcRadioGroup *issou_chk = nullptr;
    CalcRadioGroup *cxRadioGroup3 = nullptr;
    CalcRadioGroup *cxRadioGroup1 = nullptr;
    CalcCheckGroup *cxCheckGroup1 = nullptr;

    // "Сводный"
    CalcMoneyEdit *cxCurrencyEdit5 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit6 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit7 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit8 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit9 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit10 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit11 = nullptr;

    // "Доплата/возврат"
    CalcMoneyEdit *cxCurrencyEdit15 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit16 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit13 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit14 = nullptr;
    QLabel *cxLabel12 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit12 = nullptr;

    // "Распределение"
    CalcMoneyEdit *cxCurrencyEdit17 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit18 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit19 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit20 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit21 = nullptr;
    CalcMoneyEdit *cxCurrencyEdit22 = nullptr;

private:
    void buildWindow();
    QWidget *buildSimpleTab();
    QWidget *buildSumTab();
    QWidget *buildSubAddTab();
    QWidget *buildDiffTab();
    void updateTabOrder();
    void updateVersionWarning();
    void saveChoice();
    CalcMoneyEdit *moneyEdit(QWidget *parent, const char *name, bool readOnly = false);

    void FormCreate();
    void cxComboBox3PropertiesChange();
    void cxComboBox2PropertiesChange();
    void OnChangeProperties(TGSPManager *Sender, const GSPParamOption &GSPOptions);
    void CalcGSP();
    void GSPsum();
    void GSPSubAdd();
    void GSPDiff();
    // A request with the options of the tab "Простой".
    GSPCalculationData requestData(Currency sum, bool calcString) const;
    Currency duty(Currency sum);
    GSPResult calculate(const GSPCalculationData &request);

    std::unique_ptr<TGSPManager> GSPManager;
    QString m_pluginFolder;
    std::shared_ptr<PluginGate> m_gate;
    QString SavedCountry;
    int SavedSubVersion = 0;
    // While the options of a new plug-in are put into the controls, their changes wait for
    // one calculation at the end.
    bool m_rebuilding = false;
};
