#pragma once

#include <QDialog>

class TfrmEdType final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmEdType(QWidget *parent = nullptr);
    ~TfrmEdType() override;
};
