#pragma once

#include "journal/JournalEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The journal as a table for a spreadsheet: a line per entry, newest first as listed.
namespace JournalExport {

QStringList header();
QStringList cells(const JournalEntry &entry);
// A workbook when `path` ends in ".xlsx" (any letter case), else CSV (UTF-8 with a byte order
// mark and ';', which Excel opens as it is); written through a temporary name. Throws
// VeldoraError when the file cannot be written.
void write(const QList<JournalEntry> &entries, const QString &path);

} // namespace JournalExport
