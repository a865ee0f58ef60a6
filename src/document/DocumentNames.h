#pragma once

#include <QString>

// File names proposed from a document's own data.
namespace DocumentNames {

// `text` made fit to be a file name on any system the program runs on: the characters a file
// system refuses or reads as a path (/ \ : * ? " < > | and control characters) become blanks,
// runs of blanks one blank, and dots and blanks at the ends go. Never empty: "Документ" when
// nothing is left.
QString safeFileName(const QString &text);

} // namespace DocumentNames
