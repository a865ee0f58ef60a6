#pragma once

#include "calc/GSPRecords.h"

#include "sdk/GSPCalcSDK.h"

// Crossing the plug-in boundary. The take... functions copy a record that a plug-in filled
// into the program's types and release the plug-in's allocations, leaving the record zero.
// They trust no count: a text is copied only when its terminating 0 stands right after its
// counted length, within a sane bound and within its memory block; an array only when its
// count is sane and fits its block. An answer that breaks these rules is released as far as
// that is safe and refused with VeldoraError saying what was wrong.
namespace GSPBoundary {

inline constexpr int MaxTextLength = 1 << 20;
inline constexpr int MaxArrayCount = 1 << 16;

// Throw VeldoraError for a text or array that breaks the rules.
QString toQString(const TGSPString &text);
QStringList toStringList(const TGSPStringArray &array);
// Copies a text already checked, without any check.
QString copyText(const TGSPString &text);

GSPPlugInfo takePlugInfo(TGSPPlugInfo &record);
GSPParamOption takeParamOption(TGSPParamOption &record);
GSPResult takeResult(TGSPResult &record);

// The first operation the program calls that the table of `object` leaves empty, as
// "в таблице функций модуля нет функции NAME"; empty when all are there. A plug-in whose table
// lacks one is refused, rather than listed with an empty country or left without answers.
QString missingFunction(const iGSPCalc_Plugin &object);

// A new text in the shared allocator (the empty text for an empty string).
TGSPString makeString(const QString &text);
// A request in the shared allocator; release it with GSPCalculationDataFree.
TGSCalculationData makeCalculationData(const GSPCalculationData &data);

} // namespace GSPBoundary
