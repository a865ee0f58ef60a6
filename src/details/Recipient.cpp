#include "details/Recipient.h"

TfrmRecipient::TfrmRecipient(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecipient"));
    setWindowTitle(QStringLiteral("Реквизиты"));
}

TfrmRecipient::~TfrmRecipient() = default;
