#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A table of texts under a header written for a spreadsheet program, as the register of a
// batch and the journal's export give it.
namespace TableFile {

// CSV that Excel opens as it is: UTF-8 with a byte order mark, ';' between the fields,
// "\r\n" after each line, a field quoted where it must be.
QByteArray csv(const QStringList &header, const QList<QStringList> &rows);

// A one-sheet workbook of the same table; the cells of `numberColumns` are written as numbers.
QByteArray workbook(
    const QString &sheetName, const QStringList &header, const QList<QStringList> &rows, const QList<int> &numberColumns);

} // namespace TableFile
