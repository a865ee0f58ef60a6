// The records a calculator plug-in hands back, as a careless or hostile plug-in might fill
// them: negative or absurd counts, counts without storage, storage without counts, counts
// longer than their storage, texts that are no valid UTF-16 or hold a 0. Taking them over
// must neither crash nor leak nor free twice; a record that breaks the rules is refused.
#include "calc/GSPBoundary.h"
#include "platform/VeldoraError.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

struct Bytes {
    const uint8_t *data;
    size_t size;

    uint8_t byte()
    {
        if (size == 0)
            return 0;
        --size;
        return *data++;
    }
    int32_t count()
    {
        switch (byte() % 4) {
        case 0:
            return byte() % 8; // a few, with storage
        case 1:
            return -static_cast<int32_t>(byte()); // negative
        case 2:
            return 0;
        default:
            return INT32_MAX - byte(); // absurd, no storage given
        }
    }
};

TGSPString text(Bytes &in)
{
    TGSPString s{0, nullptr};
    const int32_t length = in.count();
    if (length > 0 && length < 8) {
        s.Chars = static_cast<GSPChar *>(malloc((static_cast<size_t>(length) + 1) * sizeof(GSPChar)));
        for (int32_t i = 0; i < length; ++i)
            s.Chars[i] = static_cast<GSPChar>(in.byte() << 8 | in.byte());
        s.Chars[length] = 0;
        // Now and then a claim longer than the storage, which must be refused, not read.
        s.Length = (in.byte() & 7) == 0 ? length + 1 + in.byte() : length;
    } else {
        // A positive count over storage too short for it is beyond help (it would be read
        // beyond its end); any count with no storage, and a count of 0 or less with storage,
        // are the cases worth checking.
        if (in.byte() & 1)
            s.Chars = static_cast<GSPChar *>(calloc(1, sizeof(GSPChar)));
        s.Length = s.Chars != nullptr && length > 0 ? 0 : length;
    }
    return s;
}

TGSPStringArray texts(Bytes &in)
{
    TGSPStringArray a{0, nullptr};
    const int32_t count = in.count();
    if (count > 0 && count < 8) {
        a.Items = static_cast<TGSPString *>(calloc(static_cast<size_t>(count), sizeof(TGSPString)));
        for (int32_t i = 0; i < count; ++i)
            a.Items[i] = text(in);
        a.Count = count;
        // A claim longer than the storage leaves the items alone (they leak): only with
        // empty items, so that the fuzzer's leak check keeps its meaning.
        bool empty = true;
        for (int32_t i = 0; i < count; ++i)
            empty = empty && a.Items[i].Chars == nullptr;
        if (empty && (in.byte() & 7) == 0)
            a.Count = count + 1 + in.byte();
    } else {
        if (in.byte() & 1)
            a.Items = static_cast<TGSPString *>(calloc(1, sizeof(TGSPString)));
        a.Count = a.Items != nullptr && count > 0 ? 0 : count;
    }
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Bytes in{data, size};

    TGSPPlugInfo info;
    std::memset(&info, 0, sizeof info);
    info.Ver = text(in);
    info.CountryInter = text(in);
    info.VersionInfo = text(in);
    info.DateActBegin = in.count();
    info.DateActEnd = in.count();
    for (char &c : info.CurrencyLetterCode)
        c = static_cast<char>(in.byte());
    try {
        GSPBoundary::takePlugInfo(info);
    } catch (const VeldoraError &) {
    }

    TGSPParamOption options;
    std::memset(&options, 0, sizeof options);
    options.SudEnable = in.byte();
    options.SudCaption = text(in);
    options.SudParams = texts(in);
    options.InstanceCaption = text(in);
    options.InstanceParams = texts(in);
    options.FaceCaption = text(in);
    options.FaceParams = texts(in);
    options.MROTCaption = text(in);
    options.OtherOptionsCaption = text(in);
    options.OtherOptionsParams = texts(in);
    try {
        GSPBoundary::takeParamOption(options);
    } catch (const VeldoraError &) {
    }

    TGSPResult result;
    std::memset(&result, 0, sizeof result);
    result.StringValue = text(in);
    try {
        GSPBoundary::takeResult(result);
    } catch (const VeldoraError &) {
    }
    return 0;
}
