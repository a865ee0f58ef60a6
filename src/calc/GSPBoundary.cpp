#include "calc/GSPBoundary.h"

#include "platform/VeldoraError.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#if defined(__GLIBC__) || defined(_WIN32)
#include <malloc.h>
#endif

namespace GSPBoundary {
namespace {

// How many bytes the block at `pointer` really holds, where the C runtime can tell; the rules
// of the boundary put every text and array into a block of the shared malloc.
std::optional<size_t> blockSize(const void *pointer)
{
#if defined(__GLIBC__)
    return malloc_usable_size(const_cast<void *>(pointer));
#elif defined(_WIN32)
    return _msize(const_cast<void *>(pointer));
#else
    Q_UNUSED(pointer);
    return std::nullopt;
#endif
}

QString breachText(const QString &what)
{
    return QStringLiteral("модуль нарушил правила обмена: %1").arg(what);
}

// The first rule a text breaks, or an empty text. Never reads past the text's terminating 0
// nor past its block.
QString checkText(const TGSPString &text)
{
    if (text.Length == 0)
        return {};
    if (text.Length < 0)
        return breachText(QStringLiteral("отрицательная длина текста (%1)").arg(text.Length));
    if (text.Chars == nullptr)
        return breachText(QStringLiteral("текст длиной %1 без знаков").arg(text.Length));
    if (text.Length > MaxTextLength)
        return breachText(
            QStringLiteral("текст длиной %1 знаков, больше допустимых %2").arg(text.Length).arg(MaxTextLength));
    const size_t needed = (static_cast<size_t>(text.Length) + 1) * sizeof(GSPChar);
    if (const auto size = blockSize(text.Chars); size && *size < needed)
        return breachText(
            QStringLiteral("заявленная длина текста (%1) больше отведенной под него памяти").arg(text.Length));
    // The terminating 0 must stand right after the last counted code unit, and nowhere before.
    for (int i = 0; i <= text.Length; ++i) {
        if (text.Chars[i] == 0) {
            if (i == text.Length)
                return {};
            return breachText(
                QStringLiteral("заявленная длина текста (%1) не совпадает с его концом (%2)").arg(text.Length).arg(i));
        }
    }
    return breachText(QStringLiteral("текст длиной %1 не завершен нулем").arg(text.Length));
}

QString checkArray(GSPInteger count, const void *items, size_t itemSize)
{
    if (count == 0)
        return {};
    if (count < 0)
        return breachText(QStringLiteral("отрицательная длина списка (%1)").arg(count));
    if (items == nullptr)
        return breachText(QStringLiteral("список длиной %1 без элементов").arg(count));
    if (count > MaxArrayCount)
        return breachText(QStringLiteral("список длиной %1, больше допустимых %2").arg(count).arg(MaxArrayCount));
    if (const auto size = blockSize(items); size && *size < static_cast<size_t>(count) * itemSize)
        return breachText(QStringLiteral("заявленная длина списка (%1) больше отведенной под него памяти").arg(count));
    return {};
}

// Copies the texts and arrays of one record and releases them; remembers the first rule a
// part broke, so that all of the record is released before the answer is refused.
class Taker
{
public:
    QString text(TGSPString &value)
    {
        const QString problem = checkText(value);
        QString copy;
        if (problem.isEmpty())
            copy = value.Length > 0 ? copyText(value) : QString();
        else
            note(problem);
        // free() needs no length: a text with a wrong one is released all the same.
        GSPStringFree(&value);
        return copy;
    }

    QStringList texts(TGSPStringArray &array)
    {
        QStringList copy;
        const QString problem = checkArray(array.Count, array.Items, sizeof(TGSPString));
        if (!problem.isEmpty()) {
            // The items themselves cannot be trusted, so they are left alone (a leak, not a
            // crash); only the block of the array is released.
            note(problem);
        } else {
            copy.reserve(array.Count);
            for (int i = 0; i < array.Count; ++i)
                copy.append(text(array.Items[i]));
        }
        free(array.Items);
        array.Items = nullptr;
        array.Count = 0;
        return copy;
    }

    // Throws VeldoraError with the first breach, if any.
    void finish() const
    {
        if (!m_breach.isEmpty())
            throw VeldoraError(m_breach);
    }

private:
    void note(const QString &problem)
    {
        if (m_breach.isEmpty())
            m_breach = problem;
    }

    QString m_breach;
};

} // namespace

QString copyText(const TGSPString &text)
{
    static_assert(sizeof(GSPChar) == sizeof(char16_t));
    return QString(reinterpret_cast<const QChar *>(text.Chars), text.Length);
}

QString toQString(const TGSPString &text)
{
    const QString problem = checkText(text);
    if (!problem.isEmpty())
        throw VeldoraError(problem);
    return text.Length > 0 ? copyText(text) : QString();
}

QStringList toStringList(const TGSPStringArray &array)
{
    const QString problem = checkArray(array.Count, array.Items, sizeof(TGSPString));
    if (!problem.isEmpty())
        throw VeldoraError(problem);
    QStringList list;
    list.reserve(array.Count);
    for (int i = 0; i < array.Count; ++i)
        list.append(toQString(array.Items[i]));
    return list;
}

GSPPlugInfo takePlugInfo(TGSPPlugInfo &record)
{
    Taker take;
    GSPPlugInfo info;
    info.Ver = take.text(record.Ver);
    info.Date = record.Date;
    info.CountryInter = take.text(record.CountryInter);
    info.VersionInfo = take.text(record.VersionInfo);
    info.DateActBegin = record.DateActBegin;
    info.DateActEnd = record.DateActEnd;
    const char *code = record.CurrencyLetterCode;
    info.CurrencyLetterCode = QByteArray(code, static_cast<int>(qstrnlen(code, sizeof record.CurrencyLetterCode)));
    std::memset(&record, 0, sizeof record);
    take.finish();
    return info;
}

GSPParamOption takeParamOption(TGSPParamOption &record)
{
    Taker take;
    GSPParamOption options;
    options.SudEnable = record.SudEnable != 0;
    options.SudCaption = take.text(record.SudCaption);
    options.SudParams = take.texts(record.SudParams);
    options.InstanceEnable = record.InstanceEnable != 0;
    options.InstanceCaption = take.text(record.InstanceCaption);
    options.InstanceParams = take.texts(record.InstanceParams);
    options.FaceEnable = record.FaceEnable != 0;
    options.FaceCaption = take.text(record.FaceCaption);
    options.FaceParams = take.texts(record.FaceParams);
    options.MROTEnable = record.MROTEnable != 0;
    options.MROTCaption = take.text(record.MROTCaption);
    options.MROTDefValue = record.MROTDefValue;
    options.OtherOptionsEnable = record.OtherOptionsEnable != 0;
    options.OtherOptionsCaption = take.text(record.OtherOptionsCaption);
    options.OtherOptionsParams = take.texts(record.OtherOptionsParams);
    std::memset(&record, 0, sizeof record);
    take.finish();
    return options;
}

GSPResult takeResult(TGSPResult &record)
{
    Taker take;
    GSPResult result;
    result.Value = record.Value;
    result.StringValue = take.text(record.StringValue);
    std::memset(&record, 0, sizeof record);
    take.finish();
    return result;
}

QString missingFunction(const iGSPCalc_Plugin &object)
{
    const iGSPCalc_PluginVtbl *table = object.lpVtbl;
    const std::pair<bool, const char *> needed[] = {
        {table->Release != nullptr, "Release"},
        {table->SetTranslateProc != nullptr, "SetTranslateProc"},
        {table->GetPlugInfo != nullptr, "GetPlugInfo"},
        {table->GetParamOption != nullptr, "GetParamOption"},
        {table->CalculateGSP != nullptr, "CalculateGSP"},
    };
    for (const auto &[present, name] : needed) {
        if (!present)
            return breachText(QStringLiteral("в таблице функций модуля нет функции %1").arg(QLatin1String(name)));
    }
    return {};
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
