#include "journal/JournalWindow.h"

#include "journal/JournalExport.h"
#include "platform/Money.h"
#include "platform/MoneyEdit.h"
#include "platform/Prompts.h"
#include "platform/ToolkitPictures.h"
#include "platform/VeldoraError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The window that asks what a statement is for: the ground (and an amount where it is an
// overpayment), whom it goes to, and for an offset what it is offset against.
bool askRequest(JournalStatements::Request &request, const JournalEntry &entry, QWidget *parent)
{
    const bool refund = request.kind == JournalStatements::Kind::Refund;
    const QList<JournalStatements::Ground> &grounds =
        refund ? JournalStatements::refundGrounds() : JournalStatements::offsetGrounds();
    QDialog dialog(parent);
    dialog.setWindowTitle(
        refund ? QStringLiteral("Заявление о возврате госпошлины") : QStringLiteral("Заявление о зачете госпошлины"));
    auto *form = new QFormLayout(&dialog);
    auto *ground = new QComboBox(&dialog);
    ground->setObjectName(QStringLiteral("groundBox"));
    for (const JournalStatements::Ground &g : grounds)
        ground->addItem(g.partOnly ? g.text : QStringLiteral("%1 %: %2").arg(g.percent).arg(g.text));
    ground->setMinimumContentsLength(60);
    ground->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    form->addRow(QStringLiteral("&Основание:"), ground);
    auto *amount = new MoneyEdit(MoneyEdit::Style::Number, &dialog);
    amount->setObjectName(QStringLiteral("amountEdit"));
    amount->setValue(entry.amount);
    form->addRow(QStringLiteral("&Сумма излишне уплаченного:"), amount);
    auto *asked = new QLabel(&dialog);
    form->addRow(QStringLiteral("Сумма в заявлении:"), asked);
    auto *to = new QLineEdit(&dialog);
    to->setPlaceholderText(QStringLiteral("В налоговый орган по месту нахождения суда"));
    form->addRow(QStringLiteral("&Кому:"), to);
    QLineEdit *target = nullptr;
    if (!refund) {
        target = new QLineEdit(&dialog);
        target->setPlaceholderText(QStringLiteral("за подачу искового заявления по тому же требованию"));
        form->addRow(QStringLiteral("&В счет пошлины:"), target);
    }
    auto update = [&] {
        request.ground = ground->currentIndex();
        request.amount = amount->value();
        amount->setEnabled(grounds.at(request.ground).partOnly);
        asked->setText(Money::currencyText(JournalStatements::amountAsked(entry, request)));
    };
    QObject::connect(ground, &QComboBox::currentIndexChanged, &dialog, update);
    QObject::connect(amount, &MoneyEdit::valueChanged, &dialog, update);
    update();
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Составить"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    update();
    request.to = to->text().trimmed();
    if (target)
        request.target = target->text().trimmed();
    return true;
}

} // namespace

JournalWindow::JournalWindow(Journal &journal, Callbacks callbacks, QWidget *parent)
    : QDialog(parent), m_journal(journal), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("JournalWindow"));
    setWindowTitle(QStringLiteral("Журнал платежей"));
    m_model = new JournalModel(m_journal, this);
    build();
    resize(1100, 640);
}

void JournalWindow::build()
{
    auto *layout = new QVBoxLayout(this);

    auto *filters = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("&Поиск:"), this);
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setPlaceholderText(QStringLiteral("дело, суд, плательщик, примечание"));
    enableClearButton(*searchEdit);
    searchLabel->setBuddy(searchEdit);
    fromCheck = new QCheckBox(QStringLiteral("&с"), this);
    fromCheck->setObjectName(QStringLiteral("fromCheck"));
    fromEdit = new QDateEdit(QDate::currentDate().addMonths(-1), this);
    fromEdit->setObjectName(QStringLiteral("fromEdit"));
    fromEdit->setCalendarPopup(true);
    fromEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    fromEdit->setAccessibleName(QStringLiteral("С даты"));
    toCheck = new QCheckBox(QStringLiteral("п&о"), this);
    toCheck->setObjectName(QStringLiteral("toCheck"));
    toEdit = new QDateEdit(QDate::currentDate(), this);
    toEdit->setObjectName(QStringLiteral("toEdit"));
    toEdit->setCalendarPopup(true);
    toEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    toEdit->setAccessibleName(QStringLiteral("По дату"));
    auto *courtLabel = new QLabel(QStringLiteral("С&уд:"), this);
    courtFilter = new QComboBox(this);
    courtFilter->setObjectName(QStringLiteral("courtFilter"));
    courtFilter->setEditable(true);
    courtFilter->setMinimumContentsLength(24);
    courtFilter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    courtLabel->setBuddy(courtFilter);
    auto *statusLabel = new QLabel(QStringLiteral("Состо&яние:"), this);
    statusFilter = new QComboBox(this);
    statusFilter->setObjectName(QStringLiteral("statusFilter"));
    statusFilter->addItem(QStringLiteral("Все"));
    statusFilter->addItems(JournalEntry::statuses());
    statusLabel->setBuddy(statusFilter);
    filters->addWidget(searchLabel);
    filters->addWidget(searchEdit, 2);
    filters->addWidget(fromCheck);
    filters->addWidget(fromEdit);
    filters->addWidget(toCheck);
    filters->addWidget(toEdit);
    filters->addWidget(courtLabel);
    filters->addWidget(courtFilter, 1);
    filters->addWidget(statusLabel);
    filters->addWidget(statusFilter);
    layout->addLayout(filters);

    grid = new QTableView(this);
    grid->setObjectName(QStringLiteral("journalGrid"));
    grid->setModel(m_model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setAccessibleName(QStringLiteral("Записи журнала"));
    const QFontMetrics metrics(font());
    const int widths[] = {16, 9, 26, 16, 34, 26, 13, 15};
    for (int c = 0; c < int(std::size(widths)); ++c)
        grid->setColumnWidth(c, metrics.averageCharWidth() * widths[c]);

    auto *lower = new QWidget(this);
    auto *lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    detailsText = new QPlainTextEdit(lower);
    detailsText->setObjectName(QStringLiteral("detailsText"));
    detailsText->setReadOnly(true);
    detailsText->setAccessibleName(QStringLiteral("Подробности записи"));
    auto *edit = new QFormLayout;
    statusEdit = new QComboBox(lower);
    statusEdit->setObjectName(QStringLiteral("statusEdit"));
    statusEdit->addItems(JournalEntry::statuses());
    noteEdit = new QLineEdit(lower);
    noteEdit->setObjectName(QStringLiteral("noteEdit"));
    saveButton = button(QStringLiteral("Сохранить состояние и примечание"), "saveButton", lower);
    edit->addRow(QStringLiteral("Сос&тояние:"), statusEdit);
    edit->addRow(QStringLiteral("При&мечание:"), noteEdit);
    edit->addRow(saveButton);
    lowerLayout->addWidget(detailsText, 3);
    lowerLayout->addLayout(edit, 2);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(grid);
    splitter->addWidget(lower);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);

    auto *buttons = new QHBoxLayout;
    countLabel = new QLabel(this);
    countLabel->setObjectName(QStringLiteral("countLabel"));
    repeatButton = button(QStringLiteral("&Повторить"), "repeatButton", this);
    repeatButton->setToolTip(
        QStringLiteral("Показать этот документ в главном окне, чтобы напечатать снова или изменить"));
    refundButton = button(QStringLiteral("Заявление о &возврате..."), "refundButton", this);
    offsetButton = button(QStringLiteral("Заявление о &зачете..."), "offsetButton", this);
    exportButton = button(QStringLiteral("&Экспорт..."), "exportButton", this);
    deleteButton = button(QStringLiteral("&Удалить"), "deleteButton", this);
    closeButton = button(QStringLiteral("Закрыть"), "closeButton", this);
    buttons->addWidget(countLabel, 1);
    for (QPushButton *b : {repeatButton, refundButton, offsetButton, exportButton, deleteButton, closeButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // A search is made once typing pauses, not at every key.
    auto *typing = new QTimer(this);
    typing->setSingleShot(true);
    typing->setInterval(250);
    connect(typing, &QTimer::timeout, this, &JournalWindow::refresh);
    connect(searchEdit, &QLineEdit::textChanged, typing, qOverload<>(&QTimer::start));
    connect(courtFilter, &QComboBox::currentTextChanged, typing, qOverload<>(&QTimer::start));
    for (QCheckBox *check : {fromCheck, toCheck})
        connect(check, &QCheckBox::toggled, this, &JournalWindow::refresh);
    for (QDateEdit *date : {fromEdit, toEdit})
        connect(date, &QDateEdit::dateChanged, this, &JournalWindow::refresh);
    connect(statusFilter, &QComboBox::currentIndexChanged, this, &JournalWindow::refresh);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &JournalWindow::showCurrent);
    connect(grid, &QTableView::doubleClicked, this, &JournalWindow::repeatClick);
    connect(saveButton, &QPushButton::clicked, this, &JournalWindow::saveStatusAndNote);
    connect(repeatButton, &QPushButton::clicked, this, &JournalWindow::repeatClick);
    connect(refundButton, &QPushButton::clicked, this, [this] { statementClick(JournalStatements::Kind::Refund); });
    connect(offsetButton, &QPushButton::clicked, this, [this] { statementClick(JournalStatements::Kind::Offset); });
    connect(exportButton, &QPushButton::clicked, this, &JournalWindow::exportClick);
    connect(deleteButton, &QPushButton::clicked, this, &JournalWindow::deleteClick);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    searchEdit->setFocus();
}

JournalFilter JournalWindow::shownFilter() const
{
    JournalFilter filter;
    if (fromCheck->isChecked())
        filter.from = fromEdit->date();
    if (toCheck->isChecked())
        filter.to = toEdit->date();
    filter.text = searchEdit->text();
    filter.court = courtFilter->currentText();
    if (statusFilter->currentIndex() > 0)
        filter.status = statusFilter->currentText();
    return filter;
}

void JournalWindow::refresh()
{
    const qint64 current = currentEntry() ? currentEntry()->id : 0;
    const QString court = courtFilter->currentText();
    {
        const QSignalBlocker blocker(courtFilter);
        courtFilter->clear();
        courtFilter->addItem(QString());
        courtFilter->addItems(m_journal.courts());
        courtFilter->setEditText(court);
    }
    m_model->setFilter(shownFilter());
    countLabel->setText(QStringLiteral("Записей: %1").arg(m_model->total()));
    int row = m_model->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->entryAt(r).id == current) {
            row = r;
            break;
        }
    }
    if (row >= 0)
        grid->setCurrentIndex(m_model->index(row, 0));
    showCurrent();
}

const JournalEntry *JournalWindow::currentEntry() const
{
    const QModelIndex index = grid->currentIndex();
    if (!index.isValid() || index.row() >= m_model->rowCount())
        return nullptr;
    return &m_model->entryAt(index.row());
}

void JournalWindow::showCurrent()
{
    const JournalEntry *e = currentEntry();
    for (QWidget *w : std::initializer_list<QWidget *>{
             statusEdit, noteEdit, saveButton, repeatButton, refundButton, offsetButton, deleteButton})
        w->setEnabled(e != nullptr);
    if (!e) {
        detailsText->clear();
        return;
    }
    statusEdit->setCurrentText(e->status);
    noteEdit->setText(e->note);
    detailsText->setPlainText(describe(*e));
}

QString JournalWindow::describe(const JournalEntry &entry)
{
    // "Caption: part, part": the parts that hold something, each after its own caption.
    const auto partsLine = [](const QString &caption, std::initializer_list<std::pair<QString, QString>> parts) {
        QStringList present;
        for (const auto &[name, value] : parts) {
            if (!value.trimmed().isEmpty())
                present << (name.isEmpty() ? value.trimmed() : name + QLatin1Char(' ') + value.trimmed());
        }
        return caption + QStringLiteral(": ") + (present.isEmpty() ? QStringLiteral("не указан") : present.join(u", "));
    };
    QStringList lines;
    lines << QStringLiteral("%1, %2, %3")
                 .arg(JournalEntry::kindName(entry.kind), JournalEntry::wayName(entry.way),
                     entry.made.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
          << QStringLiteral("Кто: %1").arg(entry.who);
    if (!entry.orderNumber.isEmpty() && !entry.orderDate.isEmpty())
        lines << QStringLiteral("Номер и дата документа: %1 от %2").arg(entry.orderNumber, entry.orderDate);
    else if (!entry.orderNumber.isEmpty())
        lines << QStringLiteral("Номер документа: %1").arg(entry.orderNumber);
    else if (!entry.orderDate.isEmpty())
        lines << QStringLiteral("Дата документа: %1").arg(entry.orderDate);
    const RecipientFillText &to = entry.recipient;
    lines << partsLine(QStringLiteral("Получатель"),
                 {{QString(), to.name_court}, {QStringLiteral("ИНН"), to.destINN}, {QStringLiteral("КПП"), to.destKPP},
                     {QStringLiteral("счет"), to.numer}, {QStringLiteral("БИК"), to.bik},
                     {QStringLiteral("КБК"), to.kbk}, {QStringLiteral("ОКТМО"), to.OKATO}})
          << partsLine(QStringLiteral("Плательщик"),
                 {{QString(), entry.payer.FIOplt}, {QStringLiteral("ИНН"), entry.payer.INN}, {QString(), entry.payer.Adres}})
          << QStringLiteral("Сумма: %1 (%2)")
                 .arg(Money::currencyText(entry.amount), JournalEntry::sourceName(entry.amountSource));
    if (entry.claimPrice)
        lines << QStringLiteral("Цена иска: %1").arg(Money::currencyText(*entry.claimPrice));
    if (!entry.rules.isEmpty())
        lines << QStringLiteral("Версия правил: %1").arg(entry.rules);
    if (!entry.catalogueRow.isEmpty())
        lines << QStringLiteral("Позиция списка госпошлины: %1").arg(entry.catalogueRow);
    if (!entry.file.isEmpty())
        lines << QStringLiteral("Файл: %1").arg(entry.file);
    if (!entry.explanation.isEmpty())
        lines << QString() << entry.explanation;
    return lines.join(QLatin1Char('\n'));
}

void JournalWindow::saveStatusAndNote()
{
    const JournalEntry *e = currentEntry();
    if (!e)
        return;
    const qint64 id = e->id;
    m_journal.setStatus(id, statusEdit->currentText());
    m_journal.setNote(id, noteEdit->text().trimmed());
    refresh();
}

void JournalWindow::repeatClick()
{
    const JournalEntry *e = currentEntry();
    if (e && m_callbacks.repeat)
        m_callbacks.repeat(*e);
}

bool JournalWindow::askStatement(JournalStatements::Request &request, const JournalEntry &entry)
{
    return m_askStatement ? m_askStatement(request, entry) : askRequest(request, entry, this);
}

void JournalWindow::statementClick(JournalStatements::Kind kind)
{
    const JournalEntry *e = currentEntry();
    if (!e || !m_callbacks.statement)
        return;
    const JournalEntry entry = *e;
    JournalStatements::Request request;
    request.kind = kind;
    if (!askStatement(request, entry))
        return;
    m_callbacks.statement(entry, request);
}

void JournalWindow::exportClick()
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Экспорт журнала платежей");
    request.filters = {QStringLiteral("Книга Excel (*.xlsx)"), QStringLiteral("Текст CSV (*.csv)")};
    request.proposedName =
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Журнал платежей.xlsx");
    request.defaultSuffix = QStringLiteral("xlsx");
    const Prompts::FileAnswer answer = prompts().saveFile(request);
    if (!answer.accepted || answer.path.isEmpty())
        return;
    QString path = answer.path;
    if (QFileInfo(path).suffix().isEmpty())
        path += answer.filterIndex == 1 ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
    JournalExport::write(m_journal.list(shownFilter()), path);
    prompts().message({{}, QStringLiteral("Журнал выгружен в файл %1").arg(path), Prompts::Ok,
        Prompts::Icon::Information, Prompts::Ok});
}

void JournalWindow::deleteClick()
{
    const JournalEntry *e = currentEntry();
    if (!e)
        return;
    const QString what =
        QStringLiteral("%1 от %2, %3, %4")
            .arg(JournalEntry::kindName(e->kind), e->made.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                e->court(), Money::currencyText(e->amount));
    if (!prompts().question(QStringLiteral("Удалить запись журнала «%1»?").arg(what)))
        return;
    m_journal.remove(e->id);
    refresh();
}
