// A library whose GSPQueryProc yields no calculator object.
#include "GSPCalcSDK.h"

extern "C" GSP_EXPORT void GSP_CALL GSPQueryProc(iGSPCalc_Plugin **Intf)
{
    if (Intf != nullptr)
        *Intf = nullptr;
}
