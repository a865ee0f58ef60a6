#pragma once

#include "batch/BatchEngine.h"
#include "batch/ClaimMapping.h"
#include "batch/SheetTable.h"

#include <QDialog>
#include <QList>

#include <memory>

class CourtDetailsSource;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QTableWidget;
class StoreConnection;
class TGSPManager;
class PluginGate;

// «Пакетная подготовка»: a sheet of claims chosen, its first rows shown, its columns mapped
// to the claim's fields (remembered per set of header names), the output chosen; then the
// batch, with the row being made, «Прервать» that stops after it, and a summary with
// «Открыть папку».
class BatchWindow final : public QDialog
{
    Q_OBJECT

public:
    // Court codes are looked up in the courts of `store` (none: every code is unknown).
    // `programFolder` (the templates' folder) empty: the program's own; `pluginFolder` empty:
    // its "Plugins/". With a `gate` every plug-in is tried in the checking helper before it is
    // loaded.
    explicit BatchWindow(QWidget *parent = nullptr, StoreConnection *store = nullptr,
        const QString &programFolder = QString(), const QString &pluginFolder = QString(),
        std::shared_ptr<PluginGate> gate = {});
    ~BatchWindow() override;

    // Reads a sheet and shows it; a sheet that cannot be read is said so and changes nothing.
    bool openSheet(const QString &path);
    // The mapping the combo boxes show.
    ClaimMapping mapping() const;
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // A batch ended (finished or stopped) with these rows, made in `outputFolder`: the
    // journal writes down those made.
    void rowsMade(const QList<BatchRowResult> &rows, const QString &outputFolder);

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void chooseSheet();
    void chooseFolder();
    void showSheet();
    void showMapping(const ClaimMapping &mapping);
    void start();
    void finished(const struct BatchSummary &summary);
    void updateButtons();
    QString mappingKey() const;

    QLineEdit *sheetEdit;
    QPushButton *sheetButton;
    QTableWidget *previewTable;
    QScrollArea *mappingArea;
    QList<QComboBox *> m_mappingBoxes; // one per field, in the fields' order
    QLineEdit *folderEdit;
    QPushButton *folderButton;
    QLineEdit *patternEdit;
    QCheckBox *combinedCheck;
    QLineEdit *combinedEdit;
    QCheckBox *overwriteCheck;
    QProgressBar *progressBar;
    QLabel *rowLabel;
    QLabel *summaryLabel;
    QPushButton *startButton;
    QPushButton *stopButton;
    QPushButton *openFolderButton;
    QPushButton *closeButton;

    QString m_programFolder;
    QString m_pluginFolder;
    std::shared_ptr<PluginGate> m_gate;
    std::unique_ptr<TGSPManager> m_manager;
    StoreConnection *m_store;
    QString m_sheetPath;
    SheetTable m_sheet;
    bool m_running = false;
    bool m_stop = false;
};
