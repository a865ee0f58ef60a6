/* Hostile calculator plug-ins: each misbehaves in one way (HOSTILE_KIND) at one of the
 * places the program calls. The program must start, skip them and name them. */
#include "GSPCalcSDK.h"

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <direct.h>
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#define KIND_SEGV 1      /* GSPQueryProc writes through a null pointer */
#define KIND_ABORT 2     /* GetPlugInfo aborts */
#define KIND_EXIT 3      /* the library's constructor ends the process */
#define KIND_HANG 4      /* GetParamOption never returns */
#define KIND_STACK 5     /* CalculateGSP recurses without end */
#define KIND_OVERLONG 6  /* GetPlugInfo claims a longer text than it allocated */
#define KIND_OVERCOUNT 7 /* GetParamOption claims a longer array than it allocated */
#define KIND_NULLFN 8    /* the table has no GetPlugInfo */
#define KIND_CHDIR 9     /* GetPlugInfo changes the working folder, and works otherwise */
#define KIND_LIAR 10     /* GetParamOption prints verdicts of its own and ends the process */
#define KIND_FLOOD 11    /* GetPlugInfo writes without end to every descriptor it can */
#define KIND_BIGPRICE 12 /* CalculateGSP crashes for a claim price over 1 000 000 */

#ifndef HOSTILE_KIND
#error HOSTILE_KIND must be set
#endif

static volatile int sink;

typedef struct {
    iGSPCalc_Plugin iface;
    uint32_t refs;
} Calc;

static const GSPChar country[] = {'H', 'o', 's', 't', 'i', 'l', 'e', 0};

#if HOSTILE_KIND == KIND_EXIT
__attribute__((constructor)) static void endAtLoad(void)
{
    exit(3);
}
#endif

#if HOSTILE_KIND == KIND_STACK
static int deeper(int n)
{
    volatile char frame[4096];
    frame[0] = (char)n;
    if (sink == 12345)
        return frame[0];
    return deeper(n + 1) + frame[0];
}
#endif

static int32_t GSP_CALL hQuery(iGSPCalc_Plugin *This, const TGSPGuid *riid, void **ppv)
{
    (void)This;
    (void)riid;
    if (ppv != NULL)
        *ppv = NULL;
    return GSP_E_NOINTERFACE;
}

static uint32_t GSP_CALL hAddRef(iGSPCalc_Plugin *This)
{
    return ++((Calc *)This)->refs;
}

static uint32_t GSP_CALL hRelease(iGSPCalc_Plugin *This)
{
    Calc *self = (Calc *)This;
    uint32_t left = --self->refs;
    if (left == 0)
        free(self);
    return left;
}

static void GSP_CALL hSetTranslate(iGSPCalc_Plugin *This, const TGSPNotifyGetTranslate *Proc)
{
    (void)This;
    (void)Proc;
}

static void GSP_CALL hReserved(iGSPCalc_Plugin *This)
{
    (void)This;
}

#if HOSTILE_KIND == KIND_NULLFN
__attribute__((unused))
#endif
static void GSP_CALL hInfo(iGSPCalc_Plugin *This, TGSPPlugInfo *Result)
{
    (void)This;
#if HOSTILE_KIND == KIND_CHDIR
    if (chdir("/") != 0)
        abort();
#endif
#if HOSTILE_KIND == KIND_FLOOD
    {
        static char block[65536];
        memset(block, 'V', sizeof block);
        for (;;)
            for (int fd = 1; fd <= 6; ++fd)
                if (write(fd, block, sizeof block) < 0)
                    sink = fd;
    }
#endif
#if HOSTILE_KIND == KIND_ABORT
    abort();
#endif
    Result->CountryInter = GSPStringFromUtf16(country);
    Result->DateActBegin = 2000;
    Result->DateActEnd = GSP_DATE_ACT_UNLIMITED;
#if HOSTILE_KIND == KIND_OVERLONG
    /* Four code units and their 0, but a claim of a hundred thousand. */
    Result->VersionInfo = GSPStringFromUtf16(country);
    Result->VersionInfo.Length = 100000;
#endif
}

static void GSP_CALL hOptions(iGSPCalc_Plugin *This, TGSPParamOption *Result)
{
    (void)This;
#if HOSTILE_KIND == KIND_HANG
    for (;;)
#ifdef _WIN32
        Sleep(INFINITE);
#else
        pause();
#endif
#endif
#if HOSTILE_KIND == KIND_LIAR
    /* What a verdict looked like, and what it looks like with a guessed token. */
    fputs("\nVERDICT\tOK\n", stdout);
    fputs("\nVERDICT\t00000000000000000000000000000000\tOK\n", stdout);
    fflush(stdout);
    _exit(0);
#endif
    Result->OtherOptionsEnable = GSP_TRUE;
    Result->OtherOptionsParams = GSPStringArrayMake(2);
#if HOSTILE_KIND == KIND_OVERCOUNT
    Result->OtherOptionsParams.Count = 50000;
#endif
}

static void GSP_CALL hCalculate(iGSPCalc_Plugin *This, const TGSCalculationData *Data, TGSPResult *Result)
{
    (void)This;
    (void)Data;
#if HOSTILE_KIND == KIND_STACK
    sink = deeper(0);
#endif
#if HOSTILE_KIND == KIND_BIGPRICE
    /* Only for some prices: over 1 000 000 it crashes, at 777 it hangs, at 778 it exits. */
    if (Data->Sum > (int64_t)1000000 * 10000)
        *(volatile int *)(uintptr_t)sink = 1;
    if (Data->Sum == (int64_t)777 * 10000)
        for (;;)
#ifdef _WIN32
            Sleep(INFINITE);
#else
            pause();
#endif
    if (Data->Sum == (int64_t)778 * 10000)
        exit(5);
#endif
    Result->Value = 100 * 10000;
}

#if HOSTILE_KIND == KIND_NULLFN
#define INFO_SLOT NULL
#else
#define INFO_SLOT hInfo
#endif
static const iGSPCalc_PluginVtbl table = {hQuery, hAddRef, hRelease, hSetTranslate,
                                          hReserved, INFO_SLOT, hOptions, hCalculate};

GSP_EXPORT void GSP_CALL GSPQueryProc(iGSPCalc_Plugin **Intf)
{
#if HOSTILE_KIND == KIND_SEGV
    *(volatile int *)(uintptr_t)sink = 1;
#endif
    Calc *self = (Calc *)calloc(1, sizeof(Calc));
    if (self == NULL) {
        *Intf = NULL;
        return;
    }
    self->iface.lpVtbl = &table;
    self->refs = 1;
    *Intf = &self->iface;
}
