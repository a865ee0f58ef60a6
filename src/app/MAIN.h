#pragma once

#include "app/RecentFiles.h"
#include "document/FillInput.h"
#include "journal/JournalEntry.h"
#include "platform/Currency.h"

#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

struct OrderNumberAndDate;
class AmountBox;
class OrderBox;
class CatalogueCommands;
class QDialog;
class DetailsSession;
class DocumentFill;
class KeyIndicatorPanel;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class QWidget;
class RichTextView;
class TCalcGSPfrm;
class TGSP_BD_frm;

// The main window: the inputs of the payment document on the left, the document itself on the
// right, the menus and bars from which the work starts.
class TForm1 final : public QMainWindow
{
    Q_OBJECT
public:
    // What the window asks of the program around it, given when it is made and asked when
    // needed; the windows returned are not owned. The last two may be left empty: the real
    // window asks for the order's number, the details' own check names their problems.
    struct Callbacks {
        std::function<void(bool connect)> connectStore;             // adoconnecting
        std::function<bool(const QString &path)> readRecipientFile; // RDATEiniGSP
        std::function<bool(const QString &path)> readPayerFile;     // RDATEiniPLT
        // Shows the details window modally for DetailsMode `mode` (0 recipient, 1 payer).
        std::function<void(int mode)> showDetailsWindow;
        std::function<TCalcGSPfrm &()> calcWindow;
        std::function<TGSP_BD_frm &()> catalogueWindow;
        std::function<QDialog &()> aboutBox;
        std::function<bool(OrderNumberAndDate &)> askOrderNumber;
        std::function<QStringList(const FillInput &)> documentProblems;
    };

    // `session` holds the details the document shows; the templates lie in `programFolder`.
    TForm1(DetailsSession &session, const QString &programFolder, Callbacks callbacks, QWidget *parent = nullptr);
    // Saves the recent-files list.
    ~TForm1() override;

    const QString &dataFolder() const { return m_dataFolder; }
    const RecentFiles &recentFiles() const { return m_recent; }

    // Handles the command line, connects the store and loads the two lists. `arguments` are
    // the program's arguments without the program itself.
    void LoadFromParam(const QStringList &arguments, CatalogueCommands &catalogue);
    void SETCURFILE(const QString &filePath);
    // Reopens entry `index` of the recent-files menu (0: the newest). A file that is gone is
    // offered for removal from the list instead.
    void LASTFILE1Click(int index);
    void dxBarButton5Click();

    // The fill of the document view.
    DocumentFill &documentFill() { return *m_fill; }
    void dxBarButton16Click();
    // What a fill reads now: the chosen kind, the details, the omit flags and the amount.
    FillInput fillInput() const;
    // What the journal keeps of the amount's source beyond the fill's input: the claim price
    // of the calculation last taken and the catalogue's rate last chosen.
    struct AmountOrigin {
        std::optional<Currency> claimPrice;
        QString catalogueRow;
    };
    const AmountOrigin &amountOrigin() const { return m_origin; }
    // Shows an earlier document again (the journal's «Повторить»): the kind, the amount as
    // typed, the case and the order's number and date; the details are the caller's to put
    // into the session first. Then a fill.
    void showAgain(int documentKind, Currency amount, const QString &caseNumber, const QString &orderNumber,
        const QString &orderDate);
    // One fill: the input built from this window's boxes and the details, the names shown.
    void ReplaceAll();

    // Handlers of the amount box, the two omit boxes and the document view.
    void cxRadioButton7Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void cxButton2Click();
    void cxButton3Click();
    void dxBarCombo1Change();
    void dxBarCombo2Change();
    void dxBarButton26Click();
    void dxBarButton17Click();
    void previewClick();
    void savePdfClick();
    // Fills when the chosen amount is not the one the document carries (an amount typed and
    // not yet filled); print, preview and PDF call it first.
    void fillTypedAmount();
    // "Выгрузить в банк...": the payment order as a file for the bank's client program, with
    // the number and date asked for first (they then stay in the printed order too).
    void bankExportClick();
    // The ellipsis buttons of the payer and recipient boxes: the details window for the
    // payer (recipient), then a fill.
    void cxButtonEdit1PropertiesButtonClick();
    void cxButtonEdit2PropertiesButtonClick();
    // The keys that open the details window from a focused payer or recipient box.
    static QString detailsKeyHint();

Q_SIGNALS:
    // The document left the program: printed, saved as PDF (`file`) or exported to the bank.
    // The journal writes it down.
    void documentLeft(JournalEntry::Way way, const QString &file);
    // «Журнал платежей...» was chosen.
    void journalRequested();
    // The document was filled again.
    void filled();

public:
    // Commands of the window, named after their items.
    QAction *dxBarButton1 = nullptr;     // Открыть
    QMenu *dxBarMRUListItem1 = nullptr;  // Переоткрыть
    QAction *dxBarButton17 = nullptr;    // Настройка принтера
    QAction *dxBarButton26 = nullptr;    // Печать...
    QAction *previewAction = nullptr;    // Предварительный просмотр
    QAction *savePdfAction = nullptr;    // Сохранить как PDF...
    QAction *bankExportAction = nullptr; // Выгрузить в банк... (the payment order only)
    QAction *batchAction = nullptr;      // Пакетная подготовка...
    QAction *journalAction = nullptr;    // Журнал платежей...
    QAction *dxBarButton5 = nullptr;     // Выход
    // "Правка", hidden: the catalogue commands, started from the catalogue window.
    QAction *dxBarButton19 = nullptr; // Добавить запись о госпошлине
    QAction *dxBarButton21 = nullptr; // Изменить запись о госпошлине
    QAction *dxBarButton22 = nullptr; // Удалить запись о госпошлине
    QAction *dxBarButton13 = nullptr; // Справка
    QAction *dxBarButton16 = nullptr; // О программе
    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *helpMenu = nullptr;

    // Toolbars: "Menu" and "Документы" shown, "Настройка 1" and "Настройка 2" hidden.
    QToolBar *menuToolBar = nullptr;
    QToolBar *documentsToolBar = nullptr;
    QToolBar *settings1ToolBar = nullptr;
    QToolBar *settings2ToolBar = nullptr;
    QComboBox *dxBarCombo2 = nullptr; // Платежный документ
    QComboBox *dxBarCombo1 = nullptr; // Масштаб

    // "Настройка 1": the recipient's details.
    QAction *dxBarButton28 = nullptr; // Сохранить реквизиты для уплаты
    QAction *dxBarButton4 = nullptr;  // Открыть реквизиты для уплаты
    QAction *dxBarButton24 = nullptr; // Очистить
    QAction *dxBarButton3 = nullptr;  // Новые реквизиты для уплаты
    QAction *dxBarButton32 = nullptr; // Новая кнопка
    QAction *dxBarButton33 = nullptr; // Изменить данные получателя
    QAction *dxBarButton34 = nullptr; // Удалить данные получателя
    // "Настройка 2": the payer's details.
    QAction *dxBarButton29 = nullptr; // Сохранить реквизиты платильщика
    QAction *dxBarButton27 = nullptr; // Открыть реквизиты платильщика
    QAction *dxBarButton25 = nullptr; // Очистить
    QAction *dxBarButton6 = nullptr;  // Новые реквизиты платильщика
    QAction *dxBarButton31 = nullptr; // Добавить текущие данные платильщика
    QAction *dxBarButton18 = nullptr; // Изменить данные платильщика
    QAction *dxBarButton30 = nullptr; // Удалить данные платильщика

    // The left pane.
    QTabWidget *pageControl = nullptr;
    QLineEdit *cxButtonEdit1 = nullptr; // Кто платит (read-only; its ellipsis opens the details)
    QCheckBox *CheckBox1 = nullptr;     // не указывать плательщика
    QLineEdit *cxButtonEdit2 = nullptr; // Куда платит
    QCheckBox *CheckBox2 = nullptr;     // не указывать получателя
    AmountBox *amountBox = nullptr;     // Сумма платежа
    QLineEdit *edCaseNumber = nullptr;  // the case or reference the calculation sheet names
    OrderBox *orderBox = nullptr;       // Платежное поручение: номер и дата
    QSplitter *splitter = nullptr;
    RichTextView *WPRichText1 = nullptr; // the payment document
    QLabel *hintPanel = nullptr;
    KeyIndicatorPanel *keyPanel = nullptr; // CAPS, NUM, SCRL, INS/OVR

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void centreOnDesktop();
    void FormShow();
    void FormClose();
    void FormDestroy();
    void createLayout();
    void createCommands();
    void createToolBars();
    void createHiddenToolBars();
    void makeDetailsBox(QLineEdit *box, const QString &what, void (TForm1::*open)());
    void openDetails(int mode);
    void rebuildRecentMenu();
    void fill();
    bool amountAwaitsFill() const;

    QStringList documentProblems() const;

    DetailsSession &m_session;
    const Callbacks m_callbacks;
    QString m_dataFolder;
    RecentFiles m_recent;
    std::unique_ptr<DocumentFill> m_fill; // made last: a fill before then does nothing
    // The calculation last handed over by the calculation window, and its duty: the sheet
    // shows it while the box still holds that duty.
    CalculationText m_calculation;
    Currency m_calculatedDuty = -1;
    QString m_filledCaseNumber;
    AmountOrigin m_origin;
    bool m_shown = false;
};
