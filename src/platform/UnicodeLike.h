#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringView>

// The store's LIKE and its case folding. SQLite's own are ASCII-only, so "суд" would not
// find "Суд"; these fold every letter Unicode knows, Cyrillic included. The same matching
// serves file name masks ("*" and "?").
namespace UnicodeLike {

// A LIKE pattern read once and matched against many texts: "%" any run of characters,
// "_" exactly one, `escape` (when not null) makes the character after it literal. Letter
// case is ignored. Matching takes time proportional to the product of the lengths at
// worst, whatever the pattern.
class Pattern
{
public:
    Pattern(QStringView pattern, QChar escape);
    // A file name mask: "*" any run of characters, "?" exactly one, letter case ignored.
    static Pattern wildcard(QStringView mask);
    bool matches(QStringView text) const;
    QChar escape() const { return m_escape; }

private:
    Pattern(QStringView pattern, QChar escape, char16_t anyRun, char16_t anyOne);

    struct Item {
        enum Kind {
            Literal,
            AnyOne,
            AnyRun
        } kind;
        char16_t ch;
    };
    QList<Item> m_items;
    QChar m_escape;
};

bool match(QStringView pattern, QStringView text, QChar escape = QChar());

// The text with letter case folded, for comparisons that ignore it.
QString fold(QStringView text);

// -1, 0 or 1 as `a` sorts before, equal to or after `b` with letter case ignored.
int compare(QStringView a, QStringView b);

} // namespace UnicodeLike
