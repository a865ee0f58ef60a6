#include "batch/BatchWindow.h"

#include "batch/BatchEngine.h"
#include "batch/BatchFileNames.h"
#include "batch/StoreCourts.h"
#include "calc/uGSPEnginee.h"
#include "data/StoreConnection.h"
#include "details/Courts.h"
#include "platform/Money.h"
#include "platform/Prompts.h"
#include "platform/SettingsStore.h"
#include "platform/VeldoraError.h"
#include "platform/VeldoraIdentity.h"
#include "platform/WindowRoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int PreviewRows = 10;
const QString FolderSetting = QStringLiteral("BatchFolder");
const QString PatternSetting = QStringLiteral("BatchPattern");

QString mapSetting(const QString &headerKey)
{
    return QStringLiteral("BatchMap_") + headerKey;
}

QPushButton *button(const QString &text, const char *name)
{
    auto *b = new QPushButton(text);
    b->setObjectName(QLatin1String(name));
    // A focused button takes Enter; in a text box Enter is the box's own (keyPressEvent).
    b->setAutoDefault(true);
    return b;
}

} // namespace

BatchWindow::BatchWindow(QWidget *parent, StoreConnection *store, const QString &programFolder,
    const QString &pluginFolder, std::shared_ptr<PluginGate> gate)
    : QDialog(parent),
      m_programFolder(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder),
      m_pluginFolder(pluginFolder.isEmpty() ? VeldoraIdentity::pluginFolder(m_programFolder) : pluginFolder),
      m_gate(std::move(gate)),
      m_store(store)
{
    setObjectName(QStringLiteral("BatchWindow"));
    setWindowTitle(QStringLiteral("Пакетная подготовка"));
    resize(sizeOnScreen(this, QSize(900, 720)));

    sheetEdit = new QLineEdit;
    sheetEdit->setObjectName(QStringLiteral("sheetEdit"));
    sheetEdit->setPlaceholderText(QStringLiteral("таблица заявлений .xlsx или .csv"));
    sheetButton = button(QStringLiteral("&Выбрать..."), "sheetButton");
    auto *sheetLabel = new QLabel(QStringLiteral("&Таблица:"));
    sheetLabel->setBuddy(sheetEdit);

    previewTable = new QTableWidget;
    previewTable->setObjectName(QStringLiteral("previewTable"));
    previewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    previewTable->setMinimumHeight(160);
    auto *previewLabel = new QLabel(QStringLiteral("Первые &строки:"));
    previewLabel->setBuddy(previewTable);

    // A form of its own in a scroll area, so that Tab goes from one field's box to the next.
    auto *mappingForm = new QWidget;
    auto *mappingLayout = new QFormLayout(mappingForm);
    mappingLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    for (int f = 0; f < ClaimFieldCount; ++f) {
        auto *combo = new QComboBox;
        combo->setObjectName(QStringLiteral("map_") + ClaimFields::key(ClaimField(f)));
        combo->setAccessibleName(ClaimFields::caption(ClaimField(f)));
        mappingLayout->addRow(ClaimFields::caption(ClaimField(f)) + QLatin1Char(':'), combo);
        m_mappingBoxes.append(combo);
    }
    mappingArea = new QScrollArea;
    mappingArea->setObjectName(QStringLiteral("mappingArea"));
    mappingArea->setWidget(mappingForm);
    mappingArea->setWidgetResizable(true);
    auto *mappingLabel = new QLabel(QStringLiteral("Со&ответствие столбцов:"));
    mappingLabel->setBuddy(m_mappingBoxes.first());

    SettingsStore settings;
    folderEdit = new QLineEdit(settings.readString(FolderSetting));
    folderEdit->setObjectName(QStringLiteral("folderEdit"));
    folderButton = button(QStringLiteral("В&ыбрать..."), "folderButton");
    patternEdit = new QLineEdit(settings.readString(PatternSetting, BatchFileNames::DefaultPattern));
    patternEdit->setObjectName(QStringLiteral("patternEdit"));
    patternEdit->setToolTip(QStringLiteral("Поля: {№}, {плательщик}, {суд}, {дело}, {инн}, {дата}"));
    combinedCheck = new QCheckBox(QStringLiteral("Один &общий PDF:"));
    combinedCheck->setObjectName(QStringLiteral("combinedCheck"));
    combinedEdit = new QLineEdit;
    combinedEdit->setObjectName(QStringLiteral("combinedEdit"));
    combinedEdit->setEnabled(false);
    overwriteCheck = new QCheckBox(QStringLiteral("&Заменять существующие файлы"));
    overwriteCheck->setObjectName(QStringLiteral("overwriteCheck"));

    auto *output = new QGroupBox(QStringLiteral("Куда"));
    auto *outputLayout = new QGridLayout(output);
    auto *folderLabel = new QLabel(QStringLiteral("&Папка:"));
    folderLabel->setBuddy(folderEdit);
    auto *patternLabel = new QLabel(QStringLiteral("&Имена файлов:"));
    patternLabel->setBuddy(patternEdit);
    outputLayout->addWidget(folderLabel, 0, 0);
    outputLayout->addWidget(folderEdit, 0, 1);
    outputLayout->addWidget(folderButton, 0, 2);
    outputLayout->addWidget(patternLabel, 1, 0);
    outputLayout->addWidget(patternEdit, 1, 1, 1, 2);
    outputLayout->addWidget(combinedCheck, 2, 0);
    outputLayout->addWidget(combinedEdit, 2, 1, 1, 2);
    outputLayout->addWidget(overwriteCheck, 3, 0, 1, 3);

    progressBar = new QProgressBar;
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setValue(0);
    rowLabel = new QLabel;
    rowLabel->setObjectName(QStringLiteral("rowLabel"));
    summaryLabel = new QLabel;
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setWordWrap(true);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    startButton = button(QStringLiteral("Под&готовить"), "startButton");
    stopButton = button(QStringLiteral("Пре&рвать"), "stopButton");
    openFolderButton = button(QStringLiteral("Открыть п&апку"), "openFolderButton");
    closeButton = button(QStringLiteral("Закрыть"), "closeButton");

    auto *sheetRow = new QHBoxLayout;
    sheetRow->addWidget(sheetLabel);
    sheetRow->addWidget(sheetEdit, 1);
    sheetRow->addWidget(sheetButton);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(startButton);
    buttons->addWidget(stopButton);
    buttons->addStretch(1);
    buttons->addWidget(openFolderButton);
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sheetRow);
    layout->addWidget(previewLabel);
    layout->addWidget(previewTable, 2);
    layout->addWidget(mappingLabel);
    layout->addWidget(mappingArea, 3);
    layout->addWidget(output);
    layout->addWidget(progressBar);
    layout->addWidget(rowLabel);
    layout->addWidget(summaryLabel);
    layout->addLayout(buttons);

    connect(sheetButton, &QPushButton::clicked, this, &BatchWindow::chooseSheet);
    connect(sheetEdit, &QLineEdit::returnPressed, this, [this] { openSheet(sheetEdit->text()); });
    connect(folderButton, &QPushButton::clicked, this, &BatchWindow::chooseFolder);
    connect(combinedCheck, &QCheckBox::toggled, this, [this](bool on) {
        combinedEdit->setEnabled(on && !m_running);
        if (on && combinedEdit->text().isEmpty() && !folderEdit->text().isEmpty())
            combinedEdit->setText(QDir(folderEdit->text()).filePath(QStringLiteral("Документы.pdf")));
    });
    connect(folderEdit, &QLineEdit::textChanged, this, &BatchWindow::updateButtons);
    connect(startButton, &QPushButton::clicked, this, &BatchWindow::start);
    connect(stopButton, &QPushButton::clicked, this, [this] {
        m_stop = true;
        rowLabel->setText(QStringLiteral("Останавливается после текущей строки..."));
    });
    connect(openFolderButton, &QPushButton::clicked, this,
        [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(folderEdit->text())); });
    connect(closeButton, &QPushButton::clicked, this, &BatchWindow::reject);
    openFolderButton->setEnabled(false);
    updateButtons();
}

BatchWindow::~BatchWindow() = default;

void BatchWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter in the sheet's path reads the sheet; it must not press a button as well.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && qobject_cast<QLineEdit *>(focusWidget())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BatchWindow::reject()
{
    // Closing while the batch runs stops it after the current row; the window stays.
    if (m_running) {
        m_stop = true;
        return;
    }
    QDialog::reject();
}

void BatchWindow::updateButtons()
{
    startButton->setEnabled(!m_running && !m_sheet.header.isEmpty() && !folderEdit->text().trimmed().isEmpty());
    stopButton->setEnabled(m_running);
    for (QWidget *w : std::initializer_list<QWidget *>{sheetEdit, sheetButton, mappingArea, folderEdit, folderButton,
             patternEdit, combinedCheck, overwriteCheck, closeButton})
        w->setEnabled(!m_running);
    combinedEdit->setEnabled(!m_running && combinedCheck->isChecked());
}

void BatchWindow::chooseSheet()
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Таблица заявлений");
    request.filters = {QStringLiteral("Таблицы (*.xlsx *.csv)"), QStringLiteral("Все файлы (*)")};
    request.proposedName = m_sheetPath;
    const Prompts::FileAnswer answer = prompts().openFile(request);
    if (answer.accepted)
        openSheet(answer.path);
}

void BatchWindow::chooseFolder()
{
    Prompts::FileRequest request;
    request.title = QStringLiteral("Папка для документов");
    request.proposedName = folderEdit->text();
    const Prompts::FileAnswer answer = prompts().chooseFolder(request);
    if (answer.accepted)
        folderEdit->setText(QDir::toNativeSeparators(answer.path));
}

bool BatchWindow::openSheet(const QString &path)
{
    try {
        m_sheet = readSheetFile(path);
    } catch (const VeldoraError &error) {
        prompts().error(error.message());
        return false;
    }
    m_sheetPath = path;
    sheetEdit->setText(QDir::toNativeSeparators(path));
    if (folderEdit->text().isEmpty())
        folderEdit->setText(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    showSheet();
    // The mapping remembered for this set of header names, over what the names say.
    ClaimMapping mapping = ClaimMapping::recognise(m_sheet.header);
    const QString remembered = SettingsStore().readString(mapSetting(mappingKey()));
    if (!remembered.isEmpty()) {
        try {
            mapping = ClaimMapping::applyMap(remembered, m_sheet.header, mapping);
        } catch (const VeldoraError &) {
            // A remembered map that no longer fits is the names' mapping.
        }
    }
    showMapping(mapping);
    summaryLabel->setText(QStringLiteral("Строк с заявлениями: %1").arg(m_sheet.rows.size()));
    progressBar->setValue(0);
    updateButtons();
    return true;
}

QString BatchWindow::mappingKey() const
{
    return ClaimMapping::headerSetKey(m_sheet.header);
}

void BatchWindow::showSheet()
{
    previewTable->clear();
    previewTable->setColumnCount(int(m_sheet.header.size()));
    previewTable->setHorizontalHeaderLabels(m_sheet.header);
    const int rows = int(std::min<qsizetype>(PreviewRows, m_sheet.rows.size()));
    previewTable->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < m_sheet.header.size(); ++c)
            previewTable->setItem(r, c, new QTableWidgetItem(m_sheet.cell(r, c)));
    }
    previewTable->resizeColumnsToContents();
}

void BatchWindow::showMapping(const ClaimMapping &mapping)
{
    for (int f = 0; f < ClaimFieldCount; ++f) {
        QComboBox *combo = m_mappingBoxes.at(f);
        combo->clear();
        combo->addItem(QStringLiteral("(нет)"), -1);
        for (int c = 0; c < m_sheet.header.size(); ++c)
            combo->addItem(
                m_sheet.header.at(c).isEmpty() ? QStringLiteral("(столбец %1)").arg(c + 1) : m_sheet.header.at(c), c);
        combo->setCurrentIndex(mapping.column(ClaimField(f)) + 1);
    }
}

ClaimMapping BatchWindow::mapping() const
{
    ClaimMapping m;
    for (int f = 0; f < ClaimFieldCount; ++f) {
        const QComboBox *combo = m_mappingBoxes.at(f);
        m.setColumn(ClaimField(f), combo->currentData().isValid() ? combo->currentData().toInt() : -1);
    }
    return m;
}

void BatchWindow::start()
{
    if (m_running || m_sheet.header.isEmpty())
        return;
    BatchOptions options;
    options.outputFolder = QDir::fromNativeSeparators(folderEdit->text().trimmed());
    options.namePattern = patternEdit->text().trimmed();
    options.combinedPdf =
        combinedCheck->isChecked() ? QDir::fromNativeSeparators(combinedEdit->text().trimmed()) : QString();
    options.overwrite = overwriteCheck->isChecked();
    options.sheetFolder = QFileInfo(m_sheetPath).absolutePath();
    if (combinedCheck->isChecked() && options.combinedPdf.isEmpty()) {
        prompts().error(QStringLiteral("Укажите файл общего PDF."));
        return;
    }
    try {
        BatchEngine::checkOutput(options);
    } catch (const VeldoraError &error) {
        if (options.overwrite || !error.message().contains(QStringLiteral("не будут заменены"))) {
            prompts().error(error.message());
            return;
        }
        if (!prompts().question(error.message() + QStringLiteral("\n\nЗаменить их?")))
            return;
        overwriteCheck->setChecked(true);
        options.overwrite = true;
    }

    const ClaimMapping chosen = mapping();
    SettingsStore settings;
    settings.writeString(mapSetting(mappingKey()), chosen.toMap(m_sheet.header));
    settings.writeString(FolderSetting, folderEdit->text().trimmed());
    settings.writeString(PatternSetting, patternEdit->text().trimmed());

    if (!m_manager) {
        m_manager = std::make_unique<TGSPManager>();
        m_manager->setModulesFindPath(m_pluginFolder);
        m_manager->setGate(m_gate);
        m_manager->FindModules();
    }
    m_running = true;
    m_stop = false;
    openFolderButton->setEnabled(false);
    summaryLabel->clear();
    updateButtons();
    stopButton->setFocus();
    progressBar->setRange(0, int(m_sheet.rows.size()));
    BatchSummary summary;
    try {
        // The courts as they are now: read once for the whole batch.
        const std::unique_ptr<StoreCourts> courts = m_store && m_store->isOpen()
            ? std::make_unique<StoreCourts>(Courts(*m_store))
            : std::make_unique<StoreCourts>(QStringLiteral("база данных не открыта."));
        BatchEngine engine(*m_manager, *courts, m_programFolder);
        summary = engine.run(m_sheet, chosen, options, [this](const BatchProgress &p) {
            progressBar->setValue(p.done);
            rowLabel->setText(p.current.isEmpty() ? QString() : QStringLiteral("Строка %1").arg(p.current));
            // The window stays alive meanwhile: «Прервать» can be pressed.
            QCoreApplication::processEvents();
            return !m_stop;
        });
        Q_EMIT rowsMade(engine.results(), options.outputFolder);
    } catch (const VeldoraError &error) {
        m_running = false;
        updateButtons();
        rowLabel->clear();
        prompts().error(error.message());
        return;
    }
    m_running = false;
    finished(summary);
}

void BatchWindow::finished(const BatchSummary &summary)
{
    updateButtons();
    rowLabel->setText(summary.cancelled ? QStringLiteral("Прервано.") : QStringLiteral("Готово."));
    summaryLabel->setText(
        QStringLiteral("Сделано документов: %1, не сделано: %2, всего строк: %3. Госпошлина всего: %4.\n"
                       "Реестр: %5")
            .arg(summary.made)
            .arg(summary.failed)
            .arg(summary.total)
            .arg(Money::currencyText(summary.totalDuty), QDir::toNativeSeparators(summary.registerXlsx))
        + (summary.bankFile.isEmpty()
                ? QString()
                : QStringLiteral("\nВыгрузка в банк: ") + QDir::toNativeSeparators(summary.bankFile))
        + (summary.bankProblem.isEmpty() ? QString() : QLatin1Char('\n') + summary.bankProblem));
    openFolderButton->setEnabled(true);
    openFolderButton->setFocus();
}
