#pragma once

#include <QDialog>

#include <functional>

class DataSetModel;
class DetailsCommands;
class DetailsGrid;
class DetailsSession;
class DetailsValue;
class Directory;
class QAction;
class QMenu;
class QMenuBar;
class QModelIndex;
class QSplitter;
class QTabWidget;
class QTableView;
class TDM;

// The details window: the recipient's or the payer's details (DetailsMode says which) in a
// property grid, the directory of such details in a list beside it, and the commands that save
// and open details files and store rows in the directory.
//
// The window holds no copy of the details: every row shows a field of the session's record and
// every edit changes that field at once. Showing the window loads nothing into the record; a row
// of the list is loaded only when the user picks it.
class TfrmRecipient final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRecipient(QWidget *parent = nullptr);
    ~TfrmRecipient() override;

    // What the window works on. `directory` and `dm` may be null (no directory at all); the
    // list and the directory commands are then disabled, as they are while no store is open.
    void setServices(DetailsSession &session, DetailsCommands &commands, Directory *directory, TDM *dm);

    // Shows the window modally for DetailsMode `mode`.
    int execForMode(int mode);

    // The menu commands, named after their items.
    QAction *dxBarButton6 = nullptr; // Сохранить в файл
    QAction *dxBarButton7 = nullptr; // Открыть из файла
    QAction *dxBarButton4 = nullptr; // Закрыть
    QAction *dxBarButton1 = nullptr; // Очистить
    QAction *dxBarButton2 = nullptr; // Сохранить в справочник как новую запись
    QAction *dxBarButton3 = nullptr; // Сохранить в текущую запись справочника
    QAction *dxBarButton8 = nullptr; // Удалить из справочника текущую запись
    QAction *courtPickerAction = nullptr; // Выбрать суд из справочника… (recipients only)

    QMenuBar *menuBar = nullptr;
    QTableView *cxGrid1 = nullptr; // the directory list
    QSplitter *splitter = nullptr;
    QTabWidget *PageControl1 = nullptr;
    DetailsGrid *VG2 = nullptr; // the recipient's rows
    DetailsGrid *VG3 = nullptr; // the payer's rows

    // Shows the session's records again (after a change made elsewhere).
    void showRecords();

    // Closing keeps a date typed but not yet confirmed, like leaving its box would.
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenus();
    void createLayout();
    void FormShow();
    void fitToValues();

    bool payerMode() const;
    bool storeOpen() const;
    DetailsGrid *currentGrid() const;

    // Runs a command after the value being typed has counted; an error is shown by the
    // program's handler and the window stays open. True when the command returned.
    bool runCommand(const std::function<void()> &command);
    void dxBarButton6Click();
    void dxBarButton7Click();
    void dxBarButton1Click();
    void dxBarButton2Click();
    void dxBarButton3Click();
    // Asks before a stored row is replaced; true to go on.
    bool confirmReplace();
    void dxBarButton8Click();
    void chooseCourt();
    // Without unsaved edits true; with them, asks `question` and says whether the user agreed.
    bool mayDropUnsaved(const QString &question);
    void saved();

    void onRowEdited(bool payer, int row, const DetailsValue &value);
    void updateMarks();
    void updateCommands();

    // The list's row the user picks (click, arrow keys, Enter).
    void onListSelectionChanged();
    void onListActivated(const QModelIndex &index);
    // Loads `row` after asking about unsaved edits; false when the user chose to stay.
    bool pick(int row);
    // Shows `row` (-1: none) as the list's current row without loading it.
    void selectListRow(int row);
    // After a directory command: the list's current row is the one the record came from.
    void followList();

    DetailsSession *m_session = nullptr;
    DetailsCommands *m_commands = nullptr;
    Directory *m_directory = nullptr;
    TDM *m_dm = nullptr;
    DataSetModel *m_model = nullptr;

    int m_loadedRow = -1;     // the list's row the record was loaded from or saved into
    bool m_unsaved = false;   // the grid holds edits stored neither in the directory nor a file
    bool m_selecting = false; // the list's current row is being set by the window itself
    bool m_sized = false;     // the first showing fitted the window to long values
};
