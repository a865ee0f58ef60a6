/*
 * GSPCalcSDK.h: the interface between Veldora and its calculator plug-ins.
 *
 * A calculator plug-in is a shared library in the folder "Plugins" beside the program, named
 * "*.dll" on every system. It exports one function, GSPQueryProc, with C linkage; that function
 * hands out a reference-counted calculator object, iGSPCalc_Plugin, whose operations return
 * the records declared below.
 *
 * This header is plain C (C99 or later) and may be used from C++ as well. Nothing but plain C
 * types crosses the boundary: no C++ exception, no C++ standard library type. Records are laid
 * out with the platform's natural C alignment, so plug-ins built with another compiler for the
 * same platform keep working. C++ authors will find a helper in GSPCalcPlugin.h that reduces a
 * plug-in to one short class.
 *
 * Memory. Texts (TGSPString) and arrays (TGSPStringArray, TGSPBooleanArray) own blocks
 * allocated with the C runtime's malloc and released with its free. The program and every
 * plug-in must share that allocator, so that either side may release what the other allocated.
 * On Windows that is the C runtime the program itself uses: the Windows build of Veldora is
 * made with MinGW-w64 and uses msvcrt.dll, so build plug-ins with MinGW-w64 for msvcrt.dll too
 * (its default; not a UCRT toolchain, not MSVC, whose runtimes keep heaps of their own). Never
 * link the C runtime statically; libstdc++ and libgcc may be (-static keeps msvcrt.dll
 * shared). Use the GSPString... / GSP...Free helpers below, which keep to that rule.
 *
 * Ownership.
 *  - A record that the plug-in fills through an out-parameter (GetPlugInfo, GetParamOption,
 *    CalculateGSP) arrives zero-filled; the plug-in puts newly allocated texts and arrays into
 *    it, and from then on they belong to the program, which releases them.
 *  - The calculation request passed to CalculateGSP stays the program's: the plug-in reads it
 *    during the call only and never releases or keeps any part of it.
 *  - The translation callback receives the plug-in's text (still the plug-in's) and stores a
 *    newly allocated translation in `trans`, which the plug-in then owns and releases. The
 *    plug-in passes `trans` empty (Length 0, Chars NULL).
 *
 * Money is Currency: a signed 64-bit count of ten-thousandths (amount x 10000). Dates are day
 * numbers counted from 30 December 1899 (OLE Automation dates). Booleans are one byte, 0 false
 * and 1 true.
 */
#ifndef GSPCALCSDK_H
#define GSPCALCSDK_H

#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Calling convention of every function that crosses the boundary. */
#if defined(_WIN32) && !defined(_WIN64)
#define GSP_CALL __stdcall
#else
#define GSP_CALL
#endif

/* Marks GSPQueryProc as exported from the plug-in library. */
#if defined(_WIN32) || defined(__CYGWIN__)
#define GSP_EXPORT __declspec(dllexport)
#else
#define GSP_EXPORT __attribute__((visibility("default")))
#endif

#define GSP_SDK_VERSION 1

/* A cast that C++ compilers with strict warnings accept as well. */
#ifdef __cplusplus
#define GSP_CAST(T, e) static_cast<T>(e)
#else
#define GSP_CAST(T, e) ((T)(e))
#endif

typedef int64_t GSPCurrency; /* amount x 10000 */
typedef uint8_t GSPBoolean;  /* 0 false, 1 true */
typedef int32_t GSPInteger;
typedef double GSPDate;   /* days since 30 December 1899 */
typedef uint16_t GSPChar; /* one UTF-16 code unit */

#define GSP_FALSE GSP_CAST(GSPBoolean, 0)
#define GSP_TRUE GSP_CAST(GSPBoolean, 1)

/* A counted UTF-16 text. Chars holds Length code units followed by a terminating 0 (the
 * terminator is a convenience and not counted); the empty text is Length 0 with Chars NULL. */
typedef struct TGSPString {
    GSPInteger Length;
    GSPChar *Chars;
} TGSPString;

/* A counted array of texts; the empty array is Count 0 with Items NULL. */
typedef struct TGSPStringArray {
    GSPInteger Count;
    TGSPString *Items;
} TGSPStringArray;

/* A counted array of Booleans; the empty array is Count 0 with Items NULL. */
typedef struct TGSPBooleanArray {
    GSPInteger Count;
    GSPBoolean *Items;
} TGSPBooleanArray;

/* What a plug-in says about itself. */
typedef struct TGSPPlugInfo {
    TGSPString Ver;             /* version text of the plug-in */
    GSPDate Date;               /* date of the plug-in */
    TGSPString CountryInter;    /* country whose rules it computes */
    TGSPString VersionInfo;     /* name of the rules version */
    GSPInteger DateActBegin;    /* start of validity, e.g. a year */
    GSPInteger DateActEnd;      /* end of validity; 9999: no end */
    char CurrencyLetterCode[8]; /* currency letter code, 0-padded; not read by the program */
} TGSPPlugInfo;

#define GSP_DATE_ACT_UNLIMITED 9999

/* The inputs a plug-in asks for: three choice groups, one amount and a set of tick boxes. */
typedef struct TGSPParamOption {
    GSPBoolean SudEnable; /* show the court choice */
    TGSPString SudCaption;
    TGSPStringArray SudParams; /* its entries, in display order */
    GSPBoolean InstanceEnable; /* show the court instance choice */
    TGSPString InstanceCaption;
    TGSPStringArray InstanceParams;
    GSPBoolean FaceEnable; /* show the kind of payer choice */
    TGSPString FaceCaption;
    TGSPStringArray FaceParams;
    GSPBoolean MROTEnable;         /* show the amount field "МРОТ" */
    TGSPString MROTCaption;        /* its caption */
    GSPCurrency MROTDefValue;      /* the value put into it */
    GSPBoolean OtherOptionsEnable; /* show the tick boxes */
    TGSPString OtherOptionsCaption;
    TGSPStringArray OtherOptionsParams; /* one tick box per entry, in order */
} TGSPParamOption;

/* One calculation request. Positions are 0-based; those of a group the plug-in did not enable
 * carry no meaning. Mrot holds MROTDefValue when the field is hidden. */
typedef struct TGSCalculationData {
    GSPInteger Sud;
    GSPInteger Instance;
    GSPInteger Face;
    TGSPBooleanArray OtherOpt; /* one element per tick box, in order */
    GSPCurrency Sum;           /* the claim price */
    GSPCurrency Mrot;          /* the amount of the "МРОТ" field */
    GSPBoolean CalcString;     /* the caller wants StringValue */
    GSPBoolean CalcValue;      /* the caller wants Value */
} TGSCalculationData;

/* The answer to one request. */
typedef struct TGSPResult {
    GSPCurrency Value;      /* the duty */
    TGSPString StringValue; /* how it was computed; may hold several lines */
} TGSPResult;

/* The program's translation callback: a function bound to a context (a method bound to an
 * object). The plug-in calls Code(Data, &trans, &Value, inUpCase) when Code is not NULL. */
typedef void(GSP_CALL *TGSPNotifyGetTranslateProc)(
    void *Data, TGSPString *trans, const TGSPString *Value, GSPBoolean inUpCase);
typedef struct TGSPNotifyGetTranslate {
    TGSPNotifyGetTranslateProc Code; /* NULL: no callback */
    void *Data;
} TGSPNotifyGetTranslate;

/* The binary layout of a COM GUID, for QueryInterface. */
typedef struct TGSPGuid {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} TGSPGuid;

#define GSP_S_OK GSP_CAST(int32_t, 0)
#define GSP_E_NOINTERFACE GSP_CAST(int32_t, 0x80004002u)
#define GSP_E_POINTER GSP_CAST(int32_t, 0x80004003u)

typedef struct iGSPCalc_Plugin iGSPCalc_Plugin;

/* The calculator's operations, in this order of slots. The first three are those of the COM
 * base interface IUnknown; the interface has no identifier of its own, so QueryInterface
 * answers the IUnknown identifier {00000000-0000-0000-C000-000000000046} only. */
typedef struct iGSPCalc_PluginVtbl {
    int32_t(GSP_CALL *QueryInterface)(iGSPCalc_Plugin *This, const TGSPGuid *riid, void **ppvObject);
    uint32_t(GSP_CALL *AddRef)(iGSPCalc_Plugin *This);
    uint32_t(GSP_CALL *Release)(iGSPCalc_Plugin *This);
    /* Called first at every activation. Proc may be NULL or have a NULL Code: no callback.
     * The plug-in copies *Proc; a plug-in must work without a callback. */
    void(GSP_CALL *SetTranslateProc)(iGSPCalc_Plugin *This, const TGSPNotifyGetTranslate *Proc);
    /* Never called by the program; keeps the places of the slots after it. */
    void(GSP_CALL *ReservedProc)(iGSPCalc_Plugin *This);
    /* Fills *Result (zero-filled on entry). Called once per library during the scan. */
    void(GSP_CALL *GetPlugInfo)(iGSPCalc_Plugin *This, TGSPPlugInfo *Result);
    /* Fills *Result (zero-filled on entry). Called at every activation. */
    void(GSP_CALL *GetParamOption)(iGSPCalc_Plugin *This, TGSPParamOption *Result);
    /* Fills *Result (zero-filled on entry) for the request *Data. */
    void(GSP_CALL *CalculateGSP)(iGSPCalc_Plugin *This, const TGSCalculationData *Data, TGSPResult *Result);
} iGSPCalc_PluginVtbl;

struct iGSPCalc_Plugin {
    const iGSPCalc_PluginVtbl *lpVtbl;
};

/* The one export of a plug-in library, under exactly the name "GSPQueryProc". It stores a new
 * reference to a calculator object in *Intf (NULL when it has none); the caller owns that
 * reference and releases it. Declare it in a plug-in as
 *     GSP_EXPORT void GSP_CALL GSPQueryProc(iGSPCalc_Plugin **Intf) { ... }
 * On 32-bit Windows, where GSP_CALL is __stdcall, export it undecorated (a .def file with
 * "EXPORTS GSPQueryProc"), since the program looks it up by exactly that name. */
typedef void(GSP_CALL *TGSPQueryProc)(iGSPCalc_Plugin **Intf);

/* ---- Helpers for texts and arrays in the shared allocator ----------------------------- */

/* A new text holding `length` code units copied from `chars`. On allocation failure (or a
 * negative length) the result is the empty text. */
static inline TGSPString GSPStringMake(const GSPChar *chars, GSPInteger length)
{
    TGSPString s;
    s.Length = 0;
    s.Chars = NULL;
    if (length <= 0 || chars == NULL)
        return s;
    s.Chars = GSP_CAST(GSPChar *, malloc((GSP_CAST(size_t, length) + 1) * sizeof(GSPChar)));
    if (s.Chars == NULL)
        return s;
    memcpy(s.Chars, chars, GSP_CAST(size_t, length) * sizeof(GSPChar));
    s.Chars[length] = 0;
    s.Length = length;
    return s;
}

/* A new text from 0-terminated UTF-16. */
static inline TGSPString GSPStringFromUtf16(const GSPChar *chars)
{
    GSPInteger length = 0;
    if (chars != NULL)
        while (chars[length] != 0 && length < INT32_MAX - 1)
            ++length;
    return GSPStringMake(chars, length);
}

/* Releases a text and leaves it empty. */
static inline void GSPStringFree(TGSPString *s)
{
    if (s == NULL)
        return;
    free(s->Chars);
    s->Chars = NULL;
    s->Length = 0;
}

/* A new array of `count` empty texts; the empty array on failure. */
static inline TGSPStringArray GSPStringArrayMake(GSPInteger count)
{
    TGSPStringArray a;
    a.Count = 0;
    a.Items = NULL;
    if (count <= 0)
        return a;
    a.Items = GSP_CAST(TGSPString *, calloc(GSP_CAST(size_t, count), sizeof(TGSPString)));
    if (a.Items != NULL)
        a.Count = count;
    return a;
}

/* Releases an array with its texts and leaves it empty. */
static inline void GSPStringArrayFree(TGSPStringArray *a)
{
    GSPInteger i;
    if (a == NULL)
        return;
    if (a->Items != NULL)
        for (i = 0; i < a->Count; ++i)
            GSPStringFree(&a->Items[i]);
    free(a->Items);
    a->Items = NULL;
    a->Count = 0;
}

/* A new array of `count` false values; the empty array on failure. */
static inline TGSPBooleanArray GSPBooleanArrayMake(GSPInteger count)
{
    TGSPBooleanArray a;
    a.Count = 0;
    a.Items = NULL;
    if (count <= 0)
        return a;
    a.Items = GSP_CAST(GSPBoolean *, calloc(GSP_CAST(size_t, count), sizeof(GSPBoolean)));
    if (a.Items != NULL)
        a.Count = count;
    return a;
}

static inline void GSPBooleanArrayFree(TGSPBooleanArray *a)
{
    if (a == NULL)
        return;
    free(a->Items);
    a->Items = NULL;
    a->Count = 0;
}

/* Release what a record owns and leave it zero-filled. */
static inline void GSPPlugInfoFree(TGSPPlugInfo *r)
{
    if (r == NULL)
        return;
    GSPStringFree(&r->Ver);
    GSPStringFree(&r->CountryInter);
    GSPStringFree(&r->VersionInfo);
    memset(r, 0, sizeof *r);
}

static inline void GSPParamOptionFree(TGSPParamOption *r)
{
    if (r == NULL)
        return;
    GSPStringFree(&r->SudCaption);
    GSPStringArrayFree(&r->SudParams);
    GSPStringFree(&r->InstanceCaption);
    GSPStringArrayFree(&r->InstanceParams);
    GSPStringFree(&r->FaceCaption);
    GSPStringArrayFree(&r->FaceParams);
    GSPStringFree(&r->MROTCaption);
    GSPStringFree(&r->OtherOptionsCaption);
    GSPStringArrayFree(&r->OtherOptionsParams);
    memset(r, 0, sizeof *r);
}

static inline void GSPCalculationDataFree(TGSCalculationData *r)
{
    if (r == NULL)
        return;
    GSPBooleanArrayFree(&r->OtherOpt);
    memset(r, 0, sizeof *r);
}

static inline void GSPResultFree(TGSPResult *r)
{
    if (r == NULL)
        return;
    GSPStringFree(&r->StringValue);
    memset(r, 0, sizeof *r);
}

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* GSPCALCSDK_H */
