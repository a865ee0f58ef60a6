#pragma once

#include <QString>
#include <QStringList>

// Fills `List` with the entries of `Folder` that match the wildcard `Mask` (letter case
// ignored), folders and hidden entries included, subfolders not searched. Unless
// `WithExtension`, each name is cut at its last dot; with `WithFolder` the folder (ending in a
// separator) is put before it. The entries come in name order with letter case ignored, as
// the file system of the program's first home yields them, so that positions in the list are
// the same on every machine. Returns the number of entries.
int FindFilesByMask(QString Folder, const QString &Mask, QStringList &List, bool WithFolder, bool WithExtension);
