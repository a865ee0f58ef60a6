#pragma once

#include "batch/BatchEngine.h"

#include <QList>
#include <QString>
#include <QStringList>

// The register of a batch: a line per row with its duty, the rules version and the
// plug-in's explanation, the document's file, the payment code's payload and the problems of
// its details, or why no document was made. Written as CSV (UTF-8 with a byte order mark and
// ';', which Excel opens as it is) and as a workbook.
namespace BatchRegister {

QStringList header();
QStringList cells(const BatchRowResult &row);
// Writes both files, each through a temporary name. Throws VeldoraError when one cannot be
// written.
void write(const QList<BatchRowResult> &rows, const QString &csvPath, const QString &xlsxPath);

} // namespace BatchRegister
