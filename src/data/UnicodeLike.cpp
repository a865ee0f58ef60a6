#include "data/UnicodeLike.h"

#include <QList>

namespace UnicodeLike {

QString fold(QStringView text)
{
    return text.toString().toCaseFolded();
}

int compare(QStringView a, QStringView b)
{
    const int result = fold(a).compare(fold(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

namespace {

struct PatternItem {
    enum Kind { Literal, AnyOne, AnyRun } kind;
    QChar ch;
};

QList<PatternItem> compile(const QString &pattern, QChar escape)
{
    QList<PatternItem> items;
    items.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (!escape.isNull() && c == escape && i + 1 < pattern.size()) {
            items.append({PatternItem::Literal, pattern.at(++i)});
        } else if (c == u'%') {
            // A run of "%" means the same as one.
            if (items.isEmpty() || items.constLast().kind != PatternItem::AnyRun)
                items.append({PatternItem::AnyRun, QChar()});
        } else if (c == u'_') {
            items.append({PatternItem::AnyOne, QChar()});
        } else {
            items.append({PatternItem::Literal, c});
        }
    }
    return items;
}

bool itemMatches(const PatternItem &item, QChar c)
{
    return item.kind == PatternItem::AnyOne || item.ch == c;
}

} // namespace

bool match(QStringView pattern, QStringView text, QChar escape)
{
    // Fold both sides first: the escape character is compared unfolded, as written.
    const QString folded = fold(text);
    QList<PatternItem> foldedItems = compile(pattern.toString(), escape);
    for (PatternItem &item : foldedItems) {
        if (item.kind == PatternItem::Literal)
            item.ch = QString(item.ch).toCaseFolded().at(0);
    }

    // The classic greedy matcher with one back-tracking point: the last "%" seen. Every
    // step advances the text position or the remembered restart, so it cannot loop.
    qsizetype p = 0, t = 0;
    qsizetype starP = -1, starT = 0;
    const qsizetype np = foldedItems.size(), nt = folded.size();
    while (t < nt) {
        if (p < np && foldedItems.at(p).kind == PatternItem::AnyRun) {
            starP = p++;
            starT = t;
        } else if (p < np && itemMatches(foldedItems.at(p), folded.at(t))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < np && foldedItems.at(p).kind == PatternItem::AnyRun)
        ++p;
    return p == np;
}

} // namespace UnicodeLike
