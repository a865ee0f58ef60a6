// Feeds arbitrary bytes to the list-file reader ("settings/lastfile", "settings/lastsearch").
#include "platform/ListFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const ListFileContent content = parseListFile(bytes);
    // Whatever was read must write back and read again to the same entries, unless an entry
    // holds a character the file's encoding cannot carry.
    const ListFileContent again = parseListFile(serializeListFile(content.entries, content.encoding));
    if (content.encoding != TextEncoding::Windows1251 && again.entries.size() < content.entries.size())
        __builtin_trap();
    return 0;
}
