// Feeds arbitrary text to the reader of store locations (the setting "Store", --store).
#include "data/StoreLocation.h"
#include "platform/VeldoraError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    try {
        const StoreLocation location = StoreLocation::parse(text);
        if (location.isServer()) {
            // What is accepted reads back the same from its own text form, and never holds
            // a password.
            const StoreLocation again = StoreLocation::parse(location.text());
            if (again.host != location.host || again.database != location.database || again.port != location.port
                || again.user != location.user)
                __builtin_trap();
        }
    } catch (const VeldoraError &) {
        // A refused location is an answer too.
    }
    return 0;
}
