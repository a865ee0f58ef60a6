#pragma once

#include <QString>

// The data folder: the user's application-data folder followed by "Veldora" and a separator.
// When the system names no application-data folder, "/Veldora/" on the current drive.
QString dataFolderPath();
// Creates the folder with any missing parents; throws VeldoraError naming it on failure.
void ensureFolder(const QString &folder);
// Makes sure the list file exists, creating it empty (and its folder) when missing, so that a
// first start works.
void ensureListFile(const QString &path);
