#include "details/Recipient.h"

#include "data/DMUNIT.h"
#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "details/CourtPicker.h"
#include "details/Courts.h"
#include "details/DetailsCheck.h"
#include "details/DetailsCommands.h"
#include "details/DetailsFillText.h"
#include "details/DetailsGrid.h"
#include "details/DetailsSession.h"
#include "details/Directory.h"
#include "platform/PaneFont.h"
#include "platform/Prompts.h"
#include "platform/QtPrompts.h"
#include "platform/VeldoraApplication.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <QHash>

#include <type_traits>

namespace {
const QString nameColumn = QStringLiteral("RCV_name");

// The captions say what a recipient's field holds today; the details files and the directory
// keep the field's old name, which its tooltip gives.
QString formerName(QLatin1String field)
{
    if (field == QLatin1String("OKATO"))
        return QStringLiteral("ОКАТО");
    if (field == QLatin1String("numer"))
        return QStringLiteral("Номер расчетного счета");
    if (field == QLatin1String("ks"))
        return QStringLiteral("Корреспондентский счет");
    return {};
}

template <typename Record>
DetailsGrid *buildGrid(const QString &name, int captionWidth)
{
    auto *grid = new DetailsGrid(name, captionWidth);
    for (const DetailsField<Record> &field : Record::fields()) {
        DetailsGrid::Editor editor = DetailsGrid::Editor::Text;
        QStringList choices;
        if (field.isDate)
            editor = field.row == QLatin1String("edDate_actual") ? DetailsGrid::Editor::MaskedDate
                                                                 : DetailsGrid::Editor::Date;
        else if (field.row == QLatin1String("cbInstant")) {
            editor = DetailsGrid::Editor::Choice;
            choices = {QStringLiteral("Первая "), QStringLiteral("Вторая")};
        } else if (field.row == QLatin1String("cbKind")) {
            editor = DetailsGrid::Editor::Choice;
            choices = {QString(), QStringLiteral("ИП")};
        }
        const int row = grid->addRow(field.row, field.caption, editor, choices);
        if constexpr (std::is_same_v<Record, RecipientDetails>) {
            const QString former = formerName(field.name);
            if (!former.isEmpty())
                grid->setRowHint(
                    row, QStringLiteral("Прежнее название: «%1» (так поле названо в файлах реквизитов)").arg(former));
        }
    }
    return grid;
}

template <typename Record>
void showRecord(DetailsGrid &grid, const Record &record)
{
    const auto &fields = Record::fields();
    for (int row = 0; row < fields.size(); ++row)
        grid.setValue(row, fields.at(row).of(record));
}

// The problems of a record, joined per field key.
template <typename Record>
void markProblems(DetailsGrid &grid, const QList<DetailsCheck::Problem> &problems)
{
    QHash<QString, QStringList> byField;
    for (const DetailsCheck::Problem &problem : problems)
        byField[problem.field].append(problem.message);
    const auto &fields = Record::fields();
    for (int row = 0; row < fields.size(); ++row)
        grid.setProblem(row, byField.value(fields.at(row).name).join(QLatin1Char('\n')));
}
} // namespace

TfrmRecipient::TfrmRecipient(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecipient"));
    setWindowTitle(QStringLiteral("Получатель"));
    setFont(paneFont(8));
    createMenus();
    createLayout();
    resize(784, 383);
    updateCommands();
}

TfrmRecipient::~TfrmRecipient() = default;

void TfrmRecipient::createMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("dxBarManager1"));
    auto command = [this](QMenu *menu, QAction *&action, const char *name, const QString &caption,
                       const QKeySequence &keys = {}) {
        action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setToolTip(caption);
        action->setStatusTip(caption);
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(action);
    };
    QMenu *file = menuBar->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->setToolTipsVisible(true);
    command(file, dxBarButton6, "dxBarButton6", QStringLiteral("Сохранить в файл"), QKeySequence(Qt::CTRL | Qt::Key_S));
    command(file, dxBarButton7, "dxBarButton7", QStringLiteral("Открыть из файла"), QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addSeparator();
    command(file, dxBarButton4, "dxBarButton4", QStringLiteral("Закрыть"));

    QMenu *edit = menuBar->addMenu(QStringLiteral("&Редактирование"));
    edit->setObjectName(QStringLiteral("editMenu"));
    edit->setToolTipsVisible(true);
    command(edit, courtPickerAction, "courtPickerAction", QStringLiteral("Выбрать суд из справочника…"),
        QKeySequence(Qt::CTRL | Qt::Key_F));
    command(edit, dxBarButton1, "dxBarButton1", QStringLiteral("Очистить"));
    edit->addSeparator();
    command(edit, dxBarButton2, "dxBarButton2", QStringLiteral("Сохранить в справочник как новую запись"),
        QKeySequence(Qt::CTRL | Qt::Key_N));
    command(edit, dxBarButton3, "dxBarButton3", QStringLiteral("Сохранить в текущую запись справочника"),
        QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    command(edit, dxBarButton8, "dxBarButton8", QStringLiteral("Удалить из справочника текущую запись"));

    connect(dxBarButton6, &QAction::triggered, this, &TfrmRecipient::dxBarButton6Click);
    connect(dxBarButton7, &QAction::triggered, this, &TfrmRecipient::dxBarButton7Click);
    connect(dxBarButton4, &QAction::triggered, this, &QDialog::reject);
    connect(dxBarButton1, &QAction::triggered, this, &TfrmRecipient::dxBarButton1Click);
    connect(dxBarButton2, &QAction::triggered, this, &TfrmRecipient::dxBarButton2Click);
    connect(dxBarButton3, &QAction::triggered, this, &TfrmRecipient::dxBarButton3Click);
    connect(dxBarButton8, &QAction::triggered, this, &TfrmRecipient::dxBarButton8Click);
    connect(courtPickerAction, &QAction::triggered, this, &TfrmRecipient::chooseCourt);
}

void TfrmRecipient::createLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);

    cxGrid1 = new QTableView;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    cxGrid1->setTabKeyNavigation(false);
    cxGrid1->setWordWrap(false);
    cxGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    cxGrid1->horizontalHeader()->setHighlightSections(false);
    cxGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    cxGrid1->verticalHeader()->setDefaultSectionSize(cxGrid1->fontMetrics().height() + 6);
    cxGrid1->verticalHeader()->setMinimumWidth(24);
    connect(cxGrid1, &QTableView::activated, this, &TfrmRecipient::onListActivated);
    cxGrid1->installEventFilter(this);

    VG2 = buildGrid<RecipientDetails>(QStringLiteral("VG2"), 221);
    VG3 = buildGrid<PayerDetails>(QStringLiteral("VG3"), 196);
    connect(VG2, &DetailsGrid::rowEdited, this,
        [this](int row, const DetailsValue &value) { onRowEdited(false, row, value); });
    connect(VG3, &DetailsGrid::rowEdited, this,
        [this](int row, const DetailsValue &value) { onRowEdited(true, row, value); });

    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->addTab(VG2, QStringLiteral("Получатель"));
    PageControl1->addTab(VG3, QStringLiteral("Плательщик"));
    PageControl1->tabBar()->hide();

    splitter = new QSplitter(Qt::Horizontal);
    splitter->setObjectName(QStringLiteral("cxSplitter1"));
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(cxGrid1);
    splitter->addWidget(PageControl1);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The list's names need less room than the values beside their captions: the list starts
    // narrower than half the window, and the splitter gives either side more.
    splitter->setSizes({300, 784 - 300 - 3});
    layout->addWidget(splitter, 1);

    setTabOrder(cxGrid1, VG2);
}

void TfrmRecipient::setServices(DetailsSession &session, DetailsCommands &commands, Directory *directory, TDM *dm)
{
    m_session = &session;
    m_commands = &commands;
    m_directory = directory;
    m_dm = directory ? dm : nullptr;
    delete m_model;
    m_model = nullptr;
    if (m_dm) {
        m_model = new DataSetModel(m_dm->ADODataSet4, this);
        connect(m_model, &DataSetModel::fetchFailed, this, [this](const QString &message) {
            const QtPrompts::ScopedParent owner(this);
            prompts().error(message);
        });
        m_model->setColumns({nameColumn}, {QStringLiteral("Наименование органа")});
        cxGrid1->setModel(m_model);
        // A row is picked when it becomes the selected one (a click, the arrow keys), not when
        // the list merely gets the focus.
        connect(cxGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmRecipient::onListSelectionChanged);
        connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
            // The rows were read again (a row added or deleted): show the list's current row.
            if (!m_selecting)
                followList();
        });
    }
    showRecords();
    updateCommands();
}

int TfrmRecipient::execForMode(int mode)
{
    if (m_session)
        m_session->DetailsMode = mode;
    return exec();
}

bool TfrmRecipient::payerMode() const
{
    return m_session && m_session->DetailsMode == DetailsSession::PayerMode;
}

bool TfrmRecipient::storeOpen() const
{
    return m_directory && m_dm && m_dm->isConnected();
}

DetailsGrid *TfrmRecipient::currentGrid() const
{
    return payerMode() ? VG3 : VG2;
}

void TfrmRecipient::fitToValues()
{
    // Treasury bank names and purposes of payment run to 120 characters: at its first showing
    // the window takes the width that shows such a value whole beside its caption, and the
    // height of all rows, as far as the screen has room; later showings keep the user's size.
    const QFontMetrics metrics(font());
    const int value = metrics.horizontalAdvance(QString(120, QChar(u'о'))) + 12;
    const int list = 340;
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    const int wanted = list + splitter->handleWidth() + 221 + 18 + value + scroll;
    int rows = 0;
    for (const DetailsGrid *grid : {VG2, VG3})
        rows = qMax(rows, grid->widget()->sizeHint().height());
    const int high = rows + menuBar->sizeHint().height() + 8;
    QSize size(qMax(width(), wanted), qMax(height(), high));
    if (const QScreen *screen = this->screen()) {
        const QRect room = screen->availableGeometry();
        size = size.boundedTo(QSize(room.width() * 19 / 20, room.height() * 9 / 10));
    }
    resize(size);
    splitter->setSizes({list, size.width() - list - splitter->handleWidth()});
}

void TfrmRecipient::showEvent(QShowEvent *event)
{
    if (!m_sized) {
        m_sized = true;
        fitToValues();
    }
    // Centred on the main window, at the size of its last showing.
    if (QWidget *owner = parentWidget()) {
        const QRect area = owner->frameGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    FormShow();
}

bool TfrmRecipient::eventFilter(QObject *watched, QEvent *event)
{
    // With no row chosen yet, the first arrow key chooses the row under the list's cursor (the
    // first one) instead of stepping past it.
    if (watched == cxGrid1 && event->type() == QEvent::KeyPress && m_model && m_model->rowCount() > 0
        && !cxGrid1->selectionModel()->hasSelection()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const QModelIndex current = cxGrid1->currentIndex();
            const QModelIndex row = m_model->index(current.isValid() ? current.row() : 0, 0);
            cxGrid1->selectionModel()->setCurrentIndex(
                row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRecipient::done(int result)
{
    // A text that is no date has been refused with its message by then; the window closes
    // all the same and nothing is asked.
    VG2->commit();
    VG3->commit();
    QDialog::done(result);
}

void TfrmRecipient::FormShow()
{
    const bool payer = payerMode();
    setWindowTitle(payer ? QStringLiteral("Плательщик") : QStringLiteral("Получатель"));
    int row = -1;
    if (storeOpen()) {
        m_selecting = true;
        try {
            row = m_directory->reopenKeepingRecord();
        } catch (const std::exception &error) {
            m_selecting = false;
            VeldoraApplication::showError(error);
        }
        m_selecting = false;
    }
    PageControl1->tabBar()->hide();
    PageControl1->setCurrentWidget(currentGrid());
    if (m_model)
        m_model->setColumns(
            {nameColumn}, {payer ? QStringLiteral("Плательщик (Ф.И.О.)") : QStringLiteral("Наименование органа")});
    m_loadedRow = row;
    selectListRow(row);
    m_unsaved = false;
    showRecords();
    updateCommands();
    // The keyboard starts in the list when there is one to pick from, else on the first row.
    if (cxGrid1->isEnabled() && m_model && m_model->rowCount() > 0) {
        cxGrid1->setFocus();
        if (!cxGrid1->currentIndex().isValid())
            cxGrid1->selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
    } else {
        currentGrid()->editor(0)->setFocus();
    }
}

void TfrmRecipient::showRecords()
{
    if (!m_session)
        return;
    showRecord(*VG2, m_session->recipient);
    showRecord(*VG3, m_session->payer);
    updateMarks();
}

void TfrmRecipient::updateMarks()
{
    if (!m_session)
        return;
    markProblems<RecipientDetails>(*VG2, DetailsCheck::checkRecipientToday(recipientFillText(m_session->recipient)));
    const PayerFillText payer = payerFillText(m_session->payer);
    markProblems<PayerDetails>(*VG3,
        DetailsCheck::checkPayer(payer)
            + DetailsCheck::checkPayerIdentified(payer, recipientFillText(m_session->recipient)));
}

void TfrmRecipient::onRowEdited(bool payer, int row, const DetailsValue &value)
{
    if (!m_session)
        return;
    if (payer)
        PayerDetails::fields().at(row).of(m_session->payer) = value;
    else
        RecipientDetails::fields().at(row).of(m_session->recipient) = value;
    m_unsaved = true;
    updateMarks();
}

void TfrmRecipient::updateCommands()
{
    const bool ready = m_session && m_commands;
    const bool store = ready && storeOpen();
    const bool listed = store && m_dm->ADODataSet4->isActive();
    const bool empty = !listed || m_dm->ADODataSet4->isEmpty();
    const bool picked = listed && cxGrid1->selectionModel() && cxGrid1->selectionModel()->hasSelection();
    for (QAction *action : {dxBarButton6, dxBarButton7, dxBarButton1})
        action->setEnabled(ready);
    // The courts are recipients; they are offered while the window serves the recipient.
    courtPickerAction->setVisible(!payerMode());
    courtPickerAction->setEnabled(store && !payerMode());
    dxBarButton2->setEnabled(listed);
    // Into the current row: the row the user sees chosen, or a new one when there is none.
    dxBarButton3->setEnabled(listed && (empty || picked));
    dxBarButton8->setEnabled(listed && !empty && picked);
    cxGrid1->setEnabled(listed);
}

bool TfrmRecipient::runCommand(const std::function<void()> &command)
{
    if (!m_session || !m_commands)
        return false;
    if (!VG2->commit() || !VG3->commit())
        return false;
    bool returned = false;
    try {
        command();
        returned = true;
    } catch (const std::exception &error) {
        VeldoraApplication::showError(error);
        // A row the command could not post is dropped; the record keeps the user's values.
        if (m_directory && storeOpen()) {
            try {
                m_directory->cancelPendingRow();
            } catch (const std::exception &) {
            }
        }
    }
    showRecords();
    updateCommands();
    return returned;
}

void TfrmRecipient::saved()
{
    Prompts::Message message;
    message.text = QStringLiteral("Сохранено...");
    message.buttons = Prompts::Ok;
    message.icon = Prompts::Icon::Information;
    prompts().message(message);
}

void TfrmRecipient::dxBarButton6Click()
{
    bool written = false;
    runCommand([&] { written = payerMode() ? m_commands->dxBarButton29Click() : m_commands->dxBarButton28Click(); });
    if (written)
        m_unsaved = false;
}

void TfrmRecipient::dxBarButton7Click()
{
    bool read = false;
    runCommand([&] {
        read = m_commands->dxBarButton1Click(
            payerMode() ? DetailsCommands::OpenFrom::Payer : DetailsCommands::OpenFrom::Recipient);
    });
    if (read)
        m_unsaved = false;
}

void TfrmRecipient::dxBarButton1Click()
{
    if (runCommand([this] { payerMode() ? m_commands->dxBarButton25Click() : m_commands->dxBarButton24Click(); })) {
        m_unsaved = false;
        // The cleared record came from no row: none stays chosen, so that nothing is written
        // over the row it was loaded from by mistake.
        m_loadedRow = -1;
        selectListRow(-1);
    }
}

void TfrmRecipient::dxBarButton2Click()
{
    if (!storeOpen())
        return;
    m_selecting = true;
    const bool returned =
        runCommand([this] { payerMode() ? m_directory->dxBarButton31Click() : m_directory->dxBarButton32Click(); });
    m_selecting = false;
    followList();
    if (returned) {
        m_unsaved = false;
        saved();
    }
}

bool TfrmRecipient::confirmReplace()
{
    DataSet &list = *m_dm->ADODataSet4;
    // An empty list gets a new row; nothing is replaced.
    if (!list.isActive() || list.isEmpty() || list.recNo() < 0)
        return true;
    Prompts::Message question;
    question.text = QStringLiteral("Заменить запись «%1» в справочнике?").arg(list.asString(nameColumn));
    question.buttons = Prompts::Yes | Prompts::No;
    question.icon = Prompts::Icon::Question;
    question.defaultButton = Prompts::No;
    return prompts().message(question) == Prompts::Yes;
}

void TfrmRecipient::dxBarButton3Click()
{
    if (!storeOpen())
        return;
    // The value being typed counts before the question, which names the row to be replaced.
    if (!VG2->commit() || !VG3->commit() || !confirmReplace())
        return;
    m_selecting = true;
    const bool returned =
        runCommand([this] { payerMode() ? m_directory->dxBarButton18Click() : m_directory->dxBarButton33Click(); });
    m_selecting = false;
    followList();
    if (returned) {
        m_unsaved = false;
        saved();
    }
}

void TfrmRecipient::dxBarButton8Click()
{
    if (!storeOpen())
        return;
    const qint64 before = m_dm->ADODataSet4->currentKey();
    m_selecting = true;
    runCommand([this] { payerMode() ? m_directory->dxBarButton30Click() : m_directory->dxBarButton34Click(); });
    m_selecting = false;
    // A deletion loads the row that becomes current into the record (the row deleted was
    // current: another row, or none, is current now).
    if (m_dm->ADODataSet4->currentKey() != before)
        m_unsaved = false;
    followList();
}

bool TfrmRecipient::mayDropUnsaved(const QString &question)
{
    if (!m_unsaved)
        return true;
    Prompts::Message message;
    message.text = question;
    message.buttons = Prompts::Yes | Prompts::No;
    message.icon = Prompts::Icon::Question;
    message.defaultButton = Prompts::No;
    return prompts().message(message) == Prompts::Yes;
}

void TfrmRecipient::chooseCourt()
{
    if (!storeOpen() || payerMode() || !VG2->commit())
        return;
    if (!mayDropUnsaved(QStringLiteral("Изменения не сохранены. Заменить реквизиты реквизитами суда из справочника?")))
        return;
    try {
        Courts courts(*m_dm->ADOConnection1);
        if (!courts.available()) {
            Prompts::Message message;
            message.text = courts.unavailableMessage();
            message.buttons = Prompts::Ok;
            message.icon = Prompts::Icon::Information;
            prompts().message(message);
            return;
        }
        CourtPicker picker(courts, this);
        if (picker.exec() != QDialog::Accepted)
            return;
        m_commands->takeRecipient(picker.chosen());
    } catch (const std::exception &error) {
        VeldoraApplication::showError(error);
        return;
    }
    // The court's details come from no row of the directory; the user may store them there.
    m_unsaved = true;
    m_loadedRow = -1;
    selectListRow(-1);
    showRecords();
    updateCommands();
}

void TfrmRecipient::followList()
{
    if (!storeOpen() || !m_dm->ADODataSet4->isActive()) {
        m_loadedRow = -1;
        selectListRow(-1);
    } else {
        m_loadedRow = m_dm->ADODataSet4->recNo();
        selectListRow(m_loadedRow);
    }
    showRecords();
    updateCommands();
}

void TfrmRecipient::selectListRow(int row)
{
    if (!m_model)
        return;
    const bool wasSelecting = m_selecting;
    m_selecting = true;
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, 0);
        cxGrid1->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        cxGrid1->scrollTo(index);
    } else {
        cxGrid1->selectionModel()->clear();
    }
    m_selecting = wasSelecting;
    updateCommands();
}

void TfrmRecipient::onListSelectionChanged()
{
    if (m_selecting)
        return;
    updateCommands();
    const QModelIndexList rows = cxGrid1->selectionModel()->selectedRows();
    if (rows.isEmpty() || rows.first().row() == m_loadedRow)
        return;
    if (!pick(rows.first().row()))
        selectListRow(m_loadedRow);
}

void TfrmRecipient::onListActivated(const QModelIndex &index)
{
    // Enter (or a double click) loads the row again, also the one loaded last.
    if (index.isValid() && !m_selecting)
        pick(index.row());
}

bool TfrmRecipient::pick(int row)
{
    if (!storeOpen())
        return false;
    if (!VG2->commit() || !VG3->commit())
        return false;
    if (!mayDropUnsaved(QStringLiteral("Изменения не сохранены. Перейти к другой записи без сохранения?")))
        return false;
    try {
        m_directory->pickRow(row);
        m_loadedRow = row;
        m_unsaved = false;
    } catch (const std::exception &error) {
        VeldoraApplication::showError(error);
    }
    showRecords();
    updateCommands();
    return true;
}
