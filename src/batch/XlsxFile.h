#pragma once

#include "batch/SheetTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Workbooks of Office Open XML (.xlsx). The ZIP container is libzip's; the XML parts are read
// with QXmlStreamReader and written with QXmlStreamWriter.
namespace XlsxFile {

// The first sheet of a workbook: shared strings, inline strings, numbers (as their text in
// the file, "1234.5"), booleans ("1"/"0") and the cached values of formulas. Empty rows are
// skipped; the first row that is not empty is the header. Throws VeldoraError when the
// bytes are no workbook or a part is damaged or larger than a sheet of claims can be.
SheetTable read(const QByteArray &bytes);

// A cell to write: text, or a number written as its text ("1234.50") so that no digit is
// lost on the way.
struct Cell {
    QString text;
    bool number = false;
};
inline Cell numberCell(const QString &text)
{
    return {text, true};
}

// A one-sheet workbook: a header row in bold and the rows under it.
QByteArray write(const QString &sheetName, const QStringList &header, const QList<QList<Cell>> &rows);

// "A" -> 0, "Z" -> 25, "AA" -> 26; -1 for no column letters.
int columnIndex(QStringView cellReference);

} // namespace XlsxFile
