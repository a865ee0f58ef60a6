// Feeds arbitrary text to the command-line step of start-up.
#include "platform/CommandLine.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const CommandLineDecision decision = decideCommandLine(text);
    // Every path is a piece of the text; nothing grows it.
    if (decision.recipientFile.size() > text.size() || decision.payerFile.size() > text.size()
        || decision.messages.size() > 3)
        __builtin_trap();
    return 0;
}
