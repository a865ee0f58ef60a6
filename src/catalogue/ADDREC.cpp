#include "catalogue/ADDREC.h"

TfrmADDrec::TfrmADDrec(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmADDrec"));
    setWindowTitle(QStringLiteral("Тип госпошлины"));
}

TfrmADDrec::~TfrmADDrec() = default;
