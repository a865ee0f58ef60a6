#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

// The store's LIKE and its case folding. SQLite's own are ASCII-only, so "суд" would not
// find "Суд"; these fold every letter Unicode knows, Cyrillic included.
namespace UnicodeLike {

// True when `text` matches `pattern`: "%" any run of characters, "_" exactly one, `escape`
// (when not null) makes the character after it literal. Letter case is ignored. Runs in
// time proportional to the product of the lengths at worst, whatever the pattern.
bool match(QStringView pattern, QStringView text, QChar escape = QChar());

// The text with letter case folded, for comparisons that ignore it.
QString fold(QStringView text);

// -1, 0 or 1 as `a` sorts before, equal to or after `b` with letter case ignored.
int compare(QStringView a, QStringView b);

} // namespace UnicodeLike
