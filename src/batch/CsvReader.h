#pragma once

#include "batch/SheetTable.h"

#include <QByteArray>
#include <QChar>
#include <QString>

// CSV as spreadsheet programs save it: UTF-8 with or without a byte order mark, or
// Windows-1251 (what Excel writes on a Russian system) when the bytes are no UTF-8; fields
// separated by ';', ',' or a tab, whichever the header line uses most outside quotes; a field
// in double quotes may hold separators, line breaks and doubled quotes. Blank lines are
// skipped. Throws VeldoraError when there is no header line or a quote is never closed.
namespace CsvReader {

QString decode(const QByteArray &bytes);
QChar detectSeparator(const QString &text);
SheetTable parse(const QByteArray &bytes);

// One field as this reader (and a spreadsheet program) reads it back: quoted when it holds
// the separator, a quote or a line break.
QString quoted(const QString &field, QChar separator);

} // namespace CsvReader
