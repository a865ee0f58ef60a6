#include "platform/UnicodeLike.h"

namespace UnicodeLike {

namespace {

// Simple (one-to-one) case folding of one UTF-16 unit; surrogate halves stay as they are.
inline char16_t foldUnit(char16_t c)
{
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (QChar::isSurrogate(c))
        return c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

} // namespace

QString fold(QStringView text)
{
    return text.toString().toCaseFolded();
}

int compare(QStringView a, QStringView b)
{
    const int result = fold(a).compare(fold(b));
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

Pattern::Pattern(QStringView pattern, QChar escape) : Pattern(pattern, escape, u'%', u'_') { }

Pattern Pattern::wildcard(QStringView mask)
{
    return Pattern(mask, QChar(), u'*', u'?');
}

Pattern::Pattern(QStringView pattern, QChar escape, char16_t anyRun, char16_t anyOne) : m_escape(escape)
{
    m_items.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char16_t c = pattern.at(i).unicode();
        if (!escape.isNull() && c == escape.unicode() && i + 1 < pattern.size()) {
            m_items.append({Item::Literal, foldUnit(pattern.at(++i).unicode())});
        } else if (c == anyRun) {
            // A run of them means the same as one.
            if (m_items.isEmpty() || m_items.constLast().kind != Item::AnyRun)
                m_items.append({Item::AnyRun, 0});
        } else if (c == anyOne) {
            m_items.append({Item::AnyOne, 0});
        } else {
            m_items.append({Item::Literal, foldUnit(c)});
        }
    }
}

bool Pattern::matches(QStringView text) const
{
    // The classic greedy matcher with one back-tracking point, the last "%" seen. Every
    // step advances the text position or the remembered restart, so it cannot loop.
    qsizetype p = 0, t = 0;
    qsizetype starP = -1, starT = 0;
    const qsizetype np = m_items.size(), nt = text.size();
    const Item *items = m_items.constData();
    const QChar *chars = text.data();
    while (t < nt) {
        if (p < np && items[p].kind == Item::AnyRun) {
            starP = p++;
            starT = t;
        } else if (p < np && (items[p].kind == Item::AnyOne || items[p].ch == foldUnit(chars[t].unicode()))) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < np && items[p].kind == Item::AnyRun)
        ++p;
    return p == np;
}

bool match(QStringView pattern, QStringView text, QChar escape)
{
    return Pattern(pattern, escape).matches(text);
}

} // namespace UnicodeLike
