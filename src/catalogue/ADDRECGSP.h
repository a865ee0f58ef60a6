#pragma once

#include <QDialog>

class DataSet;
class EditorRowGrid;
class MoneyEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The duty record editor: every field of one catalogue rate in a grid of captioned rows.
// It edits the current row of the catalogue data set, which its caller has put into editing
// or inserting, and writes it itself on "ОК": a row the store refuses keeps the editor open
// with the store's message.
class TfrmADDRECGSP final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ResultOk = 99;
    static constexpr int ResultCancel = 98;

    explicit TfrmADDRECGSP(QWidget *parent = nullptr);
    ~TfrmADDRECGSP() override;

    // The data set whose current row the editor shows and writes; not owned.
    void setDataSet(DataSet *dataSet) { m_dataSet = dataSet; }
    // The choices of the type and subtype rows; another text may still be typed.
    void setTypeChoices(const QStringList &types);
    void setSubtypeChoices(const QStringList &subtypes);
    // Shows the current row of the data set in the rows.
    void load();

    void cxButton1Click(); // ОК: write the row; 99 when the store took it
    void cxButton2Click(); // Отмена: 98

    EditorRowGrid *cxDBVerticalGrid1 = nullptr;
    QComboBox *cxDBVerticalGrid1DBEditorRow1 = nullptr;      // Type
    QPlainTextEdit *cxDBVerticalGrid1DBEditorRow2 = nullptr; // Condition
    QComboBox *cxDBVerticalGrid1DBEditorRow3 = nullptr;      // Subtype
    MoneyEdit *cxDBVerticalGrid1DBEditorRow4 = nullptr;      // Summa
    MoneyEdit *cxDBVerticalGrid1DBEditorRow5 = nullptr;      // SummaPro
    QLineEdit *cxDBVerticalGrid1DBEditorRow6 = nullptr;      // Pict
    MoneyEdit *cxDBVerticalGrid1DBEditorRow7 = nullptr;      // Max
    MoneyEdit *cxDBVerticalGrid1DBEditorRow8 = nullptr;      // Min
    QLineEdit *cxDBVerticalGrid1DBEditorRow10 = nullptr;     // Тип плательщика
    QLineEdit *cxDBVerticalGrid1DBEditorRow11 = nullptr;     // PerUnit
    QPlainTextEdit *cxDBVerticalGrid1DBEditorRow9 = nullptr; // Name
    QPushButton *cxButton1 = nullptr;
    QPushButton *cxButton2 = nullptr;

private:
    void write();
    void check() const;

    DataSet *m_dataSet = nullptr;
};
