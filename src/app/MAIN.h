#pragma once

#include "app/RecentFiles.h"
#include "app/StartupSeams.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QTabWidget;
class QWidget;
class TGSP_BD_frm;

// The main window: the inputs of the payment document on the left, the document itself on the
// right, the menus and bars from which the work starts.
class TForm1 final : public QMainWindow
{
    Q_OBJECT
public:
    explicit TForm1(StartupSeams &seams, QWidget *parent = nullptr);
    // Saves the recent-files list.
    ~TForm1() override;

    const QString &dataFolder() const { return m_dataFolder; }
    const RecentFiles &recentFiles() const { return m_recent; }

    // Handles the command line, connects the store and loads the two lists. `arguments` are
    // the program's arguments without the program itself.
    void LoadFromParam(const QStringList &arguments, TGSP_BD_frm &catalogue);
    void SETCURFILE(const QString &filePath);
    void LASTFILE1Click(int index);
    void dxBarButton5Click();

    // Puts `widget` (the document view) into the right pane.
    void setDocumentView(QWidget *widget);

    // Commands of the window, named after their items.
    QAction *dxBarButton1 = nullptr;  // Открыть
    QMenu *dxBarMRUListItem1 = nullptr; // Переоткрыть
    QAction *dxBarButton17 = nullptr; // Настройка принтера
    QAction *dxBarButton26 = nullptr; // Печать...
    QAction *dxBarButton5 = nullptr;  // Выход
    QAction *dxBarButton13 = nullptr; // Справка
    QAction *dxBarButton16 = nullptr; // О программе
    QMenu *fileMenu = nullptr;
    QMenu *helpMenu = nullptr;

    // The left pane.
    QTabWidget *pageControl = nullptr;
    QLineEdit *cxButtonEdit1 = nullptr; // Кто платит
    QCheckBox *CheckBox1 = nullptr;     // не указывать плательщика
    QLineEdit *cxButtonEdit2 = nullptr; // Куда платит
    QCheckBox *CheckBox2 = nullptr;     // не указывать получателя
    QWidget *amountBox = nullptr;       // Сумма платежа
    QSplitter *splitter = nullptr;
    QLabel *hintPanel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormDestroy();
    void createLayout();
    void createCommands();
    void rebuildRecentMenu();

    StartupSeams &m_seams;
    QString m_dataFolder;
    RecentFiles m_recent;
    bool m_shown = false;
};
