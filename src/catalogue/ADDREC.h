#pragma once

#include <QDialog>

class DataSet;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The record editor of one duty type or subtype: its name and its comment. Whoever opens the
// types editor binds it to the list being edited; it edits that list's current row, which its
// caller has put into editing or inserting, and writes it itself on "ОК".
class TfrmADDrec final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int ResultOk = 99;
    static constexpr int ResultCancel = 98;

    explicit TfrmADDrec(QWidget *parent = nullptr);
    ~TfrmADDrec() override;

    // The list and its name column ("Type" of the types, "subType" of the subtypes).
    void bind(DataSet *dataSet, const QString &nameField);
    DataSet *dataSet() const { return m_dataSet; }
    QString nameField() const { return m_nameField; }
    // "Тип госпошлины" or "Подтип госпошлины": the caption over the name and of the window.
    void setCaptionText(const QString &caption);
    // Shows the current row of the bound list.
    void load();

    void cxButton1Click(); // Отмена: 98
    void cxButton2Click(); // ОК: write the row; 99 when the store took it

    QLabel *Label1 = nullptr;
    QLineEdit *cxDBTextEdit1 = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *cxDBMemo1 = nullptr;
    QPushButton *cxButton2 = nullptr; // ОК
    QPushButton *cxButton1 = nullptr; // Отмена

private:
    DataSet *m_dataSet = nullptr;
    QString m_nameField;
};
