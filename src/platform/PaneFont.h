#pragma once

#include <QFont>
#include <QStringList>

// The font of the program's panes and dialogs: Tahoma in `pointSize`, as the windows were
// drawn. A system without Tahoma gets the application's own face in that size, the plain sans
// face the rest of the window shows, without fontconfig searching stand-ins for a family it
// does not have (the dearest font request of the start-up).
QFont paneFont(int pointSize);
// `family` in `pointSize` where the system has that family, else the application's own face
// in that size, for the same reason.
QFont namedFont(const QString &family, int pointSize);

// Whether `families` (QFontDatabase::families()) lists `family` itself, letter case not
// counting: a real family, not an alias that fontconfig would answer a request for with
// another face. Searching the list spares the fontconfig substitution that
// QFontDatabase::hasFamily makes for every name.
bool listsFamily(const QStringList &families, const QString &family);
