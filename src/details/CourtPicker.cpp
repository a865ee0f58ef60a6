#include "details/CourtPicker.h"

#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/ToolkitPictures.h"
#include "platform/VeldoraApplication.h"
#include "platform/WindowRoom.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

enum Column {
    CodeColumn,
    NameColumn,
    SubjectColumn,
    OktmoColumn,
    CheckColumn,
    ColumnCount
};

QString checkText(const Court &court)
{
    if (court.isCorrected(QStringLiteral("oktmo")))
        return QStringLiteral("ваш");
    return CourtTables::checkName(court.row.oktmo_check);
}

} // namespace

// The courts the search leaves, over every court of the table.
class CourtListModel final : public QAbstractTableModel
{
public:
    explicit CourtListModel(QObject *parent) : QAbstractTableModel(parent) { }

    void setCourts(QList<Court> courts)
    {
        beginResetModel();
        m_all = std::move(courts);
        m_shown.clear();
        endResetModel();
    }

    void filter(const QString &text, const QString &kind)
    {
        beginResetModel();
        m_shown.clear();
        for (qsizetype i = 0; i < m_all.size(); ++i) {
            if (Courts::matches(m_all.at(i), text, kind, QString()))
                m_shown.append(i);
        }
        endResetModel();
    }

    const Court *court(int row) const
    {
        return row >= 0 && row < m_shown.size() ? &m_all.at(m_shown.at(row)) : nullptr;
    }

    int rowOf(const QString &key) const
    {
        for (qsizetype row = 0; row < m_shown.size(); ++row) {
            if (m_all.at(m_shown.at(row)).key() == key)
                return int(row);
        }
        return -1;
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_shown.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const Court *c = court(index.row());
        if (!c || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
            return {};
        switch (index.column()) {
        case CodeColumn:
            return c->row.code;
        case NameColumn:
            return c->row.name;
        case SubjectColumn:
            return c->row.subject;
        case OktmoColumn:
            return c->row.oktmo.isEmpty() ? QStringLiteral("нет") : c->row.oktmo;
        case CheckColumn:
            return checkText(*c);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        static const QStringList captions = {QStringLiteral("Код"), QStringLiteral("Наименование"),
            QStringLiteral("Субъект"), QStringLiteral("ОКТМО"), QStringLiteral("Проверка ОКТМО")};
        return captions.value(section);
    }

private:
    QList<Court> m_all;
    QList<qsizetype> m_shown;
};

CourtPicker::CourtPicker(Courts &courts, QWidget *parent)
    : QDialog(parent), m_courts(courts), m_treasury(courts.treasury())
{
    setObjectName(QStringLiteral("CourtPicker"));
    setWindowTitle(QStringLiteral("Выбор суда из справочника"));

    searchEdit = new QLineEdit;
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setPlaceholderText(QStringLiteral("часть наименования, код или субъект"));
    enableClearButton(*searchEdit);
    searchEdit->installEventFilter(this);

    kindBox = new QComboBox;
    kindBox->setObjectName(QStringLiteral("kindBox"));
    kindBox->addItem(QStringLiteral("все виды"), QString());
    for (const CourtTables::Kind &kind : CourtTables::kinds())
        kindBox->addItem(QStringLiteral("%1 — %2").arg(kind.code, kind.name), kind.code);

    dateEdit = new QDateEdit(Clock::instance().today());
    dateEdit->setObjectName(QStringLiteral("dateEdit"));
    dateEdit->setCalendarPopup(true);
    dateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dateEdit->setToolTip(QStringLiteral("Реквизиты берутся такими, какими они действуют в день платежа"));

    m_model = new CourtListModel(this);
    courtsView = new QTableView;
    courtsView->setObjectName(QStringLiteral("courtsView"));
    courtsView->setModel(m_model);
    courtsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    courtsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    courtsView->setSelectionMode(QAbstractItemView::SingleSelection);
    courtsView->setTabKeyNavigation(false);
    courtsView->setWordWrap(false);
    courtsView->verticalHeader()->hide();
    courtsView->verticalHeader()->setDefaultSectionSize(courtsView->fontMetrics().height() + 6);
    QHeaderView *header = courtsView->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    header->setHighlightSections(false);

    courtInfo = new QLabel;
    courtInfo->setObjectName(QStringLiteral("courtInfo"));
    courtInfo->setWordWrap(true);
    courtInfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    courtInfo->setMinimumHeight(courtInfo->fontMetrics().height() * 4);
    courtInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    ownOktmoEdit = new QLineEdit;
    ownOktmoEdit->setObjectName(QStringLiteral("ownOktmoEdit"));
    ownOktmoEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), ownOktmoEdit));
    ownOktmoEdit->setPlaceholderText(QStringLiteral("8 цифр"));
    ownOktmoEdit->setToolTip(QStringLiteral("ОКТМО с сайта суда; пустое поле возвращает значение справочника"));
    ownOktmoEdit->setFixedWidth(ownOktmoEdit->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) * 2);
    ownOktmoButton = new QPushButton(QStringLiteral("Сохранить своё ОКТМО"));
    ownOktmoButton->setObjectName(QStringLiteral("ownOktmoButton"));
    ownOktmoButton->setAutoDefault(false);

    importButton = new QPushButton(QStringLiteral("Загрузить список судов…"));
    importButton->setObjectName(QStringLiteral("importButton"));
    importButton->setAutoDefault(false);
    importButton->setToolTip(QStringLiteral("Добавить или обновить суды из таблицы (UTF-8, через табуляцию) с "
                                            "теми же столбцами, что у справочника"));

    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->setObjectName(QStringLiteral("buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Выбрать"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));

    auto *filters = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("&Поиск:"));
    searchLabel->setBuddy(searchEdit);
    auto *kindLabel = new QLabel(QStringLiteral("&Вид:"));
    kindLabel->setBuddy(kindBox);
    auto *dateLabel = new QLabel(QStringLiteral("&Дата платежа:"));
    dateLabel->setBuddy(dateEdit);
    filters->addWidget(searchLabel);
    filters->addWidget(searchEdit, 1);
    filters->addWidget(kindLabel);
    filters->addWidget(kindBox);
    filters->addWidget(dateLabel);
    filters->addWidget(dateEdit);

    auto *own = new QHBoxLayout;
    auto *ownLabel = new QLabel(QStringLiteral("Своё &ОКТМО суда:"));
    ownLabel->setBuddy(ownOktmoEdit);
    own->addWidget(ownLabel);
    own->addWidget(ownOktmoEdit);
    own->addWidget(ownOktmoButton);
    own->addStretch(1);
    own->addWidget(importButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(courtsView, 1);
    layout->addWidget(courtInfo);
    layout->addLayout(own);
    layout->addWidget(buttons);

    connect(searchEdit, &QLineEdit::textChanged, this, &CourtPicker::applyFilter);
    connect(kindBox, &QComboBox::currentIndexChanged, this, &CourtPicker::applyFilter);
    connect(dateEdit, &QDateEdit::dateChanged, this, &CourtPicker::showCurrent);
    connect(courtsView->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &CourtPicker::showCurrent);
    connect(courtsView, &QTableView::activated, this, &CourtPicker::accept);
    connect(ownOktmoButton, &QPushButton::clicked, this, &CourtPicker::saveOwnOktmo);
    connect(importButton, &QPushButton::clicked, this, &CourtPicker::importFile);
    connect(buttons, &QDialogButtonBox::accepted, this, &CourtPicker::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    reload();
    // Court names run to sixty characters and more: the name column takes what the other
    // columns leave, so the window opens as wide as the screen lets it, up to 1240 pixels.
    resize(sizeOnScreen(this, QSize(1240, 600)));
    searchEdit->setFocus();
}

CourtPicker::~CourtPicker() = default;

int CourtPicker::shownCount() const
{
    return m_model->rowCount();
}

const Court *CourtPicker::currentCourt() const
{
    return m_model->court(courtsView->currentIndex().row());
}

void CourtPicker::reload()
{
    const Court *current = currentCourt();
    const QString key = current ? current->key() : QString();
    m_model->setCourts(m_courts.all());
    applyFilter();
    const int row = m_model->rowOf(key);
    if (row >= 0)
        courtsView->setCurrentIndex(m_model->index(row, NameColumn));
}

void CourtPicker::applyFilter()
{
    m_model->filter(searchEdit->text(), kindBox->currentData().toString());
    // The first court found is the current one, so Enter in the search box chooses it.
    if (m_model->rowCount() > 0)
        courtsView->setCurrentIndex(m_model->index(0, NameColumn));
    showCurrent();
}

void CourtPicker::showCurrent()
{
    const Court *court = currentCourt();
    buttons->button(QDialogButtonBox::Ok)->setEnabled(court != nullptr);
    ownOktmoEdit->setEnabled(court != nullptr);
    ownOktmoButton->setEnabled(court != nullptr);
    if (!court) {
        courtInfo->setText(QStringLiteral("Суд не найден. Районных судов и мировых судей в справочнике пока нет: "
                                          "загрузите их списком («Загрузить список судов…» или veldora-cli "
                                          "courts import ФАЙЛ.tsv) или введите реквизиты суда в окне реквизитов "
                                          "сами."));
        ownOktmoEdit->clear();
        return;
    }
    const CourtTables::CourtRow &row = court->row;
    QString oktmo;
    if (court->isCorrected(QStringLiteral("oktmo")))
        oktmo = QStringLiteral("%1 — ваше значение (в справочнике: %2)")
                    .arg(row.oktmo, court->table.oktmo.isEmpty() ? QStringLiteral("нет") : court->table.oktmo);
    else if (row.oktmo.isEmpty())
        oktmo = QStringLiteral("нет: возьмите его на сайте суда и сохраните как своё");
    else
        oktmo = QStringLiteral("%1 — %2").arg(row.oktmo, CourtTables::checkName(row.oktmo_check));
    // The kind, unless it is the court's own name (the courts that are one of a kind).
    const CourtTables::Kind *kind = CourtTables::kind(row.kind);
    const bool sayKind = kind && kind->name.compare(row.name, Qt::CaseInsensitive) != 0;
    QStringList lines = {
        QStringLiteral("<b>%1</b>%2")
            .arg(row.name.toHtmlEscaped(),
                sayKind ? QStringLiteral(" (%1)").arg(kind->name.toHtmlEscaped()) : QString()),
        QStringLiteral("Адрес: %1").arg(row.address.isEmpty() ? QStringLiteral("нет") : row.address.toHtmlEscaped()),
        QStringLiteral("ОКТМО: %1").arg(oktmo.toHtmlEscaped()),
    };
    // A КБК the table has from secondary sources only is offered with that said.
    const std::optional<TreasuryValues::Value> kindKbk =
        m_treasury.on(CourtTables::kbkField(row.kind), dateEdit->date());
    const QString kbk = row.kbk.isEmpty() && kindKbk ? kindKbk->value : row.kbk;
    if (!kbk.isEmpty())
        lines << QStringLiteral("КБК: %1%2")
                     .arg(kbk,
                         kindKbk && kindKbk->value == kbk && !kindKbk->confirmed
                             ? QStringLiteral(" — не подтверждён первоисточником, сверьте с сайтом суда")
                             : QString());
    courtInfo->setText(lines.join(QStringLiteral("<br>")));
    ownOktmoEdit->setText(court->isCorrected(QStringLiteral("oktmo")) ? row.oktmo : QString());
}

void CourtPicker::saveOwnOktmo()
{
    const Court *court = currentCourt();
    if (!court)
        return;
    try {
        m_courts.correct(court->key(), QStringLiteral("oktmo"), ownOktmoEdit->text());
        reload();
    } catch (const std::exception &error) {
        VeldoraApplication::showError(error);
    }
}

void CourtPicker::importFile()
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Загрузить список судов");
    request.filters = {QStringLiteral("Таблица судов (*.tsv *.txt)"), QStringLiteral("Все файлы (*)")};
    const Prompts::FileAnswer answer = prompts().openFile(request);
    if (!answer.accepted)
        return;
    try {
        const CourtTables::Upserted done = m_courts.importFile(answer.path);
        reload();
        prompts().information(
            QStringLiteral("Загружено: добавлено судов — %1, обновлено — %2. Ваши исправления сохранены.")
                .arg(done.added)
                .arg(done.updated));
    } catch (const std::exception &error) {
        VeldoraApplication::showError(error);
    }
}

bool CourtPicker::eventFilter(QObject *watched, QEvent *event)
{
    // The arrow and page keys in the search box move through the list, so that the search, the
    // choice and Enter need no other key.
    if (watched == searchEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_PageDown || key == Qt::Key_PageUp) {
            QKeyEvent copy(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(courtsView, &copy);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CourtPicker::accept()
{
    const Court *court = currentCourt();
    if (!court)
        return;
    try {
        m_chosen = Courts::recipientFor(*court, m_treasury, dateEdit->date());
    } catch (const std::exception &error) {
        VeldoraApplication::showError(error);
        return;
    }
    QDialog::accept();
}
