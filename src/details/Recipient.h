#pragma once

#include <QDialog>

// The details window: recipient and payer details, the directory, details files.
class TfrmRecipient final : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmRecipient(QWidget *parent = nullptr);
    ~TfrmRecipient() override;
};
