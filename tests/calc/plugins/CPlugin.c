/* A calculator plug-in in plain C, to keep the SDK header usable from C. */
#include "GSPCalcSDK.h"

typedef struct {
    iGSPCalc_Plugin iface;
    uint32_t refs;
} CCalc;

static const GSPChar country[] = {'C', 'l', 'a', 'n', 'd', 0};
static const GSPChar version[] = {'C', ' ', 'v', 'e', 'r', 's', 'i', 'o', 'n', 0};

static int32_t GSP_CALL cQuery(iGSPCalc_Plugin *This, const TGSPGuid *riid, void **ppv)
{
    (void)This;
    (void)riid;
    if (ppv != NULL)
        *ppv = NULL;
    return GSP_E_NOINTERFACE;
}

static uint32_t GSP_CALL cAddRef(iGSPCalc_Plugin *This)
{
    return ++((CCalc *)This)->refs;
}

static uint32_t GSP_CALL cRelease(iGSPCalc_Plugin *This)
{
    CCalc *self = (CCalc *)This;
    uint32_t left = --self->refs;
    if (left == 0)
        free(self);
    return left;
}

static void GSP_CALL cSetTranslate(iGSPCalc_Plugin *This, const TGSPNotifyGetTranslate *Proc)
{
    (void)This;
    (void)Proc;
}

static void GSP_CALL cReserved(iGSPCalc_Plugin *This)
{
    (void)This;
}

static void GSP_CALL cInfo(iGSPCalc_Plugin *This, TGSPPlugInfo *Result)
{
    (void)This;
    Result->CountryInter = GSPStringFromUtf16(country);
    Result->VersionInfo = GSPStringFromUtf16(version);
    Result->DateActBegin = 1999;
    Result->DateActEnd = 2000;
}

static void GSP_CALL cOptions(iGSPCalc_Plugin *This, TGSPParamOption *Result)
{
    (void)This;
    Result->OtherOptionsEnable = GSP_TRUE;
    Result->OtherOptionsParams = GSPStringArrayMake(2);
    if (Result->OtherOptionsParams.Count == 2) {
        Result->OtherOptionsParams.Items[0] = GSPStringFromUtf16(country);
        Result->OtherOptionsParams.Items[1] = GSPStringFromUtf16(version);
    }
}

static void GSP_CALL cCalculate(iGSPCalc_Plugin *This, const TGSCalculationData *Data, TGSPResult *Result)
{
    (void)This;
    Result->Value = Data->Sum / 100 + Data->OtherOpt.Count;
}

static const iGSPCalc_PluginVtbl cTable = {cQuery, cAddRef, cRelease, cSetTranslate,
                                           cReserved, cInfo, cOptions, cCalculate};

GSP_EXPORT void GSP_CALL GSPQueryProc(iGSPCalc_Plugin **Intf)
{
    CCalc *self;
    if (Intf == NULL)
        return;
    self = (CCalc *)malloc(sizeof *self);
    *Intf = NULL;
    if (self == NULL)
        return;
    self->iface.lpVtbl = &cTable;
    self->refs = 1;
    *Intf = &self->iface;
}
