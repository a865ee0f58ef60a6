#pragma once

#include <QDialog>

class DataSet;
class QPushButton;
class QStackedWidget;
class RecordGrid;
class TfrmADDrec;

// The editor of the duty types and subtypes: one of two lists in a grid, edited in place or
// through the record editor, with buttons to add, change and delete. Whatever row is still
// pending is written by "ОК" and dropped by closing the window otherwise.
class TfrmEdType final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int TypesView = 1;
    static constexpr int SubtypesView = 2;
    static constexpr int ResultOk = 99;

    explicit TfrmEdType(QWidget *parent = nullptr);
    ~TfrmEdType() override;

    // The two lists (the data module's ADODataSet1 and ADODataSet2) and the record editor;
    // not owned.
    void setDataSets(DataSet *types, DataSet *subtypes);
    void setRecordEditor(TfrmADDrec *editor) { m_editor = editor; }

    // Which view the grid shows: TypesView or SubtypesView (its tag).
    void showView(int tag);
    int viewTag() const;

    void cxButton1Click(); // Добавить
    void cxButton4Click(); // Изменить
    void cxButton5Click(); // Удалить
    void cxButton3Click(); // ОК

    QStackedWidget *cxGrid1 = nullptr;
    RecordGrid *cxGrid1DBTableView1 = nullptr; // types
    RecordGrid *cxGrid1DBTableView2 = nullptr; // subtypes
    QPushButton *cxButton1 = nullptr;
    QPushButton *cxButton4 = nullptr;
    QPushButton *cxButton5 = nullptr;
    QPushButton *cxButton3 = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RecordGrid *createView(DataSet *dataSet, int tag);
    DataSet *currentList() const;
    QString currentCaption() const;
    void editInRecordEditor(bool adding);
    void deleteCurrent();
    bool settle(bool keep);
    void updateButtons();
    void report(const QString &message);

    DataSet *m_types = nullptr;
    DataSet *m_subtypes = nullptr;
    TfrmADDrec *m_editor = nullptr;
    // The window's width that shows the subtypes' columns whole: their dates and GUIDs
    // need more than the types' one column.
    int m_subtypesWidth = 0;
};
