#pragma once

#include <QDialog>

class TfrmADDrec final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmADDrec(QWidget *parent = nullptr);
    ~TfrmADDrec() override;
};
