#pragma once

#include <QString>

// Shell folder numbers the program asks for.
inline constexpr int CSIDL_APPDATA = 26;

// The path of the system folder with that shell folder number, without a trailing separator;
// an empty text when the system cannot name it. Only the application-data folder (26) is
// known: on Windows the roaming application data, elsewhere the XDG data home.
QString GetSpecialFolderPath(int folder);
