// A library that is not a calculator plug-in: it lacks GSPQueryProc.
#include "GSPCalcSDK.h"

extern "C" GSP_EXPORT int GSPSomethingElse()
{
    return 42;
}
