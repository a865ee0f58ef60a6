#pragma once

#include "platform/TextEncoding.h"

#include <QStringList>

// A list file of the data folder ("settings/lastfile", "settings/lastsearch"): plain text,
// one entry a line. Reading splits at CR LF, CR or LF; every line, an empty one included, is
// an entry, and a break at the very end closes the last entry without adding an empty one.
// Writing ends every line with CR LF and keeps the encoding the list was read with.
struct ListFileContent {
    QStringList entries;
    TextEncoding encoding = TextEncoding::Windows1251;
};

// A list of paths or search texts; anything larger is not one of ours.
inline constexpr qint64 MaxListFileSize = 4 * 1024 * 1024;

// Pure: the entries held in `bytes`.
ListFileContent parseListFile(const QByteArray &bytes);
QByteArray serializeListFile(const QStringList &entries, TextEncoding encoding);

// Throws VeldoraError naming the file and the reason when it cannot be read: missing, a
// dangling link, a folder, a device or FIFO, larger than MaxListFileSize, unreadable.
ListFileContent readListFile(const QString &path);
// Writes through a temporary file; on failure throws VeldoraError naming the file and leaves
// the old file as it was.
void writeListFile(const QString &path, const QStringList &entries, TextEncoding encoding);
