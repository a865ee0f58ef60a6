#pragma once

#include "calc/GSPRecords.h"

#include "sdk/GSPCalcSDK.h"

// Crossing the plug-in boundary. The take... functions copy a record that a plug-in filled
// into the program's types and release the plug-in's allocations, leaving the record zero;
// they trust no count: negative counts read as empty and absurd ones are cut.
namespace GSPBoundary {

inline constexpr int MaxTextLength = 1 << 20;
inline constexpr int MaxArrayCount = 1 << 16;

QString toQString(const TGSPString &text);
QStringList toStringList(const TGSPStringArray &array);

GSPPlugInfo takePlugInfo(TGSPPlugInfo &record);
GSPParamOption takeParamOption(TGSPParamOption &record);
GSPResult takeResult(TGSPResult &record);

// A new text in the shared allocator (the empty text for an empty string).
TGSPString makeString(const QString &text);
// A request in the shared allocator; release it with GSPCalculationDataFree.
TGSCalculationData makeCalculationData(const GSPCalculationData &data);

} // namespace GSPBoundary
