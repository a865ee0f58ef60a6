#pragma once

#include "catalogue/CatalogueQuery.h"
#include "catalogue/SearchHistory.h"
#include "platform/Currency.h"

#include <QDialog>

#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QToolButton;
class QWidget;
class RecordGrid;
class RecordGridModel;
class TDM;

// The catalogue window: the duty rates with their search and filters; "Выбрать и закрыть"
// hands the chosen rate's amount to the main window.
class TGSP_BD_frm final : public QDialog
{
    Q_OBJECT
public:
    explicit TGSP_BD_frm(QWidget *parent = nullptr);
    ~TGSP_BD_frm() override;

    // The data module whose catalogue (adsMain) the grid shows; not owned.
    void setDataModule(TDM *dm);

    // The search history the search box lists and adds to; not owned. A confirmed search
    // that changes it is saved at once.
    void setSearchHistory(SearchHistory *history);
    // The `Summa` of the rate chosen with "Выбрать и закрыть", read after OK; none when
    // the rate names no amount (or none that can be read).
    std::optional<Currency> chosenAmount() const { return m_chosenAmount; }
    // The `Name` of that rate.
    const QString &chosenName() const { return m_chosenName; }
    // The texts of the three boxes as a filter.
    CatalogueFilter filter() const;

    // The lists of the type and subtype boxes: these entries, then "Все". The box texts stay.
    void setTypeList(const QStringList &types);
    void setSubtypeList(const QStringList &subtypes);

    // Handlers.
    void cxcombobox1PropertiesChange();
    void cxComboBox2PropertiesChange();
    void dxBarButton2Click(); // Выбрать и закрыть
    void dxBarButton1Click(); // Закрыть

    QMenuBar *dxBarManager1 = nullptr;
    QMenu *dxBarSubItem1 = nullptr;   // Редактирование
    QAction *dxBarButton3 = nullptr;  // Добавить запись
    QAction *dxBarButton5 = nullptr;  // Редактировать запись
    QAction *dxBarButton4 = nullptr;  // Удалить запись
    QAction *dxBarButton1 = nullptr;  // Закрыть
    QAction *dxBarButton2 = nullptr;  // Выбрать и закрыть
    QComboBox *cxcombobox1 = nullptr; // Поиск по всей базе
    QComboBox *cxComboBox2 = nullptr; // Тип госпошлины
    QComboBox *cxComboBox3 = nullptr; // Подтип госпошлины
    QToolButton *cxComboBox2Button = nullptr;
    QToolButton *cxComboBox3Button = nullptr;
    RecordGrid *cxGrid1DBTableView1 = nullptr;
    QLabel *storeStateLabel = nullptr; // shown while there is no store

Q_SIGNALS:
    // The catalogue commands of the main window and the openers of the types editor.
    void addRequested();
    void editRequested();
    void deleteRequested();
    void typesEditorRequested();
    void subtypesEditorRequested();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *captioned(const QString &caption, QWidget *box, QToolButton *button, int width);
    void createMenu();
    void createStrip(QWidget *strip);
    void createGrid();
    void requery();
    bool settlePendingRow();
    void updateState();
    void searchConfirmed();
    void showHistory();
    // A text confirmed in the type or subtype box moves to the top of its list.
    void filterConfirmed(QComboBox *box);
    void showList(QComboBox *box);

    TDM *m_dm = nullptr;
    RecordGridModel *m_model = nullptr;
    QWidget *m_strip = nullptr;
    QToolButton *m_chooseButton = nullptr;
    SearchHistory *m_history = nullptr;
    // What the type and subtype boxes offer: the texts confirmed in them during the run,
    // newest first, then the entries of their tables not among those, then "Все". Not saved.
    struct BoxList {
        SearchHistory confirmed;
        QStringList entries;
    };
    BoxList m_typeList;
    BoxList m_subtypeList;
    BoxList &listOf(QComboBox *box) { return box == cxComboBox2 ? m_typeList : m_subtypeList; }
    // Whether the search box was the box changed last (see CatalogueFilter::describedOnly).
    bool m_searchedLast = false;
    std::optional<Currency> m_chosenAmount;
    QString m_chosenName;
    bool m_sized = false;
};
