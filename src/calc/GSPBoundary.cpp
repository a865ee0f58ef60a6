#include "calc/GSPBoundary.h"

#include <cstring>
#include <new>

namespace GSPBoundary {
namespace {

void freeText(TGSPString &text)
{
    GSPStringFree(&text);
}

// Like GSPStringArrayFree, but never walks further than a sane count.
void freeTexts(TGSPStringArray &array)
{
    if (array.Items != nullptr) {
        const int count = qBound(0, array.Count, MaxArrayCount);
        for (int i = 0; i < count; ++i)
            GSPStringFree(&array.Items[i]);
    }
    free(array.Items);
    array.Items = nullptr;
    array.Count = 0;
}

QString takeText(TGSPString &text)
{
    const QString copy = toQString(text);
    freeText(text);
    return copy;
}

QStringList takeTexts(TGSPStringArray &array)
{
    const QStringList copy = toStringList(array);
    freeTexts(array);
    return copy;
}

} // namespace

QString toQString(const TGSPString &text)
{
    if (text.Length <= 0 || text.Chars == nullptr)
        return {};
    const int length = qMin(text.Length, MaxTextLength);
    static_assert(sizeof(GSPChar) == sizeof(char16_t));
    QString copy(length, Qt::Uninitialized);
    std::memcpy(static_cast<void *>(copy.data()), text.Chars, static_cast<size_t>(length) * sizeof(GSPChar));
    return copy;
}

QStringList toStringList(const TGSPStringArray &array)
{
    QStringList list;
    if (array.Count <= 0 || array.Items == nullptr)
        return list;
    const int count = qMin(array.Count, MaxArrayCount);
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(toQString(array.Items[i]));
    return list;
}

GSPPlugInfo takePlugInfo(TGSPPlugInfo &record)
{
    GSPPlugInfo info;
    info.Ver = takeText(record.Ver);
    info.Date = record.Date;
    info.CountryInter = takeText(record.CountryInter);
    info.VersionInfo = takeText(record.VersionInfo);
    info.DateActBegin = record.DateActBegin;
    info.DateActEnd = record.DateActEnd;
    const char *code = record.CurrencyLetterCode;
    info.CurrencyLetterCode = QByteArray(code, static_cast<int>(qstrnlen(code, sizeof record.CurrencyLetterCode)));
    std::memset(&record, 0, sizeof record);
    return info;
}

GSPParamOption takeParamOption(TGSPParamOption &record)
{
    GSPParamOption options;
    options.SudEnable = record.SudEnable != 0;
    options.SudCaption = takeText(record.SudCaption);
    options.SudParams = takeTexts(record.SudParams);
    options.InstanceEnable = record.InstanceEnable != 0;
    options.InstanceCaption = takeText(record.InstanceCaption);
    options.InstanceParams = takeTexts(record.InstanceParams);
    options.FaceEnable = record.FaceEnable != 0;
    options.FaceCaption = takeText(record.FaceCaption);
    options.FaceParams = takeTexts(record.FaceParams);
    options.MROTEnable = record.MROTEnable != 0;
    options.MROTCaption = takeText(record.MROTCaption);
    options.MROTDefValue = record.MROTDefValue;
    options.OtherOptionsEnable = record.OtherOptionsEnable != 0;
    options.OtherOptionsCaption = takeText(record.OtherOptionsCaption);
    options.OtherOptionsParams = takeTexts(record.OtherOptionsParams);
    std::memset(&record, 0, sizeof record);
    return options;
}

GSPResult takeResult(TGSPResult &record)
{
    GSPResult result;
    result.Value = record.Value;
    result.StringValue = takeText(record.StringValue);
    std::memset(&record, 0, sizeof record);
    return result;
}

TGSPString makeString(const QString &text)
{
    if (text.isEmpty())
        return TGSPString{0, nullptr};
    const TGSPString made = GSPStringMake(reinterpret_cast<const GSPChar *>(text.utf16()),
                                          static_cast<GSPInteger>(qMin<qsizetype>(text.size(), MaxTextLength)));
    if (made.Chars == nullptr)
        throw std::bad_alloc();
    return made;
}

TGSCalculationData makeCalculationData(const GSPCalculationData &data)
{
    TGSCalculationData record;
    std::memset(&record, 0, sizeof record);
    record.Sud = data.Sud;
    record.Instance = data.Instance;
    record.Face = data.Face;
    if (!data.OtherOpt.isEmpty()) {
        record.OtherOpt = GSPBooleanArrayMake(static_cast<GSPInteger>(data.OtherOpt.size()));
        if (record.OtherOpt.Items == nullptr)
            throw std::bad_alloc();
        for (int i = 0; i < record.OtherOpt.Count; ++i)
            record.OtherOpt.Items[i] = data.OtherOpt.at(i) ? GSP_TRUE : GSP_FALSE;
    }
    record.Sum = data.Sum;
    record.Mrot = data.Mrot;
    record.CalcString = data.CalcString ? GSP_TRUE : GSP_FALSE;
    record.CalcValue = data.CalcValue ? GSP_TRUE : GSP_FALSE;
    return record;
}

} // namespace GSPBoundary
