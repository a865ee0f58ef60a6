#include "catalogue/ADDRECGSP.h"

TfrmADDRECGSP::TfrmADDRECGSP(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmADDRECGSP"));
    setWindowTitle(QStringLiteral("Запись о госпошлине"));
}

TfrmADDRECGSP::~TfrmADDRECGSP() = default;
