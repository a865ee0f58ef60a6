#include "catalogue/uGSP_BD_frm.h"

#include "catalogue/RecordGrid.h"
#include "catalogue/RecordGridModel.h"
#include "data/DMUNIT.h"
#include "platform/Prompts.h"
#include "platform/QtPrompts.h"
#include "platform/VeldoraError.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TGSP_BD_frm::TGSP_BD_frm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GSP_BD_frm"));
    setWindowTitle(QStringLiteral("Редактирование базы ставок госпошлины"));
    resize(773, 472);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    createMenu();
    // The bar and, at its right end, "Выбрать и закрыть": a button of the window beside the menu
    // bar rather than a corner of it, so that it is in the accessibility tree like any other.
    auto *top = new QWidget(this);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(0);
    topRow->addWidget(dxBarManager1, 1);
    topRow->addWidget(m_chooseButton);
    layout->setMenuBar(top);

    m_strip = new QWidget(this);
    createStrip(m_strip);
    layout->addWidget(m_strip);

    storeStateLabel =
        new QLabel(QStringLiteral("База данных не подключена: каталог ставок госпошлины недоступен."), this);
    storeStateLabel->setObjectName(QStringLiteral("storeStateLabel"));
    storeStateLabel->setWordWrap(true);
    layout->addWidget(storeStateLabel);
    layout->addStretch();
    updateState();
}

TGSP_BD_frm::~TGSP_BD_frm()
{
    // The base class hides the window after this one is gone: the search box losing the focus
    // then must not reach this window's handlers.
    QObject::disconnect(cxcombobox1->lineEdit(), nullptr, this, nullptr);
    QObject::disconnect(cxcombobox1, nullptr, this, nullptr);
}

void TGSP_BD_frm::createMenu()
{
    dxBarManager1 = new QMenuBar(this);
    dxBarManager1->setObjectName(QStringLiteral("dxBarManager1"));
    dxBarSubItem1 = dxBarManager1->addMenu(QStringLiteral("&Редактирование"));
    dxBarSubItem1->setObjectName(QStringLiteral("dxBarSubItem1"));
    auto entry = [this](QAction *&action, const char *name, const QString &caption) {
        action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        action->setStatusTip(caption);
        action->setToolTip(caption);
    };
    entry(dxBarButton3, "dxBarButton3", QStringLiteral("Добавить запись"));
    entry(dxBarButton5, "dxBarButton5", QStringLiteral("Редактировать запись"));
    entry(dxBarButton4, "dxBarButton4", QStringLiteral("Удалить запись"));
    entry(dxBarButton1, "dxBarButton1", QStringLiteral("&Закрыть"));
    entry(dxBarButton2, "dxBarButton2", QStringLiteral("&Выбрать и закрыть"));
    dxBarSubItem1->addActions({dxBarButton3, dxBarButton5, dxBarButton4});
    dxBarManager1->addAction(dxBarButton1);

    // "Выбрать и закрыть" stands at the right end of the bar.
    // Its keys are shown on it: Enter on a rate of the grid, Ctrl+Enter from anywhere.
    dxBarButton2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    dxBarButton2->setIconText(QStringLiteral("Выбрать и закрыть (Ctrl+Enter)"));
    const QString chooseHint = QStringLiteral("Выбрать ставку и закрыть окно: Enter в списке ставок или Ctrl+Enter");
    dxBarButton2->setToolTip(chooseHint);
    dxBarButton2->setStatusTip(chooseHint);
    auto *choose = new QToolButton(this);
    m_chooseButton = choose;
    choose->setObjectName(QStringLiteral("dxBarButton2Button"));
    choose->setDefaultAction(dxBarButton2);
    choose->setToolButtonStyle(Qt::ToolButtonTextOnly);
    choose->setAutoRaise(true);
    // Never the focus: a Space meant for the search box would choose the first rate.
    choose->setFocusPolicy(Qt::NoFocus);
    choose->setAccessibleName(QStringLiteral("Выбрать и закрыть"));
    choose->setAccessibleDescription(chooseHint);
    addAction(dxBarButton2);

    connect(dxBarButton3, &QAction::triggered, this, &TGSP_BD_frm::addRequested);
    connect(dxBarButton5, &QAction::triggered, this, &TGSP_BD_frm::editRequested);
    connect(dxBarButton4, &QAction::triggered, this, &TGSP_BD_frm::deleteRequested);
    connect(dxBarButton1, &QAction::triggered, this, &TGSP_BD_frm::dxBarButton1Click);
    connect(dxBarButton2, &QAction::triggered, this, &TGSP_BD_frm::dxBarButton2Click);
}

QWidget *TGSP_BD_frm::captioned(const QString &caption, QWidget *box, QToolButton *button, int width)
{
    auto *panel = new QWidget(m_strip);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto *label = new QLabel(caption, panel);
    label->setBuddy(box);
    column->addWidget(label);
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    box->setMinimumWidth(width);
    row->addWidget(box, 1);
    if (button)
        row->addWidget(button);
    column->addLayout(row);
    return panel;
}

void TGSP_BD_frm::createStrip(QWidget *strip)
{
    auto combo = [strip](const char *name, const QStringList &entries) {
        auto *box = new QComboBox(strip);
        box->setObjectName(QLatin1String(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->addItems(entries);
        box->setCurrentText(CatalogueQuery::all());
        return box;
    };
    auto ellipsis = [strip](const char *name, const QString &hint) {
        auto *button = new QToolButton(strip);
        button->setObjectName(QLatin1String(name));
        button->setText(QStringLiteral("…"));
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        return button;
    };
    cxcombobox1 = combo("cxcombobox1", {CatalogueQuery::all()});
    // Until the store fills them, the type and subtype boxes offer the usual kinds.
    m_typeList.entries = {CatalogueQuery::all(), QStringLiteral("Судебные"), QStringLiteral("Нотариальные"),
        QStringLiteral("ЗАГС"), QStringLiteral("и т.д.")};
    m_subtypeList.entries = {CatalogueQuery::all(), QStringLiteral("Арбитражный суд"),
        QStringLiteral("Суд общей юрисдикции"), QStringLiteral("Суд общей юрисдикции, мировые судьи"),
        QStringLiteral("Мировые судьи")};
    cxComboBox2 = combo("cxComboBox2", m_typeList.entries);
    cxComboBox3 = combo("cxComboBox3", m_subtypeList.entries);
    cxComboBox2Button = ellipsis("cxComboBox2Button", QStringLiteral("Изменить список типов госпошлины"));
    cxComboBox3Button = ellipsis("cxComboBox3Button", QStringLiteral("Изменить список подтипов госпошлины"));

    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 2, 0, 2);
    row->addWidget(captioned(QStringLiteral("&Поиск по всей базе"), cxcombobox1, nullptr, 199), 5);
    row->addWidget(captioned(QStringLiteral("&Тип госпошлины"), cxComboBox2, cxComboBox2Button, 121), 3);
    row->addWidget(captioned(QStringLiteral("П&одтип госпошлины"), cxComboBox3, cxComboBox3Button, 121), 3);
    // Each box's «…» is the Tab stop after the box, not after the next box.
    setTabOrder(cxComboBox2, cxComboBox2Button);
    setTabOrder(cxComboBox2Button, cxComboBox3);
    setTabOrder(cxComboBox3, cxComboBox3Button);

    connect(cxcombobox1, &QComboBox::editTextChanged, this, &TGSP_BD_frm::cxcombobox1PropertiesChange);
    connect(cxComboBox2, &QComboBox::editTextChanged, this, &TGSP_BD_frm::cxComboBox2PropertiesChange);
    connect(cxComboBox3, &QComboBox::editTextChanged, this, &TGSP_BD_frm::cxComboBox2PropertiesChange);
    connect(cxcombobox1->lineEdit(), &QLineEdit::editingFinished, this, &TGSP_BD_frm::searchConfirmed);
    connect(cxcombobox1, &QComboBox::activated, this, &TGSP_BD_frm::searchConfirmed);
    for (QComboBox *box : {cxComboBox2, cxComboBox3}) {
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { filterConfirmed(box); });
        connect(box, &QComboBox::activated, this, [this, box] { filterConfirmed(box); });
    }
    connect(cxComboBox2Button, &QToolButton::clicked, this, &TGSP_BD_frm::typesEditorRequested);
    connect(cxComboBox3Button, &QToolButton::clicked, this, &TGSP_BD_frm::subtypesEditorRequested);
}

void TGSP_BD_frm::setDataModule(TDM *dm)
{
    m_dm = dm;
    if (cxGrid1DBTableView1 || !dm)
        return;
    createGrid();
    updateState();
}

void TGSP_BD_frm::createGrid()
{
    const QList<RecordGridModel::Column> columns = {
        {QString(), QStringLiteral("")},
        {QStringLiteral("Type"), QStringLiteral("Тип госпошлины")},
        {QStringLiteral("Subtype"), QStringLiteral("Вид")},
        {QStringLiteral("Summa"), QStringLiteral("Сумма, руб.")},
        {QStringLiteral("SummaPro"), QStringLiteral("Сумма, %")},
        {QStringLiteral("PerUnit"), QStringLiteral("За единицу")},
        {QStringLiteral("Min"), QString()},
        {QStringLiteral("Max"), QString()},
        {QStringLiteral("Condition"), QStringLiteral("Условие")},
        {QStringLiteral("Тип плательщика"), QString()},
    };
    m_model = new RecordGridModel(m_dm->adsMain, columns, QStringLiteral("Name"), this);
    m_model->setMarker([this] { return style()->standardIcon(QStyle::SP_FileDialogDetailedView); });
    // The notes say where a rate comes from and whether it was checked against the law.
    m_model->setToolTipField(QStringLiteral("Notes"));
    m_model->setMoneyFields(
        {QStringLiteral("Summa"), QStringLiteral("SummaPro"), QStringLiteral("Min"), QStringLiteral("Max")});
    cxGrid1DBTableView1 = new RecordGrid(m_model, 20, this);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1DBTableView1->setRecordLines(false);
    // The amounts and short columns get what they need to stay readable; the long texts
    // (type, condition) take the rest and wrap.
    cxGrid1DBTableView1->setColumnWeights(
        {24, 100, 110, 80, 70, 80, 60, 60, 260, 110}, {24, 80, 90, 70, 60, 70, 50, 50, 120, 60});
    connect(cxGrid1DBTableView1, &RecordGrid::recordActivated, this, &TGSP_BD_frm::editRequested);
    cxGrid1DBTableView1->installEventFilter(this);
    connect(cxGrid1DBTableView1, &RecordGrid::moveFailed, this, [this](const QString &message) {
        const QtPrompts::ScopedParent owner(this);
        prompts().error(message);
    });
    connect(m_model, &RecordGridModel::fetchFailed, this, [this](const QString &message) {
        const QtPrompts::ScopedParent owner(this);
        prompts().error(message);
    });
    connect(m_dm->adsMain, &DataSet::stateChanged, this, &TGSP_BD_frm::updateState);
    connect(m_dm->adsMain, &DataSet::currentRowChanged, this, &TGSP_BD_frm::updateState);
    auto *box = static_cast<QVBoxLayout *>(layout());
    box->insertWidget(box->indexOf(storeStateLabel), cxGrid1DBTableView1, 1);
    delete box->takeAt(box->count() - 1); // the stretch that held the place
}

void TGSP_BD_frm::showEvent(QShowEvent *event)
{
    // Each showing lists the rates of the last filter or search as they were left, a rate
    // added meanwhile among them; only the first showing (or one after a failed reading)
    // reads them.
    requery();
    if (!m_sized) {
        // The rates carry long texts: on a screen that has the room, the first showing takes
        // most of it, so that the descriptions and conditions read in a few lines.
        m_sized = true;
        if (const QScreen *screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            const QSize wanted(qMin(room.width() * 4 / 5, 1280), qMin(room.height() * 4 / 5, 860));
            resize(wanted.expandedTo(QSize(773, 472)));
            move(room.center() - rect().center());
        }
    }
    QDialog::showEvent(event);
    // The keyboard starts in the search box, its text chosen, so that typing searches at once.
    if (cxcombobox1->isEnabled()) {
        cxcombobox1->setFocus(Qt::OtherFocusReason);
        cxcombobox1->lineEdit()->selectAll();
    }
}

bool TGSP_BD_frm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on a rate chooses it, as "Выбрать и закрыть" does; a double click still edits it.
    if (watched == cxGrid1DBTableView1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const auto modifiers = static_cast<QKeyEvent *>(event)->modifiers() & ~Qt::KeypadModifier;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
            if (dxBarButton2->isEnabled())
                dxBarButton2->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TGSP_BD_frm::updateState()
{
    const bool store = m_dm && m_dm->isConnected();
    const bool connected = store && m_dm->adsMain->isActive();
    const bool current = connected && m_dm->adsMain->recNo() >= 0;
    // Without a store there is nothing to search or choose: one message says so.
    storeStateLabel->setVisible(!connected);
    // The boxes follow the store, not the rows: every search closes and reopens them, and a
    // strip disabled meanwhile would push the focus out of the search box at each keystroke.
    m_strip->setEnabled(store);
    if (cxGrid1DBTableView1)
        cxGrid1DBTableView1->setEnabled(connected);
    dxBarSubItem1->setEnabled(connected);
    dxBarButton3->setEnabled(connected);
    dxBarButton5->setEnabled(current);
    dxBarButton4->setEnabled(current);
    dxBarButton2->setEnabled(current);
}

CatalogueFilter TGSP_BD_frm::filter() const
{
    return {cxcombobox1->currentText(), cxComboBox2->currentText(), cxComboBox3->currentText(), m_searchedLast};
}

void TGSP_BD_frm::cxcombobox1PropertiesChange()
{
    m_searchedLast = true;
    requery();
}

void TGSP_BD_frm::cxComboBox2PropertiesChange()
{
    m_searchedLast = false;
    requery();
}

bool TGSP_BD_frm::settlePendingRow()
{
    DataSet &rows = *m_dm->adsMain;
    if (rows.state() != DataSet::State::Edit && rows.state() != DataSet::State::Insert)
        return true;
    const QtPrompts::ScopedParent owner(this);
    const Prompts::Button answer = prompts().message({QStringLiteral("Поиск"),
        QStringLiteral("Запись о госпошлине изменена и не сохранена. Сохранить её перед поиском?"),
        Prompts::Yes | Prompts::No | Prompts::Cancel, Prompts::Icon::Question, Prompts::Cancel});
    if (answer == Prompts::Yes)
        rows.post();
    else if (answer == Prompts::No)
        rows.cancel();
    else
        return false;
    return true;
}

void TGSP_BD_frm::requery()
{
    // Without a store the boxes are disabled; a change made by the program asks nothing.
    if (!m_dm || !m_dm->isConnected()) {
        updateState();
        return;
    }
    try {
        if (settlePendingRow())
            CatalogueQuery::apply(*m_dm->adsMain, filter());
    } catch (const VeldoraError &error) {
        const QtPrompts::ScopedParent owner(this);
        prompts().error(error.message());
    }
    updateState();
}

namespace {
// The rate's amount as the money it is; a rate without one (or with a stored text that is no
// amount) gives none, and the amount box shows it empty.
std::optional<Currency> chosenSumma(const DataSet &rates)
{
    const QString field = QStringLiteral("Summa");
    if (rates.isNull(field))
        return std::nullopt;
    try {
        return rates.asCurrency(field);
    } catch (const VeldoraError &) {
        return std::nullopt;
    }
}
} // namespace

void TGSP_BD_frm::dxBarButton2Click()
{
    if (!m_dm || !m_dm->adsMain->isActive() || m_dm->adsMain->recNo() < 0)
        return;
    m_chosenAmount = chosenSumma(*m_dm->adsMain);
    m_chosenName = m_dm->adsMain->asString(QStringLiteral("Name"));
    accept();
}

void TGSP_BD_frm::dxBarButton1Click()
{
    reject();
}

void TGSP_BD_frm::showList(QComboBox *box)
{
    const BoxList &list = listOf(box);
    QStringList shown = list.confirmed.entries();
    for (const QString &entry : list.entries) {
        if (!shown.contains(entry, Qt::CaseInsensitive))
            shown << entry;
    }
    const QString text = box->currentText();
    const QSignalBlocker blocker(box);
    box->clear();
    // The store's lists end with "Все"; the starting lists have it first.
    if (!shown.contains(CatalogueQuery::all()))
        shown << CatalogueQuery::all();
    box->addItems(shown);
    box->setCurrentText(text);
}

void TGSP_BD_frm::setTypeList(const QStringList &types)
{
    m_typeList.entries = types;
    showList(cxComboBox2);
}

void TGSP_BD_frm::setSubtypeList(const QStringList &subtypes)
{
    m_subtypeList.entries = subtypes;
    showList(cxComboBox3);
}

void TGSP_BD_frm::filterConfirmed(QComboBox *box)
{
    // "Все" is no text of a type but the box's "no restriction": it stays the last entry.
    const QString text = box->currentText();
    if (text.compare(CatalogueQuery::all(), Qt::CaseInsensitive) == 0 || !listOf(box).confirmed.remember(text))
        return;
    showList(box);
}

void TGSP_BD_frm::setSearchHistory(SearchHistory *history)
{
    m_history = history;
    showHistory();
}

void TGSP_BD_frm::searchConfirmed()
{
    const QString text = cxcombobox1->currentText();
    if (!m_history || !m_history->remember(text))
        return;
    showHistory();
    // Written at once, so that a crash or a killed session loses no search.
    try {
        m_history->save();
    } catch (const VeldoraError &error) {
        const QtPrompts::ScopedParent owner(this);
        prompts().error(error.message());
    }
}

void TGSP_BD_frm::showHistory()
{
    const QString text = cxcombobox1->currentText();
    const QSignalBlocker blocker(cxcombobox1);
    cxcombobox1->clear();
    if (m_history)
        cxcombobox1->addItems(m_history->entries());
    cxcombobox1->setCurrentText(text);
}
