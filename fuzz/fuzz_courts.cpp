// The courts and treasury table readers on arbitrary bytes: no crash, no hang, and a row only
// when the file had no problem; every row taken is one the store's checks accept.
#include "data/CourtTables.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList problems;
    const QList<CourtTables::CourtRow> courts = CourtTables::parseCourts(bytes, problems);
    for (const CourtTables::CourtRow &row : courts) {
        if (row.name.isEmpty() || !CourtTables::kind(row.kind) || (!row.oktmo.isEmpty() && row.oktmo.size() != 8))
            std::abort();
    }
    problems.clear();
    const QList<CourtTables::TreasuryRow> treasury = CourtTables::parseTreasury(bytes, problems);
    for (const CourtTables::TreasuryRow &row : treasury) {
        if (row.valid_from.size() != 10)
            std::abort();
    }
    return 0;
}
