#pragma once

#include <QString>

class StoreConnection;

// Copies every table of one store into another, for an office that moves from a seat's file
// to a server (or back): the rows in their order, values exact, whatever the two engines.
namespace StoreCopy {

struct Result {
    int rows = 0;
};

// Copies into `to`, which is created when it is a file that does not exist or a server
// database without the store's tables. A target that holds any row is refused unless
// `replace`, which then drops its rows first. One transaction on the target: after a
// failure it is as it was. Returns how many rows were copied.
Result copy(const QString &from, const QString &to, bool replace);

// The rows of every table of `from` appended to `to`, inside whatever transaction the
// caller holds on `to`; the reference tables (the courts) replace the target's. Throws
// VeldoraError naming the table on failure.
int copyRows(StoreConnection &from, StoreConnection &to);

} // namespace StoreCopy
