#include "catalogue/EdType.h"

#include "catalogue/ADDREC.h"
#include "catalogue/RecordGrid.h"
#include "catalogue/RecordGridModel.h"
#include "data/DataSet.h"
#include "data/FieldValue.h"
#include "platform/Prompts.h"
#include "platform/QtPrompts.h"
#include "platform/VeldoraError.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

TfrmEdType::TfrmEdType(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdType"));
    setWindowTitle(QStringLiteral("Типы госпошлина"));
    // The subtypes' view widens it as far as its columns need (see showView).
    resize(416, 439);

    cxGrid1 = new QStackedWidget(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));

    auto button = [this](QPushButton *&target, const char *name, const QString &caption) {
        target = new QPushButton(caption, this);
        target->setObjectName(QLatin1String(name));
    };
    button(cxButton1, "cxButton1", QStringLiteral("&Добавить"));
    button(cxButton4, "cxButton4", QStringLiteral("&Изменить"));
    button(cxButton5, "cxButton5", QStringLiteral("&Удалить"));
    button(cxButton3, "cxButton3", QStringLiteral("ОК"));
    auto *panel = new QWidget(this);
    panel->setFixedWidth(109);
    auto *buttons = new QVBoxLayout(panel);
    buttons->setContentsMargins(4, 0, 0, 0);
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton4);
    buttons->addWidget(cxButton5);
    buttons->addSpacing(24);
    buttons->addWidget(cxButton3);
    buttons->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(panel);

    connect(cxButton1, &QPushButton::clicked, this, &TfrmEdType::cxButton1Click);
    connect(cxButton4, &QPushButton::clicked, this, &TfrmEdType::cxButton4Click);
    connect(cxButton5, &QPushButton::clicked, this, &TfrmEdType::cxButton5Click);
    connect(cxButton3, &QPushButton::clicked, this, &TfrmEdType::cxButton3Click);
    updateButtons();
}

TfrmEdType::~TfrmEdType() = default;

void TfrmEdType::setDataSets(DataSet *types, DataSet *subtypes)
{
    if (m_types)
        return;
    m_types = types;
    m_subtypes = subtypes;
    cxGrid1DBTableView1 = createView(types, TypesView);
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView2 = createView(subtypes, SubtypesView);
    cxGrid1DBTableView2->setObjectName(QStringLiteral("cxGrid1DBTableView2"));
    updateButtons();
}

RecordGrid *TfrmEdType::createView(DataSet *dataSet, int tag)
{
    const QList<RecordGridModel::Column> columns = tag == TypesView
        ? QList<RecordGridModel::Column>{{QStringLiteral("Type"), QStringLiteral("Тип")}}
        : QList<RecordGridModel::Column>{{QStringLiteral("SubType"), QString()},
            {QStringLiteral("DateCreate"), QString()}, {QStringLiteral("DateEditing"), QString()},
            {QStringLiteral("GUID"), QString()}};
    auto *model = new RecordGridModel(dataSet, columns, QStringLiteral("Comments"), this);
    model->setEditable(true);
    auto *view = new RecordGrid(model, 5, cxGrid1);
    view->setProperty("tag", tag);
    view->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    if (tag == SubtypesView) {
        // A date and a GUID read whole; the subtype's name wraps in what is left.
        const QFontMetrics metrics(view->font());
        const int date = metrics.horizontalAdvance(
                             FieldValue::toText(ColumnKind::DateTime, QDateTime(QDate(2026, 12, 28), QTime(0, 0))))
            + 10;
        const int guid = metrics.horizontalAdvance(QStringLiteral("{DDDDDDDD-DDDD-DDDD-DDDD-DDDDDDDDDDDD}")) + 10;
        const int name = metrics.horizontalAdvance(QStringLiteral("Суд общей юрисдикции")) + 10;
        view->setColumnWeights({name, date, date, guid}, {name * 2 / 3, date, date, guid});
        const int grid = name * 2 / 3 + 2 * date + guid + 2 * view->frameWidth()
            + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const QMargins margins = layout()->contentsMargins();
        m_subtypesWidth = grid + 109 + margins.left() + margins.right() + layout()->spacing();
    } else
        view->setColumnWeights({1});
    view->installEventFilter(this);
    connect(model, &RecordGridModel::editFailed, this, &TfrmEdType::report);
    connect(view, &RecordGrid::moveFailed, this, &TfrmEdType::report);
    connect(dataSet, &DataSet::currentRowChanged, this, &TfrmEdType::updateButtons);
    cxGrid1->addWidget(view);
    return view;
}

void TfrmEdType::showView(int tag)
{
    RecordGrid *view = tag == TypesView ? cxGrid1DBTableView1 : tag == SubtypesView ? cxGrid1DBTableView2 : nullptr;
    if (view && view != cxGrid1->currentWidget()) {
        // Each view has the width its columns need: the types' one column 416 pixels of the
        // window, the subtypes' dates and GUIDs more.
        cxGrid1->setCurrentWidget(view);
        resize(view == cxGrid1DBTableView2 ? qMax(416, m_subtypesWidth) : 416, height());
    }
    updateButtons();
}

int TfrmEdType::viewTag() const
{
    const QWidget *view = cxGrid1->currentWidget();
    return view ? view->property("tag").toInt() : 0;
}

DataSet *TfrmEdType::currentList() const
{
    switch (viewTag()) {
    case TypesView:
        return m_types;
    case SubtypesView:
        return m_subtypes;
    default:
        return nullptr;
    }
}

QString TfrmEdType::currentCaption() const
{
    return viewTag() == TypesView ? QStringLiteral("Тип госпошлины") : QStringLiteral("Подтип госпошлины");
}

void TfrmEdType::updateButtons()
{
    const DataSet *list = currentList();
    const bool active = list && list->isActive();
    cxButton1->setEnabled(active);
    cxButton4->setEnabled(active && list->recNo() >= 0);
    cxButton5->setEnabled(active && list->recNo() >= 0);
}

void TfrmEdType::report(const QString &message)
{
    const QtPrompts::ScopedParent owner(this);
    prompts().error(message);
}

void TfrmEdType::editInRecordEditor(bool adding)
{
    DataSet *list = currentList();
    if (!list || !m_editor)
        return;
    try {
        // A row changed in the grid is written before the record editor takes over.
        list->post();
        if (adding)
            list->insert();
        else if (list->isEmpty())
            return;
        else
            list->edit();
    } catch (const VeldoraError &error) {
        report(error.message());
        return;
    }
    m_editor->setCaptionText(currentCaption());
    m_editor->load();
    if (m_editor->exec() != TfrmADDrec::ResultOk)
        list->cancel();
    updateButtons();
}

void TfrmEdType::cxButton1Click()
{
    editInRecordEditor(true);
}

void TfrmEdType::cxButton4Click()
{
    editInRecordEditor(false);
}

void TfrmEdType::deleteCurrent()
{
    DataSet *list = currentList();
    if (!list || !list->isActive() || list->isEmpty())
        return;
    const QtPrompts::ScopedParent owner(this);
    const Prompts::Button answer =
        prompts().message({QStringLiteral("Удаление записи"), QStringLiteral("Вы желаете удалить запись?"),
            Prompts::Ok | Prompts::Cancel, Prompts::Icon::Question, Prompts::Ok});
    if (answer != Prompts::Ok)
        return;
    try {
        list->deleteRow();
    } catch (const VeldoraError &error) {
        report(error.message());
    }
    updateButtons();
}

void TfrmEdType::cxButton5Click()
{
    deleteCurrent();
}

// Writes (keep) or drops the rows still pending in the grids; false when one could not be
// written.
bool TfrmEdType::settle(bool keep)
{
    for (DataSet *list : {m_types, m_subtypes}) {
        if (!list || !list->isActive())
            continue;
        try {
            if (keep)
                list->post();
            else
                list->cancel();
        } catch (const VeldoraError &error) {
            report(error.message());
            return false;
        }
    }
    return true;
}

void TfrmEdType::cxButton3Click()
{
    if (settle(true))
        done(ResultOk);
}

void TfrmEdType::reject()
{
    settle(false);
    QDialog::reject();
}

bool TfrmEdType::eventFilter(QObject *watched, QEvent *event)
{
    auto *view = qobject_cast<RecordGrid *>(watched);
    // While a cell is being edited its editor gets the keys, not the view.
    if (view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        DataSet *list = currentList();
        if (key == Qt::Key_Insert && list) {
            try {
                list->insert();
            } catch (const VeldoraError &error) {
                report(error.message());
            }
            return true;
        }
        if (key == Qt::Key_Delete) {
            deleteCurrent();
            return true;
        }
        if (key == Qt::Key_Escape && list
            && (list->state() == DataSet::State::Edit || list->state() == DataSet::State::Insert)) {
            // Esc first drops the change of the row, as a data grid does; a second Esc closes.
            list->cancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
