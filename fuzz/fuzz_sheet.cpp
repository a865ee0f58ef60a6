// Feeds arbitrary bytes to the claims sheet readers: CSV, and the workbook reader (its ZIP
// container and XML parts), then maps whatever header came out.
#include "batch/ClaimMapping.h"
#include "batch/CsvReader.h"
#include "batch/XlsxFile.h"
#include "platform/VeldoraError.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (int reader = 0; reader < 2; ++reader) {
        try {
            const SheetTable table = reader == 0 ? CsvReader::parse(bytes) : XlsxFile::read(bytes);
            // A CSV's cells are pieces of its text: nothing grows it.
            if (reader == 0 && table.rows.size() > bytes.size())
                __builtin_trap();
            ClaimMapping::recognise(table.header);
        } catch (const VeldoraError &) {
        }
    }
    return 0;
}
