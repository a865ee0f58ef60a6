#include "calc/uCalcGSP.h"
#include "platform/VeldoraIdentity.h"

#include "calc/CalcArithmetic.h"
#include "calc/CalcCheckGroup.h"
#include "calc/CalcMoneyEdit.h"
#include "calc/CalcRadioGroup.h"
#include "calc/VersionInForce.h"
#include "calc/uGSPEnginee.h"
#include "platform/Clock.h"
#include "platform/Currency.h"
#include "platform/Money.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/VeldoraError.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString CountryValue = QStringLiteral("Country");
const QString SubVersionValue = QStringLiteral("SubVersion");
const QString MrotLabel = QStringLiteral("МРОТ");

QLabel *label(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *result = new QLabel(text, parent);
    result->setBuddy(buddy);
    return result;
}

// Rows of "label: amount" with the labels right-aligned against their boxes.
void addRow(QGridLayout *grid, const QString &text, QWidget *field)
{
    // An empty grid reports one row already.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    grid->addWidget(label(text, field, field->parentWidget()), row, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(field, row, 1);
}

// The label columns of grids stacked one above the other line up.
void alignLabels(std::initializer_list<QGridLayout *> grids)
{
    int widest = 0;
    for (QGridLayout *grid : grids) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (QLayoutItem *item = grid->itemAtPosition(row, 0))
                widest = qMax(widest, item->sizeHint().width());
        }
    }
    for (QGridLayout *grid : grids)
        grid->setColumnMinimumWidth(0, widest);
}

QGridLayout *amountGrid(QWidget *parent)
{
    auto *grid = new QGridLayout(parent);
    grid->setColumnStretch(2, 1);
    grid->setHorizontalSpacing(8);
    return grid;
}

} // namespace

TCalcGSPfrm::TCalcGSPfrm(QWidget *parent, const QString &pluginFolder, std::shared_ptr<PluginGate> gate)
    : QDialog(parent), m_pluginFolder(pluginFolder), m_gate(std::move(gate))
{
    setObjectName(QStringLiteral("CalcGSPfrm"));
    setWindowTitle(QStringLiteral("Расчет госпошлины"));
    buildWindow();
    FormCreate();
}

// FormDestroy: the manager goes with the window; the libraries stay loaded.
TCalcGSPfrm::~TCalcGSPfrm() = default;

CalcMoneyEdit *TCalcGSPfrm::moneyEdit(QWidget *parent, const char *name, bool readOnly)
{
    auto *edit = new CalcMoneyEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(readOnly);
    edit->setMinimumWidth(150);
    if (readOnly)
        edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

void TCalcGSPfrm::buildWindow()
{
    auto *layout = new QVBoxLayout(this);

    // Top panel: the two lists.
    cxComboBox3 = new QComboBox(this);
    cxComboBox3->setObjectName(QStringLiteral("cxComboBox3"));
    cxComboBox2 = new QComboBox(this);
    cxComboBox2->setObjectName(QStringLiteral("cxComboBox2"));
    cxComboBox3->setMinimumWidth(180);
    cxComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cxComboBox2->setMinimumContentsLength(28);
    // The open list shows whole entries even where the closed box cuts them.
    cxComboBox2->view()->setTextElideMode(Qt::ElideNone);
    auto *top = new QHBoxLayout;
    top->addWidget(label(QStringLiteral("Страна"), cxComboBox3, this));
    top->addWidget(cxComboBox3);
    top->addSpacing(16);
    top->addWidget(label(QStringLiteral("Вид госпошлины"), cxComboBox2, this));
    top->addWidget(cxComboBox2, 1);
    layout->addLayout(top);
    // Its room is kept while it is empty, so the window's fixed size holds the warning too.
    versionWarning = new QLabel(this);
    versionWarning->setObjectName(QStringLiteral("versionWarning"));
    versionWarning->setWordWrap(true);
    versionWarning->setStyleSheet(QStringLiteral("color: #a00000;"));
    versionWarning->setMinimumHeight(versionWarning->fontMetrics().lineSpacing() * 2 + 2);
    versionWarning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(versionWarning);

    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    cxPageControl1->addTab(buildSimpleTab(), QStringLiteral("Простой"));
    cxPageControl1->addTab(buildSumTab(), QStringLiteral("Сводный"));
    cxPageControl1->addTab(buildSubAddTab(), QStringLiteral("Доплата/возврат"));
    cxPageControl1->addTab(buildDiffTab(), QStringLiteral("Распределение"));
    cxPageControl1->setCurrentIndex(0);
    layout->addWidget(cxPageControl1, 1);

    // Bottom panel.
    cxButton2 = new QPushButton(QStringLiteral("OK"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton2->setDefault(true);
    cxButton1 = new QPushButton(QStringLiteral("Отмена"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(cxButton2, QDialogButtonBox::AcceptRole);
    buttons->addButton(cxButton1, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(cxComboBox3, &QComboBox::currentIndexChanged, this, &TCalcGSPfrm::cxComboBox3PropertiesChange);
    connect(cxComboBox2, &QComboBox::currentIndexChanged, this, &TCalcGSPfrm::cxComboBox2PropertiesChange);

    updateTabOrder();
    // The claim price is what the user types first: the window opens with the keyboard there
    // (later openings keep the control the user left it in).
    gosp_summ->setFocus();

    // The size of the window stays that of its largest content.
    setSizeGripEnabled(false);
    setFixedSize(sizeHint().expandedTo(QSize(900, 580 + versionWarning->minimumHeight())));
}

QWidget *TCalcGSPfrm::buildSimpleTab()
{
    auto *page = new QWidget;
    gosp_summ = moneyEdit(page, "gosp_summ");
    cxCurrencyEdit1 = moneyEdit(page, "cxCurrencyEdit1");
    GOSP_result = moneyEdit(page, "GOSP_result", true);
    QFont bold = GOSP_result->font();
    bold.setBold(true);
    GOSP_result->setFont(bold);

    auto *amounts = new QGridLayout;
    amounts->addWidget(label(QStringLiteral("Цена иска"), gosp_summ, page), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    amounts->addWidget(gosp_summ, 0, 1);
    cxLabel2 = label(MrotLabel, cxCurrencyEdit1, page);
    cxLabel2->setObjectName(QStringLiteral("cxLabel2"));
    amounts->addWidget(cxLabel2, 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    amounts->addWidget(cxCurrencyEdit1, 1, 1);
    amounts->addWidget(label(QStringLiteral("Результат"), GOSP_result, page), 2, 0, Qt::AlignRight | Qt::AlignVCenter);
    amounts->addWidget(GOSP_result, 2, 1);
    amounts->setRowStretch(3, 1);

    cxCheckGroup1 = new CalcCheckGroup(page);
    cxCheckGroup1->setObjectName(QStringLiteral("cxCheckGroup1"));
    issou_chk = new CalcRadioGroup(QStringLiteral(" Суд "), page);
    issou_chk->setObjectName(QStringLiteral("issou_chk"));
    issou_chk->setItems({QStringLiteral("Суд общей юрисдикции"), QStringLiteral("Арбитражный суд")});
    issou_chk->setItemIndex(0);
    cxRadioGroup3 = new CalcRadioGroup(QStringLiteral(" Инстанция "), page);
    cxRadioGroup3->setObjectName(QStringLiteral("cxRadioGroup3"));
    cxRadioGroup3->setItems({QStringLiteral("Первая инстанция"), QStringLiteral("Апелляция / кассация"),
        QStringLiteral("Надзорная инстанция")});
    cxRadioGroup3->setItemIndex(0);
    cxRadioGroup1 = new CalcRadioGroup(QStringLiteral(" Плательщик "), page);
    cxRadioGroup1->setObjectName(QStringLiteral("cxRadioGroup1"));
    cxRadioGroup1->setItems({QStringLiteral("Юридическое лицо"), QStringLiteral("Физическое лицо")});
    cxRadioGroup1->setItemIndex(0);

    gosp_resmemo = new QPlainTextEdit(page);
    gosp_resmemo->setObjectName(QStringLiteral("gosp_resmemo"));
    gosp_resmemo->setReadOnly(true);
    gosp_resmemo->setTabChangesFocus(true);
    gosp_resmemo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *groups = new QHBoxLayout;
    groups->addWidget(issou_chk, 1);
    groups->addWidget(cxRadioGroup3, 1);
    groups->addWidget(cxRadioGroup1, 1);

    auto *upper = new QHBoxLayout;
    upper->addLayout(amounts);
    upper->addSpacing(12);
    upper->addWidget(cxCheckGroup1, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(upper);
    layout->addLayout(groups);
    layout->addWidget(label(QStringLiteral("Как велся расчет"), gosp_resmemo, page));
    layout->addWidget(gosp_resmemo, 1);

    connect(gosp_summ, &CalcMoneyEdit::valueChanged, this, &TCalcGSPfrm::CalcGSP);
    connect(cxCurrencyEdit1, &CalcMoneyEdit::valueChanged, this, &TCalcGSPfrm::CalcGSP);
    connect(issou_chk, &CalcRadioGroup::changed, this, &TCalcGSPfrm::CalcGSP);
    connect(cxRadioGroup3, &CalcRadioGroup::changed, this, &TCalcGSPfrm::CalcGSP);
    connect(cxRadioGroup1, &CalcRadioGroup::changed, this, &TCalcGSPfrm::CalcGSP);
    connect(cxCheckGroup1, &CalcCheckGroup::changed, this, &TCalcGSPfrm::CalcGSP);
    return page;
}

QWidget *TCalcGSPfrm::buildSumTab()
{
    auto *page = new QWidget;
    auto *grid = amountGrid(page);
    const QString addMore = QStringLiteral("Дополнительно прибавить");
    const struct {
        CalcMoneyEdit **edit;
        const char *name;
        QString text;
    } rows[] = {
        {&cxCurrencyEdit5, "cxCurrencyEdit5", QStringLiteral("Госпошлина (имущественный характер)")},
        {&cxCurrencyEdit6, "cxCurrencyEdit6", QStringLiteral("Госпошлина (неимущественный характер)")},
        {&cxCurrencyEdit7, "cxCurrencyEdit7", addMore},
        {&cxCurrencyEdit8, "cxCurrencyEdit8", addMore},
        {&cxCurrencyEdit9, "cxCurrencyEdit9", addMore},
        {&cxCurrencyEdit10, "cxCurrencyEdit10", addMore},
    };
    for (const auto &row : rows) {
        *row.edit = moneyEdit(page, row.name);
        addRow(grid, row.text, *row.edit);
        connect(*row.edit, &CalcMoneyEdit::valueChanged, this, &TCalcGSPfrm::GSPsum);
    }
    auto *line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(line, grid->rowCount(), 0, 1, 2);
    cxCurrencyEdit11 = moneyEdit(page, "cxCurrencyEdit11");
    QFont bold = cxCurrencyEdit11->font();
    bold.setBold(true);
    cxCurrencyEdit11->setFont(bold);
    addRow(grid, QStringLiteral("Всего"), cxCurrencyEdit11);
    grid->setRowStretch(grid->rowCount(), 1);
    return page;
}

QWidget *TCalcGSPfrm::buildSubAddTab()
{
    auto *page = new QWidget;
    auto *first = new QGroupBox(QStringLiteral(" Цена иска (первоначально) "), page);
    auto *firstGrid = amountGrid(first);
    cxCurrencyEdit15 = moneyEdit(first, "cxCurrencyEdit15");
    cxCurrencyEdit16 = moneyEdit(first, "cxCurrencyEdit16", true);
    addRow(firstGrid, QStringLiteral("Цена иска"), cxCurrencyEdit15);
    addRow(firstGrid, QStringLiteral("Госпошлина"), cxCurrencyEdit16);

    auto *changed = new QGroupBox(QStringLiteral(" Цена иска (измененная) "), page);
    auto *changedGrid = amountGrid(changed);
    cxCurrencyEdit13 = moneyEdit(changed, "cxCurrencyEdit13");
    cxCurrencyEdit14 = moneyEdit(changed, "cxCurrencyEdit14", true);
    addRow(changedGrid, QStringLiteral("Цена иска"), cxCurrencyEdit13);
    addRow(changedGrid, QStringLiteral("Госпошлина"), cxCurrencyEdit14);

    cxCurrencyEdit12 = moneyEdit(page, "cxCurrencyEdit12");
    cxLabel12 = label(QStringLiteral("К доплате / к возврату"), cxCurrencyEdit12, page);
    cxLabel12->setObjectName(QStringLiteral("cxLabel12"));
    QFont bold = cxLabel12->font();
    bold.setBold(true);
    cxLabel12->setFont(bold);

    alignLabels({firstGrid, changedGrid});

    auto *result = new QGridLayout;
    result->setColumnStretch(1, 1);
    result->addWidget(cxLabel12, 0, 0);
    result->addWidget(cxCurrencyEdit12, 1, 0);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(first);
    layout->addWidget(changed);
    layout->addSpacing(8);
    layout->addLayout(result);
    layout->addStretch(1);

    connect(cxCurrencyEdit15, &CalcMoneyEdit::valueChanged, this, &TCalcGSPfrm::GSPSubAdd);
    connect(cxCurrencyEdit13, &CalcMoneyEdit::valueChanged, this, &TCalcGSPfrm::GSPSubAdd);
    return page;
}

QWidget *TCalcGSPfrm::buildDiffTab()
{
    auto *page = new QWidget;
    auto *claim = new QGroupBox(QStringLiteral(" Цена иска "), page);
    auto *claimGrid = amountGrid(claim);
    cxCurrencyEdit17 = moneyEdit(claim, "cxCurrencyEdit17");
    cxCurrencyEdit18 = moneyEdit(claim, "cxCurrencyEdit18", true);
    addRow(claimGrid, QStringLiteral("Цена иска"), cxCurrencyEdit17);
    addRow(claimGrid, QStringLiteral("Госпошлина"), cxCurrencyEdit18);

    auto *granted = new QGroupBox(QStringLiteral(" Удовлетворено судом "), page);
    auto *grantedGrid = amountGrid(granted);
    cxCurrencyEdit19 = moneyEdit(granted, "cxCurrencyEdit19");
    cxCurrencyEdit20 = moneyEdit(granted, "cxCurrencyEdit20", true);
    cxCurrencyEdit20->setEnabled(false);
    addRow(grantedGrid, QStringLiteral("Удовлетворено"), cxCurrencyEdit19);
    addRow(grantedGrid, QStringLiteral("Отказано"), cxCurrencyEdit20);

    auto *shared = new QGroupBox(QStringLiteral(" Распределено "), page);
    auto *sharedGrid = amountGrid(shared);
    cxCurrencyEdit21 = moneyEdit(shared, "cxCurrencyEdit21");
    cxCurrencyEdit22 = moneyEdit(shared, "cxCurrencyEdit22", true);
    addRow(sharedGrid, QStringLiteral("Истцу"), cxCurrencyEdit21);
    addRow(sharedGrid, QStringLiteral("Ответчику"), cxCurrencyEdit22);

    alignLabels({claimGrid, grantedGrid, sharedGrid});

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(claim);
    layout->addWidget(granted);
    layout->addWidget(shared);
    layout->addStretch(1);

    connect(cxCurrencyEdit17, &CalcMoneyEdit::valueChanged, this, &TCalcGSPfrm::GSPDiff);
    connect(cxCurrencyEdit19, &CalcMoneyEdit::valueChanged, this, &TCalcGSPfrm::GSPDiff);
    return page;
}

void TCalcGSPfrm::updateTabOrder()
{
    // Lists, tab bar, the inputs of each tab top to bottom, then the buttons. Entries that a
    // plug-in's options create would otherwise come last.
    QList<QWidget *> order{cxComboBox3, cxComboBox2, cxPageControl1, gosp_summ, cxCurrencyEdit1};
    for (int i = 0; i < cxCheckGroup1->count(); ++i)
        order.append(cxCheckGroup1->box(i));
    for (const CalcRadioGroup *group : {issou_chk, cxRadioGroup3, cxRadioGroup1}) {
        for (int i = 0; i < group->items().size(); ++i)
            order.append(group->button(i));
    }
    order << gosp_resmemo << cxCurrencyEdit5 << cxCurrencyEdit6 << cxCurrencyEdit7 << cxCurrencyEdit8 << cxCurrencyEdit9
          << cxCurrencyEdit10 << cxCurrencyEdit11 << cxCurrencyEdit15 << cxCurrencyEdit13 << cxCurrencyEdit12
          << cxCurrencyEdit17 << cxCurrencyEdit19 << cxCurrencyEdit21 << cxButton2 << cxButton1;
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

Currency TCalcGSPfrm::resultValue() const
{
    return GOSP_result->value();
}

QString TCalcGSPfrm::claimPriceText() const
{
    return Money::currencyText(gosp_summ->value());
}

QString TCalcGSPfrm::rulesText() const
{
    const QString country = cxComboBox3->currentText();
    const QString version = cxComboBox2->currentText();
    return country.isEmpty() || version.isEmpty() ? country + version : country + QStringLiteral(", ") + version;
}

QString TCalcGSPfrm::explanationText() const
{
    return gosp_resmemo->toPlainText();
}

void TCalcGSPfrm::OnTranslate(QString &trans, const QString &Value, bool)
{
    trans = Value;
}

void TCalcGSPfrm::FormCreate()
{
    SavedSubVersion = 0;
    SavedCountry.clear();
    bool versionSaved = false;
    {
        const SettingsStore settings;
        if (settings.contains(CountryValue))
            SavedCountry = settings.readString(CountryValue);
        versionSaved = settings.contains(SubVersionValue);
        if (versionSaved)
            SavedSubVersion = settings.readInteger(SubVersionValue, 0);
    }

    GSPManager = std::make_unique<TGSPManager>();
    GSPManager->setModulesFindPath(m_pluginFolder.isEmpty() ? VeldoraIdentity::pluginFolder() : m_pluginFolder);
    GSPManager->setOnGSPPropertiesChange(
        [this](TGSPManager *sender, const GSPParamOption &options) { OnChangeProperties(sender, options); });
    GSPManager->setGate(m_gate);
    const int found = GSPManager->FindModules();
    // One message for all the plug-ins refused, each told once for the same file content.
    QStringList refused;
    for (const TRejectedModule &rejected : GSPManager->RejectedModules()) {
        if (!rejected.Repeated)
            refused << TGSPManager::RejectionMessage(rejected);
    }
    if (!refused.isEmpty())
        prompts().error(refused.join(QLatin1Char('\n')));
    if (found == 0)
        return;

    cxComboBox3->clear();
    GSPManager->setEnableRefresh(false);
    QStringList countries;
    GSPManager->GetCountryList(countries);
    cxComboBox3->addItems(countries);
    if (cxComboBox3->count() == 0)
        return;

    // The saved country as the list spells it; one that no plug-in offers any more falls back
    // to the first, so that the lists do not stay dead at every start.
    int countryIndex = SavedCountry.isEmpty() ? 0 : cxComboBox3->findText(SavedCountry, Qt::MatchFixedString);
    if (countryIndex < 0)
        countryIndex = 0;
    cxComboBox3->setCurrentIndex(countryIndex);
    GSPManager->setCountry(cxComboBox3->currentText());

    cxComboBox2->clear();
    QStringList versions;
    GSPManager->GetVersionsList(versions);
    cxComboBox2->addItems(versions);
    // A filled list starts with no entry selected, so that selecting the saved one is a change.
    cxComboBox2->setCurrentIndex(-1);
    if (cxComboBox2->count() > 0) {
        GSPManager->setEnableRefresh(true);
        // Never chosen (first start): the version in force today rather than the first by
        // file name, which may be an outdated one.
        int position = SavedSubVersion;
        if (!versionSaved) {
            const int inForce =
                versionInForce(GSPManager->ListOfInfo(), GSPManager->Country(), Clock::instance().today().year());
            position = inForce >= 0 ? inForce : 0;
        }
        cxComboBox2->setCurrentIndex(position);
    }
}

void TCalcGSPfrm::cxComboBox3PropertiesChange()
{
    if (!GSPManager || !GSPManager->EnableRefresh() || GSPManager->ModulesCount() <= 0)
        return;
    GSPManager->setCountry(cxComboBox3->currentText());
    GSPManager->setEnableRefresh(false);
    cxComboBox2->clear();

    QStringList versions;
    GSPManager->GetVersionsList(versions);
    cxComboBox2->addItems(versions);
    cxComboBox2->setCurrentIndex(-1);
    if (cxComboBox2->count() > 0) {
        GSPManager->setEnableRefresh(true);
        cxComboBox2->setCurrentIndex(0);
    }
    updateVersionWarning();
}

void TCalcGSPfrm::cxComboBox2PropertiesChange()
{
    if (!GSPManager || !GSPManager->EnableRefresh() || GSPManager->ModulesCount() <= 0)
        return;
    GSPManager->SetVersionByIndex(cxComboBox2->currentIndex());
    updateVersionWarning();
}

void TCalcGSPfrm::updateVersionWarning()
{
    const QString text = GSPManager ? versionNotInForceText(GSPManager->ListOfInfo(), GSPManager->Country(),
                             cxComboBox2->currentIndex(), Clock::instance().today().year())
                                    : QString();
    versionWarning->setText(text);
    versionWarning->setAccessibleDescription(text);
}

void TCalcGSPfrm::accept()
{
    // The duty goes back whether or not the settings could be written; the user is told.
    try {
        saveChoice();
    } catch (const VeldoraError &error) {
        prompts().error(error.message());
    }
    QDialog::accept();
}

// Only a choice the user confirmed is offered at the next start: a version tried and
// cancelled (an old edition, say) would otherwise stay on for every later calculation.
void TCalcGSPfrm::saveChoice()
{
    if (!GSPManager || GSPManager->ModulesCount() <= 0)
        return;
    SettingsStore settings;
    if (!GSPManager->Country().isEmpty())
        settings.writeString(CountryValue, GSPManager->Country());
    const int position = cxComboBox2->currentIndex();
    if (position >= 0) {
        settings.writeInteger(SubVersionValue, position);
        SavedSubVersion = position;
    }
}

void TCalcGSPfrm::OnChangeProperties(TGSPManager *, const GSPParamOption &GSPOptions)
{
    m_rebuilding = true;
    const auto groups = {static_cast<QWidget *>(issou_chk), static_cast<QWidget *>(cxRadioGroup3),
        static_cast<QWidget *>(cxRadioGroup1), static_cast<QWidget *>(cxCheckGroup1)};
    for (QWidget *group : groups)
        group->setUpdatesEnabled(false);

    issou_chk->setVisible(GSPOptions.SudEnable);
    cxRadioGroup3->setVisible(GSPOptions.InstanceEnable);
    cxLabel2->setVisible(GSPOptions.MROTEnable);
    cxCurrencyEdit1->setVisible(GSPOptions.MROTEnable);
    cxRadioGroup1->setVisible(GSPOptions.FaceEnable);
    cxLabel2->setText(GSPOptions.MROTCaption.isEmpty() ? MrotLabel : GSPOptions.MROTCaption);
    cxCurrencyEdit1->setValue(GSPOptions.MROTDefValue);

    // A hidden group keeps the entries it had.
    if (GSPOptions.SudEnable) {
        issou_chk->setTitle(GSPOptions.SudCaption);
        issou_chk->setItems(GSPOptions.SudParams);
    }
    if (GSPOptions.InstanceEnable) {
        cxRadioGroup3->setTitle(GSPOptions.InstanceCaption);
        cxRadioGroup3->setItems(GSPOptions.InstanceParams);
    }
    if (GSPOptions.FaceEnable) {
        cxRadioGroup1->setTitle(GSPOptions.FaceCaption);
        cxRadioGroup1->setItems(GSPOptions.FaceParams);
    }
    cxCheckGroup1->setVisible(GSPOptions.OtherOptionsEnable);
    if (GSPOptions.OtherOptionsEnable) {
        cxCheckGroup1->setTitle(GSPOptions.OtherOptionsCaption);
        cxCheckGroup1->setItems(GSPOptions.OtherOptionsParams);
    }

    cxRadioGroup1->setItemIndex(0);
    cxRadioGroup3->setItemIndex(0);
    issou_chk->setItemIndex(0);
    for (QWidget *group : groups)
        group->setUpdatesEnabled(true);
    updateTabOrder();
    m_rebuilding = false;
    // The changes above, all at once.
    CalcGSP();
}

GSPCalculationData TCalcGSPfrm::requestData(Currency sum, bool calcString) const
{
    GSPCalculationData request;
    request.Sud = issou_chk->itemIndex();
    request.Instance = cxRadioGroup3->itemIndex();
    request.Face = cxRadioGroup1->itemIndex();
    request.Sum = sum;
    request.Mrot = cxCurrencyEdit1->value();
    request.CalcString = calcString;
    request.CalcValue = true;
    request.OtherOpt = cxCheckGroup1->states();
    return request;
}

GSPResult TCalcGSPfrm::calculate(const GSPCalculationData &request)
{
    // A plug-in that fails at this call is named with the call in a message; the window goes
    // on, and the user may pick another version.
    try {
        return GSPManager->Calculate(request);
    } catch (const VeldoraError &error) {
        prompts().error(error.message());
    }
    return {};
}

Currency TCalcGSPfrm::duty(Currency sum)
{
    return calculate(requestData(sum, false)).Value;
}

void TCalcGSPfrm::CalcGSP()
{
    if (m_rebuilding || !GSPManager || GSPManager->ModulesCount() <= 0 || !isVisible())
        return;
    const GSPResult result = calculate(requestData(gosp_summ->value(), true));
    GOSP_result->setValue(result.Value);
    gosp_resmemo->clear();
    QString text = result.StringValue;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    gosp_resmemo->setPlainText(text);
    cxCurrencyEdit5->setValue(result.Value);
    cxCurrencyEdit15->setValue(gosp_summ->value());
}

void TCalcGSPfrm::GSPsum()
{
    const std::optional<Currency> total = CalcArithmetic::total({cxCurrencyEdit5->value(), cxCurrencyEdit6->value(),
        cxCurrencyEdit7->value(), cxCurrencyEdit8->value(), cxCurrencyEdit9->value(), cxCurrencyEdit10->value()});
    if (total)
        cxCurrencyEdit11->setValue(*total);
    else
        cxCurrencyEdit11->clearValue();
}

void TCalcGSPfrm::GSPSubAdd()
{
    if (!GSPManager || GSPManager->ModulesCount() <= 0)
        return;
    cxCurrencyEdit16->setValue(duty(cxCurrencyEdit15->value()));
    cxCurrencyEdit14->setValue(duty(cxCurrencyEdit13->value()));
    const CalcArithmetic::Surcharge surcharge =
        CalcArithmetic::surcharge(cxCurrencyEdit16->value(), cxCurrencyEdit14->value());
    cxCurrencyEdit12->setValue(surcharge.amount);
    cxLabel12->setText(surcharge.refund ? QStringLiteral("К возврату") : QStringLiteral("К доплате"));
}

void TCalcGSPfrm::GSPDiff()
{
    const Currency price = cxCurrencyEdit17->value();
    const bool calculator = GSPManager && GSPManager->ModulesCount() > 0;
    if (cxCurrencyEdit19->value() >= price)
        return;
    std::optional<Currency> claimDuty;
    if (calculator)
        claimDuty = duty(price);
    const std::optional<CalcArithmetic::Distribution> shares =
        CalcArithmetic::distribution(price, cxCurrencyEdit19->value(), claimDuty);
    if (!shares)
        return;
    cxCurrencyEdit20->setValue(shares->refused);
    if (claimDuty)
        cxCurrencyEdit18->setValue(*claimDuty);
    if (shares->claimantShare)
        cxCurrencyEdit21->setValue(*shares->claimantShare);
    if (shares->defendantShare)
        cxCurrencyEdit22->setValue(*shares->defendantShare);
}
