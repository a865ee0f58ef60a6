#include "catalogue/EdType.h"

TfrmEdType::TfrmEdType(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEdType"));
    setWindowTitle(QStringLiteral("Типы и подтипы госпошлины"));
}

TfrmEdType::~TfrmEdType() = default;
