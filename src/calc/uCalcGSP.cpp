#include "calc/uCalcGSP.h"

TCalcGSPfrm::TCalcGSPfrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalcGSPfrm"));
    setWindowTitle(QStringLiteral("Расчет госпошлины"));
}

TCalcGSPfrm::~TCalcGSPfrm() = default;
