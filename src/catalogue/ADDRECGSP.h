#pragma once

#include <QDialog>

class TfrmADDRECGSP final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmADDRECGSP(QWidget *parent = nullptr);
    ~TfrmADDRECGSP() override;
};
