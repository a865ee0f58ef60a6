#include "app/MAIN.h"

#include "app/BankExport.h"
#include "app/DataFolder.h"
#include "app/DocumentOutput.h"
#include "app/KeyIndicatorPanel.h"
#include "calc/CalcMoneyEdit.h"
#include "calc/uCalcGSP.h"
#include "catalogue/CatalogueCommands.h"
#include "catalogue/uGSP_BD_frm.h"
#include "details/DetailsCheck.h"
#include "details/DetailsFillText.h"
#include "details/DetailsSession.h"
#include "document/AmountBox.h"
#include "document/CalcEdit.h"
#include "document/CurrencyEdit.h"
#include "document/DocumentFill.h"
#include "document/DocumentNames.h"
#include "document/OrderBox.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/MoneyEdit.h"
#include "platform/PaneFont.h"
#include "platform/Prompts.h"
#include "platform/ToolkitPictures.h"
#include "platform/VeldoraError.h"
#include "richtext/RichTextView.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <utility>

namespace {
// The ellipsis of a button box: three dots on a transparent square.
QIcon ellipsisIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x30, 0x30, 0x30));
    for (int x : {3, 7, 11})
        painter.drawEllipse(QRectF(x, 10, 2.4, 2.4));
    return QIcon(pixmap);
}

// A widget of a tool bar made by the bar itself, in place, once (whoever asks later, as the
// bar's overflow menu, shows the action's text, as with QToolBar::addWidget). addWidget takes
// the widget out of its parent and puts it back: in a window with a face of its own those are
// two font changes, and each makes a combo box build its drop-down list there and then. Made
// in place, the window is made 0.4 ms sooner (bench_startup windows_ms 1.9 -> 1.5 ms, one core).
class BarWidget final : public QWidgetAction
{
public:
    BarWidget(std::function<QWidget *(QWidget *)> make, QObject *parent)
        : QWidgetAction(parent), m_make(std::move(make))
    {
    }

protected:
    QWidget *createWidget(QWidget *parent) override
    {
        const std::function<QWidget *(QWidget *)> make = std::exchange(m_make, nullptr);
        return make ? make(parent) : nullptr;
    }

private:
    std::function<QWidget *(QWidget *)> m_make;
};

QGroupBox *framedBox(const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setMinimumWidth(335);
    return box;
}
} // namespace

TForm1::TForm1(DetailsSession &session, const QString &programFolder, Callbacks callbacks, QWidget *parent)
    : QMainWindow(parent), m_session(session), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Велдора"));
    // The window's own face; the left pane has its own.
    setFont(namedFont(QStringLiteral("MS Sans Serif"), 8));
    createCommands();
    createToolBars();
    createHiddenToolBars();
    createLayout();
    FormCreate();
    resize(818, 635);
    centreOnDesktop();
    m_fill = std::make_unique<DocumentFill>(WPRichText1->document(), programFolder);
}

TForm1::~TForm1()
{
    // The base class hides the window after this one is gone: the typed amount losing the
    // focus then must not reach this window's fill.
    QObject::disconnect(amountBox, nullptr, this, nullptr);
    FormDestroy();
}

void TForm1::centreOnDesktop()
{
    // Where the window goes when it is not maximised: the middle of the desktop, its top left
    // corner on the desktop when the desktop is smaller than the window.
    const QScreen *desktop = screen();
    if (!desktop)
        return;
    const QRect room = desktop->availableGeometry();
    // As high as the left pane's boxes need, when that is more.
    const QSize size = this->size().expandedTo(minimumSizeHint());
    const QPoint corner = room.center() - QRect(QPoint(), size).center();
    move(qMax(room.left(), corner.x()), qMax(room.top(), corner.y()));
}

void TForm1::FormCreate()
{
    // The left pane shows its single page without a tab.
    pageControl->tabBar()->hide();
    m_dataFolder = dataFolderPath();
    ensureFolder(m_dataFolder);
}

void TForm1::createCommands()
{
    fileMenu = menuBar()->addMenu(QStringLiteral("&Файл"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));

    dxBarButton1 = fileMenu->addAction(QStringLiteral("&Открыть"));
    dxBarButton1->setObjectName(QStringLiteral("dxBarButton1"));
    dxBarButton1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    dxBarButton1->setShortcutContext(Qt::WindowShortcut);
    dxBarButton1->setToolTip(QStringLiteral("Открыть"));
    dxBarButton1->setStatusTip(QStringLiteral("Открыть существующий файл"));

    fileMenu->addSeparator();
    dxBarMRUListItem1 = fileMenu->addMenu(QStringLiteral("П&ереоткрыть"));
    dxBarMRUListItem1->setObjectName(QStringLiteral("dxBarMRUListItem1"));

    dxBarButton17 = fileMenu->addAction(QStringLiteral("&Настройка принтера"));
    dxBarButton17->setObjectName(QStringLiteral("dxBarButton17"));
    dxBarButton26 = fileMenu->addAction(QStringLiteral("&Печать..."));
    dxBarButton26->setObjectName(QStringLiteral("dxBarButton26"));
    previewAction = fileMenu->addAction(QStringLiteral("Пред&варительный просмотр"));
    previewAction->setObjectName(QStringLiteral("previewAction"));
    previewAction->setStatusTip(QStringLiteral("Показать документ так, как он будет напечатан"));
    savePdfAction = fileMenu->addAction(QStringLiteral("&Сохранить как PDF..."));
    savePdfAction->setObjectName(QStringLiteral("savePdfAction"));
    savePdfAction->setStatusTip(QStringLiteral("Сохранить документ в файл PDF, как он будет напечатан"));
    bankExportAction = fileMenu->addAction(QStringLiteral("Выгрузить в &банк..."));
    bankExportAction->setObjectName(QStringLiteral("bankExportAction"));
    bankExportAction->setStatusTip(
        QStringLiteral("Записать платежное поручение в файл для загрузки в программу «Клиент-Банк»"));
    bankExportAction->setEnabled(false); // the receipt is shown first
    connect(previewAction, &QAction::triggered, this, &TForm1::previewClick);
    connect(savePdfAction, &QAction::triggered, this, &TForm1::savePdfClick);
    connect(bankExportAction, &QAction::triggered, this, &TForm1::bankExportClick);
    // Opened by the start-up, which owns the store and the plug-in gate it needs.
    batchAction = fileMenu->addAction(QStringLiteral("П&акетная подготовка..."));
    batchAction->setObjectName(QStringLiteral("batchAction"));
    batchAction->setStatusTip(QStringLiteral("Госпошлины и платежные документы по таблице заявлений"));
    journalAction = fileMenu->addAction(QStringLiteral("&Журнал платежей..."));
    journalAction->setObjectName(QStringLiteral("journalAction"));
    journalAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    journalAction->setStatusTip(
        QStringLiteral("Документы, которые были напечатаны, сохранены или выгружены, по делам"));
    connect(journalAction, &QAction::triggered, this, &TForm1::journalRequested);

    fileMenu->addSeparator();
    dxBarButton5 = fileMenu->addAction(QStringLiteral("В&ыход"));
    dxBarButton5->setObjectName(QStringLiteral("dxBarButton5"));
    connect(dxBarButton5, &QAction::triggered, this, &TForm1::dxBarButton5Click);

    editMenu = menuBar()->addMenu(QStringLiteral("Правка"));
    editMenu->setObjectName(QStringLiteral("editMenu"));
    dxBarButton19 = editMenu->addAction(QStringLiteral("Добавить запись о госпошлине"));
    dxBarButton19->setObjectName(QStringLiteral("dxBarButton19"));
    dxBarButton21 = editMenu->addAction(QStringLiteral("Изменить запись о госпошлине"));
    dxBarButton21->setObjectName(QStringLiteral("dxBarButton21"));
    dxBarButton22 = editMenu->addAction(QStringLiteral("Удалить запись о госпошлине"));
    dxBarButton22->setObjectName(QStringLiteral("dxBarButton22"));
    // The menu stays out of sight: the catalogue window starts these commands.
    editMenu->menuAction()->setVisible(false);

    helpMenu = menuBar()->addMenu(QStringLiteral("&Помощь"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    dxBarButton13 = helpMenu->addAction(QStringLiteral("&Справка"));
    dxBarButton13->setObjectName(QStringLiteral("dxBarButton13"));
    dxBarButton13->setShortcut(QKeySequence(Qt::Key_F1));
    dxBarButton13->setShortcutContext(Qt::ApplicationShortcut);
    helpMenu->addSeparator();
    dxBarButton16 = helpMenu->addAction(QStringLiteral("&О программе"));
    dxBarButton16->setObjectName(QStringLiteral("dxBarButton16"));

    for (QAction *action : {dxBarButton17, dxBarButton26, dxBarButton5, dxBarButton19, dxBarButton21, dxBarButton22,
             dxBarButton13, dxBarButton16, previewAction, savePdfAction, bankExportAction, batchAction}) {
        // The hints are the captions without their mnemonics.
        const QString caption = QString(action->text()).remove(QLatin1Char('&'));
        action->setToolTip(caption);
        if (action->statusTip().isEmpty())
            action->setStatusTip(caption);
    }
}

void TForm1::createLayout()
{
    pageControl = new QTabWidget;
    pageControl->setObjectName(QStringLiteral("PageControl1"));
    const QFont pane = paneFont(8);
    pageControl->setFont(pane);

    // The page has the pane's font before its boxes are made: added to the pane afterwards,
    // every box would measure and lay out its text a second time in the new font.
    auto *page = new QWidget;
    page->setFont(pane);
    auto *pageLayout = new QVBoxLayout(page);

    auto *payerBox = framedBox(QStringLiteral(" Плательщик "), page);
    auto *payerLayout = new QVBoxLayout(payerBox);
    auto *payerLabel = new QLabel(QStringLiteral("Кто платит"), payerBox);
    cxButtonEdit1 = new QLineEdit(payerBox);
    cxButtonEdit1->setObjectName(QStringLiteral("cxButtonEdit1"));
    payerLabel->setBuddy(cxButtonEdit1);
    CheckBox1 = new QCheckBox(QStringLiteral("не указывать плательщика"), payerBox);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    payerLayout->addWidget(payerLabel);
    payerLayout->addWidget(cxButtonEdit1);
    payerLayout->addWidget(CheckBox1);

    makeDetailsBox(cxButtonEdit1, QStringLiteral("реквизиты плательщика"), &TForm1::cxButtonEdit1PropertiesButtonClick);

    auto *recipientBox = framedBox(QStringLiteral(" Получатель "), page);
    auto *recipientLayout = new QVBoxLayout(recipientBox);
    auto *recipientLabel = new QLabel(QStringLiteral("Куда платит"), recipientBox);
    cxButtonEdit2 = new QLineEdit(recipientBox);
    cxButtonEdit2->setObjectName(QStringLiteral("cxButtonEdit2"));
    recipientLabel->setBuddy(cxButtonEdit2);
    CheckBox2 = new QCheckBox(QStringLiteral("не указывать получателя"), recipientBox);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    recipientLayout->addWidget(recipientLabel);
    recipientLayout->addWidget(cxButtonEdit2);
    recipientLayout->addWidget(CheckBox2);

    makeDetailsBox(cxButtonEdit2, QStringLiteral("реквизиты получателя"), &TForm1::cxButtonEdit2PropertiesButtonClick);

    amountBox = new AmountBox(page);
    amountBox->setMinimumWidth(335);
    connect(amountBox, &AmountBox::sourceClicked, this, &TForm1::cxRadioButton7Click);
    connect(amountBox, &AmountBox::typedAmountCommitted, this, &TForm1::fillTypedAmount);
    connect(amountBox->cxButton2, &QPushButton::clicked, this, &TForm1::cxButton2Click);
    connect(amountBox->cxButton3, &QPushButton::clicked, this, &TForm1::cxButton3Click);
    connect(CheckBox1, &QCheckBox::clicked, this, &TForm1::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::clicked, this, &TForm1::CheckBox2Click);

    // The case the duty is paid for, named by the calculation sheet.
    auto *caseBox = framedBox(QStringLiteral(" Дело "), page);
    auto *caseLayout = new QVBoxLayout(caseBox);
    auto *caseLabel = new QLabel(QStringLiteral("&Номер дела или обращения"), caseBox);
    edCaseNumber = new QLineEdit(caseBox);
    edCaseNumber->setObjectName(QStringLiteral("edCaseNumber"));
    enableClearButton(*edCaseNumber);
    edCaseNumber->setAccessibleName(QStringLiteral("Номер дела или обращения"));
    const QString caseHint = QStringLiteral("Номер дела или иное обозначение обращения: его называет расчет "
                                            "госпошлины, с ним документ записывается в журнал платежей");
    edCaseNumber->setToolTip(caseHint);
    edCaseNumber->setStatusTip(caseHint);
    caseLabel->setBuddy(edCaseNumber);
    caseLayout->addWidget(caseLabel);
    caseLayout->addWidget(edCaseNumber);
    connect(edCaseNumber, &QLineEdit::editingFinished, this, [this] {
        if (edCaseNumber->text() != m_filledCaseNumber)
            fill();
    });

    pageLayout->addWidget(payerBox);
    pageLayout->addWidget(recipientBox);
    pageLayout->addWidget(amountBox);
    pageLayout->addWidget(caseBox);
    orderBox = new OrderBox(page);
    connect(orderBox, &OrderBox::committed, this, &TForm1::fill);
    pageLayout->addWidget(orderBox);
    pageLayout->addStretch();
    pageControl->addTab(page, QString());

    WPRichText1 = new RichTextView;
    WPRichText1->setObjectName(QStringLiteral("WPRichText1"));
    WPRichText1->setAccessibleName(QStringLiteral("Платежный документ"));
    // The view starts on the whole page; the zoom list replaces it when the window shows.
    WPRichText1->setZoomMode(RichTextView::ZoomMode::WholePage);

    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    splitter->setHandleWidth(2);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(pageControl);
    splitter->addWidget(WPRichText1);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({383, 435});
    setCentralWidget(splitter);

    hintPanel = new QLabel;
    hintPanel->setObjectName(QStringLiteral("hintPanel"));
    hintPanel->setMinimumWidth(200);
    statusBar()->addWidget(hintPanel);
    keyPanel = new KeyIndicatorPanel;
    statusBar()->addPermanentWidget(keyPanel);
    connect(statusBar(), &QStatusBar::messageChanged, hintPanel, &QLabel::setText);
}

void TForm1::createToolBars()
{
    menuToolBar = addToolBar(QStringLiteral("Menu"));
    menuToolBar->setObjectName(QStringLiteral("menuToolBar"));
    menuToolBar->setMovable(false);
    dxBarButton1->setIcon(toolkitPicture(QStringLiteral("standardbutton-open"), QStyle::SP_DialogOpenButton, style()));
    dxBarButton26->setIcon(toolkitPicture(QStringLiteral("file"), QStyle::SP_FileIcon, style()));
    menuToolBar->addAction(dxBarButton1);
    // A button's text drops the caption's ellipsis unless it is given: the command opens the
    // print dialog, and the button says so as the menu does.
    dxBarButton26->setIconText(QStringLiteral("Печать..."));
    menuToolBar->addAction(dxBarButton26);
    if (auto *printButton = qobject_cast<QToolButton *>(menuToolBar->widgetForAction(dxBarButton26)))
        printButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    documentsToolBar = addToolBar(QStringLiteral("Документы"));
    documentsToolBar->setObjectName(QStringLiteral("documentsToolBar"));
    documentsToolBar->setMovable(false);

    QToolBar *bar = documentsToolBar;
    const auto add = [bar](std::function<QWidget *(QWidget *)> make) { bar->addAction(new BarWidget(make, bar)); };
    QLabel *kindLabel = nullptr;
    add([&kindLabel](QWidget *parent) { return kindLabel = new QLabel(QStringLiteral(" Платежный документ "), parent); });
    add([this](QWidget *parent) {
        dxBarCombo2 = new QComboBox(parent);
        dxBarCombo2->setObjectName(QStringLiteral("dxBarCombo2"));
        dxBarCombo2->addItems(
            {QStringLiteral("Квитанция"), QStringLiteral("Платежка"), QStringLiteral("Расчет госпошлины")});
        dxBarCombo2->setFixedWidth(156);
        dxBarCombo2->setToolTip(QStringLiteral("Платежный документ"));
        dxBarCombo2->setStatusTip(QStringLiteral("Платежный документ"));
        return dxBarCombo2;
    });
    kindLabel->setBuddy(dxBarCombo2);

    QLabel *zoomLabel = nullptr;
    add([&zoomLabel](QWidget *parent) { return zoomLabel = new QLabel(QStringLiteral("  Масштаб "), parent); });
    add([this](QWidget *parent) {
        dxBarCombo1 = new QComboBox(parent);
        dxBarCombo1->setObjectName(QStringLiteral("dxBarCombo1"));
        dxBarCombo1->addItems({QStringLiteral("По ширине"), QStringLiteral("Целиком"), QStringLiteral("25%"),
            QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"), QStringLiteral("150%"),
            QStringLiteral("200%"), QStringLiteral("250%"), QStringLiteral("500%")});
        dxBarCombo1->setCurrentIndex(5);
        dxBarCombo1->setToolTip(QStringLiteral("Масштаб"));
        dxBarCombo1->setStatusTip(QStringLiteral("Масштаб"));
        return dxBarCombo1;
    });
    zoomLabel->setBuddy(dxBarCombo1);

    connect(dxBarCombo2, &QComboBox::currentIndexChanged, this, &TForm1::dxBarCombo2Change);
    connect(dxBarCombo1, &QComboBox::currentIndexChanged, this, &TForm1::dxBarCombo1Change);
    connect(dxBarButton26, &QAction::triggered, this, &TForm1::dxBarButton26Click);
    connect(dxBarButton17, &QAction::triggered, this, &TForm1::dxBarButton17Click);
}

void TForm1::createHiddenToolBars()
{
    auto command = [this](QToolBar *bar, QAction *&action, const char *name, const QString &caption,
                       const QString &hint = {}) {
        action = bar->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(hint.isEmpty() ? caption : hint);
        action->setStatusTip(hint.isEmpty() ? caption : hint);
        addAction(action);
    };

    settings1ToolBar = addToolBar(QStringLiteral("Настройка 1"));
    settings1ToolBar->setObjectName(QStringLiteral("settings1ToolBar"));
    command(settings1ToolBar, dxBarButton28, "dxBarButton28", QStringLiteral("Сохранить реквизиты для уплаты"));
    command(settings1ToolBar, dxBarButton4, "dxBarButton4", QStringLiteral("Открыть реквизиты для уплаты"));
    settings1ToolBar->addSeparator();
    command(settings1ToolBar, dxBarButton24, "dxBarButton24", QStringLiteral("Очистить"));
    settings1ToolBar->addSeparator();
    command(settings1ToolBar, dxBarButton3, "dxBarButton3", QStringLiteral("Новые реквизиты для уплаты"));
    command(settings1ToolBar, dxBarButton32, "dxBarButton32", QStringLiteral("Новая кнопка"));
    command(settings1ToolBar, dxBarButton33, "dxBarButton33", QStringLiteral("Изменить данные получателя"));
    command(settings1ToolBar, dxBarButton34, "dxBarButton34", QStringLiteral("Удалить данные получателя"));
    settings1ToolBar->hide();

    settings2ToolBar = addToolBar(QStringLiteral("Настройка 2"));
    settings2ToolBar->setObjectName(QStringLiteral("settings2ToolBar"));
    command(settings2ToolBar, dxBarButton29, "dxBarButton29", QStringLiteral("Сохранить реквизиты платильщика"));
    command(settings2ToolBar, dxBarButton27, "dxBarButton27", QStringLiteral("Открыть реквизиты платильщика"));
    settings2ToolBar->addSeparator();
    command(settings2ToolBar, dxBarButton25, "dxBarButton25", QStringLiteral("Очистить"));
    settings2ToolBar->addSeparator();
    command(settings2ToolBar, dxBarButton6, "dxBarButton6", QStringLiteral("Новые реквизиты платильщика"),
        QStringLiteral("Новые реквизиты плательщика"));
    command(settings2ToolBar, dxBarButton31, "dxBarButton31", QStringLiteral("Добавить текущие данные платильщика"));
    command(settings2ToolBar, dxBarButton18, "dxBarButton18", QStringLiteral("Изменить данные платильщика"));
    command(settings2ToolBar, dxBarButton30, "dxBarButton30", QStringLiteral("Удалить данные платильщика"));
    settings2ToolBar->hide();
    // Nothing offers the two hidden bars: the bars' own menu leaves them out.
    settings1ToolBar->toggleViewAction()->setVisible(false);
    settings2ToolBar->toggleViewAction()->setVisible(false);
}

QString TForm1::detailsKeyHint()
{
    return QStringLiteral("F4 или Enter");
}

// The box shows the name the document carries and is read-only: the details are changed in
// the details window, which its ellipsis button (or the keyboard) opens.
void TForm1::makeDetailsBox(QLineEdit *box, const QString &what, void (TForm1::*open)())
{
    box->setReadOnly(true);
    QAction *ellipsis = box->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
    ellipsis->setObjectName(box->objectName() + QStringLiteral("Button"));
    // The button shows only its dots; its text is the name a screen reader says.
    ellipsis->setText(QStringLiteral("Изменить %1").arg(what));
    for (QObject *shown : ellipsis->associatedObjects()) {
        if (auto *button = qobject_cast<QToolButton *>(shown))
            button->setAccessibleName(ellipsis->text());
    }
    const QString hint = QStringLiteral("Изменить %1 (%2)").arg(what, detailsKeyHint());
    ellipsis->setToolTip(hint);
    ellipsis->setStatusTip(hint);
    box->setToolTip(hint);
    box->setStatusTip(hint);
    box->installEventFilter(this);
    connect(ellipsis, &QAction::triggered, this, open);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxButtonEdit1 || watched == cxButtonEdit2) {
        auto *box = static_cast<QLineEdit *>(watched);
        if (event->type() == QEvent::FocusIn) {
            statusBar()->showMessage(box->statusTip());
        } else if (event->type() == QEvent::FocusOut) {
            statusBar()->clearMessage();
        } else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool opens = key->key() == Qt::Key_F4 || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
                || (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
            if (opens) {
                if (box == cxButtonEdit1)
                    cxButtonEdit1PropertiesButtonClick();
                else
                    cxButtonEdit2PropertiesButtonClick();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::openDetails(int mode)
{
    m_callbacks.showDetailsWindow(mode);
    fill();
}

void TForm1::cxButtonEdit1PropertiesButtonClick()
{
    openDetails(1);
}

void TForm1::cxButtonEdit2PropertiesButtonClick()
{
    openDetails(0);
}

FillInput TForm1::fillInput() const
{
    FillInput input;
    input.documentKind = dxBarCombo2->currentIndex();
    input.recipient = recipientFillText(m_session.recipient);
    input.payer = payerFillText(m_session.payer);
    input.omitRecipient = CheckBox2->isChecked();
    input.omitPayer = CheckBox1->isChecked();
    input.amount = amountBox->paymentAmount();
    input.orderNumber = orderBox->number();
    input.orderDate = orderBox->date(Clock::instance().today());
    input.caseNumber = edCaseNumber->text().trimmed();
    input.amountSource = amountBox->source();
    // The calculation stands behind the amount only while the box holds the duty it gave.
    if (amountBox->cxCurrencyEdit8->value() == m_calculatedDuty && !amountBox->cxCurrencyEdit8->isEmptyValue())
        input.calculation = m_calculation;
    input.sheetDate = Clock::instance().today().toString(QStringLiteral("dd.MM.yyyy"));
    return input;
}

void TForm1::ReplaceAll()
{
    if (!m_fill)
        return;
    const FillInput input = fillInput();
    // The names follow the details first, so they show even when the template cannot be read.
    const FillResult shown = DocumentFill::shownNames(input);
    cxButtonEdit1->setText(shown.payerName);
    cxButtonEdit2->setText(shown.recipientName);
    m_filledCaseNumber = edCaseNumber->text();
    m_fill->ReplaceAll(input);
    Q_EMIT filled();
}

void TForm1::fill()
{
    ReplaceAll();
}

QStringList TForm1::documentProblems() const
{
    const FillInput input = fillInput();
    return m_callbacks.documentProblems ? m_callbacks.documentProblems(input) : DetailsCheck::documentProblems(input);
}

void TForm1::dxBarButton16Click()
{
    m_callbacks.aboutBox().exec();
}

void TForm1::cxRadioButton7Click()
{
    fill();
}

void TForm1::CheckBox1Click()
{
    fill();
}

void TForm1::CheckBox2Click()
{
    fill();
}

void TForm1::cxButton2Click()
{
    TCalcGSPfrm &calc = m_callbacks.calcWindow();
    if (calc.exec() != QDialog::Accepted)
        return;
    amountBox->cxCurrencyEdit8->setValue(calc.resultValue());
    m_calculation = {calc.claimPriceText(), calc.rulesText(), calc.explanationText()};
    m_calculatedDuty = amountBox->cxCurrencyEdit8->value();
    m_origin.claimPrice = calc.gosp_summ->value();
    // The duty just taken is the one the user wants paid: its source becomes the chosen one.
    amountBox->cxRadioButton13->setChecked(true);
    fill();
}

void TForm1::cxButton3Click()
{
    TGSP_BD_frm &catalogue = m_callbacks.catalogueWindow();
    if (catalogue.exec() != QDialog::Accepted)
        return;
    const std::optional<Currency> amount = catalogue.chosenAmount();
    if (amount && *amount <= MoneyEdit::MaxAmount && *amount >= -MoneyEdit::MaxAmount)
        amountBox->cxCurrencyEdit9->setValue(*amount);
    else
        amountBox->cxCurrencyEdit9->clearValue();
    m_origin.catalogueRow = catalogue.chosenName();
    amountBox->cxRadioButton14->setChecked(true);
    fill();
}

bool TForm1::amountAwaitsFill() const
{
    if (!m_fill)
        return false;
    const PaymentAmount shown = amountBox->paymentAmount();
    return shown.text != m_fill->PaymentAmountText() || shown.value != m_fill->PaymentAmountValue();
}

void TForm1::showAgain(
    int documentKind, Currency amount, const QString &caseNumber, const QString &orderNumber, const QString &orderDate)
{
    dxBarCombo2->setCurrentIndex(documentKind);
    amountBox->cxCalcEdit1->setValue(amount);
    amountBox->cxRadioButton12->setChecked(true);
    edCaseNumber->setText(caseNumber);
    orderBox->setNumber(orderNumber);
    if (!orderDate.isEmpty())
        orderBox->setDate(orderDate);
    fill();
}

void TForm1::fillTypedAmount()
{
    // A typed amount counts once it is committed (Enter, leaving the box) or before the
    // document leaves the program; a fill per keystroke would reload the template each time.
    if (amountAwaitsFill())
        fill();
}

void TForm1::dxBarCombo2Change()
{
    bankExportAction->setEnabled(dxBarCombo2->currentIndex() == PaymentOrderKind);
    fill();
}

void TForm1::dxBarCombo1Change()
{
    const int index = dxBarCombo1->currentIndex();
    if (index == 0) {
        WPRichText1->setZoomMode(RichTextView::ZoomMode::PageWidth);
    } else if (index == 1) {
        WPRichText1->setZoomMode(RichTextView::ZoomMode::WholePage);
    } else if (index > 1) {
        QString text = dxBarCombo1->itemText(index);
        text.chop(1);
        bool ok = false;
        const int percent = text.toInt(&ok);
        if (ok)
            WPRichText1->setZoomPercent(percent);
    }
}

void TForm1::dxBarButton26Click()
{
    // Details a bank would refuse are named before the paper (or the PDF) is made; the user
    // may still go on.
    fillTypedAmount();
    const QStringList problems = documentProblems();
    if (!problems.isEmpty() && !prompts().question(DetailsCheck::printQuestion(problems)))
        return;
    if (WPRichText1->printWithDialog())
        Q_EMIT documentLeft(JournalEntry::Way::Print, QString());
}

void TForm1::dxBarButton17Click()
{
    WPRichText1->printerSetup();
}

void TForm1::previewClick()
{
    fillTypedAmount();
    openPrintPreview(*WPRichText1, this);
}

void TForm1::savePdfClick()
{
    fillTypedAmount();
    // The name and the document information come from what the document shows.
    const FillInput input = fillInput();
    const QString written = saveDocumentAsPdf(*WPRichText1,
        QDir(proposedPdfFolder()).filePath(DocumentNames::pdfFileName(input)), DocumentNames::pdfInfo(input));
    if (!written.isEmpty())
        Q_EMIT documentLeft(JournalEntry::Way::Pdf, written);
}

void TForm1::bankExportClick()
{
    if (dxBarCombo2->currentIndex() != PaymentOrderKind)
        return;
    fillTypedAmount();
    // The box's number and date are proposed; what the user gives goes back into the box.
    const OrderNumberAndDate shown{orderBox->number(), orderBox->date(Clock::instance().today())};
    OrderNumberAndDate order = shown;
    const bool given =
        m_callbacks.askOrderNumber ? m_callbacks.askOrderNumber(order) : askOrderNumberAndDate(order, this);
    if (!given)
        return;
    if (order.number != shown.number || order.date != shown.date) {
        orderBox->setNumber(order.number);
        if (order.date != shown.date)
            orderBox->setDate(order.date);
        fill();
    }
    const QString written = exportOrderToBank(fillInput(), documentProblems(), proposedPdfFolder());
    if (written.isEmpty())
        return;
    statusBar()->showMessage(
        QStringLiteral("Платежное поручение выгружено в файл %1").arg(QDir::toNativeSeparators(written)), 10000);
    Q_EMIT documentLeft(JournalEntry::Way::Bank, written);
}

void TForm1::LoadFromParam(const QStringList &arguments, CatalogueCommands &catalogue)
{
    const CommandLineDecision decision = decideArguments(arguments);
    for (const QString &text : decision.messages)
        prompts().message({{}, text, Prompts::Ok, Prompts::Icon::None, Prompts::Ok});

    m_callbacks.connectStore(decision.connect);

    // A details file named on the command line that cannot be read is named in a message;
    // the program starts all the same.
    const auto readAtStart = [](const std::function<bool(const QString &)> &reader, const QString &file) {
        try {
            return reader(file);
        } catch (const VeldoraError &error) {
            prompts().error(error.message());
            return false;
        }
    };
    bool read = false;
    if (decision.readRecipient)
        read = readAtStart(m_callbacks.readRecipientFile, decision.recipientFile) || read;
    if (decision.readPayer)
        read = readAtStart(m_callbacks.readPayerFile, decision.payerFile) || read;
    if (read)
        fill();

    const QString lastFile = m_dataFolder + QStringLiteral("settings/lastfile");
    const QString lastSearch = m_dataFolder + QStringLiteral("settings/lastsearch");
    // A first start finds neither the folder nor the files: begin with empty lists. A list
    // file that cannot be read (a folder, a dangling link, a FIFO, a device, too large) is
    // named with what is wrong with it; that list starts empty and its file is left alone at
    // the end of the run.
    const auto loadList = [](const QString &file, const std::function<void()> &load) {
        try {
            ensureListFile(file);
            load();
        } catch (const VeldoraError &error) {
            prompts().error(error.message() + QStringLiteral("\n\nСписок начат пустым, файл оставлен как есть."));
        }
    };
    loadList(lastFile, [&] { m_recent.load(lastFile); });
    rebuildRecentMenu();
    loadList(lastSearch, [&] { catalogue.loadSearchHistory(m_dataFolder); });
}

void TForm1::SETCURFILE(const QString &filePath)
{
    m_recent.append(filePath);
    rebuildRecentMenu();
}

void TForm1::LASTFILE1Click(int index)
{
    // The menu shows the newest entry first.
    const QStringList &entries = m_recent.entries();
    if (index < 0 || index >= entries.size())
        return;
    const QString path = entries.at(entries.size() - 1 - index);
    if (!QFileInfo::exists(path)) {
        const QString text = QStringLiteral("Файл «%1» не найден: он удалён, переименован или "
                                            "находится на недоступном диске.\n\n"
                                            "Убрать его из списка последних файлов?")
                                 .arg(QDir::toNativeSeparators(path));
        if (prompts().question(text)) {
            m_recent.remove(path);
            rebuildRecentMenu();
        }
        return;
    }
    bool read;
    if (isRecipientDetailsFile(path)) {
        read = m_callbacks.readRecipientFile(path);
        m_session.CurFileGSP = path;
    } else {
        read = m_callbacks.readPayerFile(path);
        m_session.CurFilePLT = path;
    }
    if (read)
        SETCURFILE(path);
    fill();
}

void TForm1::rebuildRecentMenu()
{
    // Later, not now: the menu is rebuilt from inside the handler of one of its entries.
    for (QAction *action : dxBarMRUListItem1->actions()) {
        dxBarMRUListItem1->removeAction(action);
        action->deleteLater();
    }
    const QStringList &entries = m_recent.entries();
    for (int i = 0; i < entries.size(); ++i) {
        const QString &path = entries.at(entries.size() - 1 - i);
        QAction *action = dxBarMRUListItem1->addAction(RecentFiles::menuText(i, path));
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, i] { LASTFILE1Click(i); });
    }
    dxBarMRUListItem1->setEnabled(!entries.isEmpty());
}

void TForm1::dxBarButton5Click()
{
    close();
}

void TForm1::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    dxBarCombo1Change();
    // The keyboard starts on the payer's box, whose details F4 opens.
    cxButtonEdit1->setFocus();
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void TForm1::FormClose()
{
    m_callbacks.connectStore(false);
}

void TForm1::FormDestroy()
{
    try {
        m_recent.save();
    } catch (const VeldoraError &error) {
        // Nothing above us at the end of the run: tell the user; the old file stays as it was.
        prompts().error(error.message());
    }
}
