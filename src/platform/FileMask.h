#pragma once

#include <QStringView>

// File name masks with "*" (any run of characters) and "?" (any one character), letter case
// not counting: what a folder listing's name filter does with such a mask, done without
// compiling a regular expression for every listing (the program lists three folders before
// its window shows). A mask with a character set ("[...]") is not simple; list with a name
// filter then.
namespace FileMask {
bool isSimple(QStringView mask);
bool matches(QStringView name, QStringView mask);
} // namespace FileMask
