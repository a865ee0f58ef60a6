#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A sheet as the batch reads it: the header row and the rows under it, every cell as text.
// Rows are as long as the header or shorter; a missing cell reads as empty.
struct SheetTable {
    QStringList header;
    QList<QStringList> rows;
    // The line (CSV) or row number (XLSX) each row began on in its file, 1-based, for messages.
    QList<int> sourceLines;

    QString cell(qsizetype row, qsizetype column) const
    {
        const QStringList &cells = rows.at(row);
        return column >= 0 && column < cells.size() ? cells.at(column) : QString();
    }
};

// Reads a claims spreadsheet: .xlsx (by its ZIP signature, whatever the name says) or CSV.
// Throws VeldoraError with a message for the user when the file cannot be read, is neither,
// or holds no header row.
SheetTable readSheetFile(const QString &path);
