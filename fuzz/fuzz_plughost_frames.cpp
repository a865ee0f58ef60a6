// What a plug-in host says back to the program, as a hostile plug-in that found the host's
// channel might write it: frames of any length and kind, payloads that are no record or a
// record cut short. Splitting and reading them must neither crash nor allocate beyond the
// frame limit; what is no record of ours is refused.
#include "calc/PluginHostProtocol.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace PluginHostProtocol;
    QByteArray buffer(reinterpret_cast<const char *>(data), qsizetype(size));
    Kind kind;
    QByteArray payload;
    bool broken = false;
    int frames = 0;
    while (takeFrame(buffer, &kind, &payload, &broken)) {
        if (payload.size() >= qsizetype(MaxFrame))
            __builtin_trap();
        ++frames;
        GSPPlugInfo info;
        GSPParamOption options;
        GSPCalculationData request;
        GSPResult result;
        QString text;
        bool flag = false;
        // A record that reads writes again (what it says is the boundary's to judge).
        if (unpack(payload, &info))
            (void)pack(info);
        if (unpack(payload, &options))
            (void)pack(options);
        if (unpack(payload, &result))
            (void)pack(result);
        (void)unpack(payload, &request);
        (void)unpack(payload, &text);
        (void)unpack(payload, &text, &flag);
        (void)unpack(payload, &flag);
    }
    // Every frame takes at least its length and its kind.
    if (qsizetype(frames) * 5 > qsizetype(size))
        __builtin_trap();
    return 0;
}
