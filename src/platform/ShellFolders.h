#pragma once

#include <QString>

// Shell folder numbers the program asks for.
inline constexpr int CSIDL_APPDATA = 26;

// The path of the system folder with that shell folder number, without a trailing separator;
// an empty text when the system cannot name it. Only the application-data folder (26) is
// known: on Windows the user's roaming application data (its current path), elsewhere the XDG
// data home.
QString GetSpecialFolderPath(int folder);

namespace ShellFolders {
// The folder GetSpecialFolderPath(CSIDL_APPDATA) names from now on, in place of the system's;
// empty gives the system's back. Tests point it into a temporary folder: on Windows the
// folder follows no environment variable that a test could set.
void setAppDataOverride(const QString &folder);
} // namespace ShellFolders
