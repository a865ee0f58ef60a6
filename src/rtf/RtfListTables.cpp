#include "rtf/RtfListTables.h"

#include <algorithm>

namespace {

QString roman(int n)
{
    static const std::pair<int, const char *> parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
        {90, "xc"}, {50, "l"}, {40, "xl"}, {10, "x"}, {9, "ix"}, {5, "v"}, {4, "iv"}, {1, "i"}};
    QString out;
    n = std::clamp(n, 1, 3999);
    for (const auto &[value, text] : parts) {
        while (n >= value) {
            out += QLatin1String(text);
            n -= value;
        }
    }
    return out;
}

QString letters(int n)
{
    QString out;
    n = std::max(n, 1);
    while (n > 0) {
        --n;
        out.prepend(QChar(u'a' + n % 26));
        n /= 26;
    }
    return out;
}

QString formatNumber(int n, int format)
{
    switch (format) {
    case 1:
        return roman(n).toUpper();
    case 2:
        return roman(n);
    case 3:
        return letters(n).toUpper();
    case 4:
        return letters(n);
    case 22:
        return n < 10 ? QStringLiteral("0%1").arg(n) : QString::number(n);
    case 23:
    case 255:
        return QString();
    default:
        return QString::number(n);
    }
}

// Bullets of the Symbol and Wingdings faces, as Word stores them, in Unicode.
QChar bullet(char16_t c)
{
    switch (c) {
    case 0xF0B7:
    case 0x00B7:
        return QChar(0x2022);
    case 0xF0A7:
        return QChar(0x25AA);
    case 0xF0D8:
        return QChar(0x27A2);
    case 0xF0FC:
        return QChar(0x2713);
    default:
        return c >= 0xF020 && c <= 0xF0FF ? QChar(c - 0xF000) : QChar(c);
    }
}

} // namespace

RtfListTables::LevelDef *RtfListTables::currentLevel()
{
    if (m_lists.empty() || m_lists.back().levels.empty())
        return nullptr;
    return &m_lists.back().levels.back();
}

void RtfListTables::word(Word word, int param)
{
    switch (word) {
    case List:
        if (m_lists.size() < 1000)
            m_lists.emplace_back();
        m_inOverride = false;
        break;
    case Level:
        if (!m_lists.empty() && m_lists.back().levels.size() < 9)
            m_lists.back().levels.emplace_back();
        break;
    case NumberFormat:
        if (LevelDef *level = currentLevel())
            level->format = param;
        break;
    case StartAt:
        if (LevelDef *level = currentLevel())
            level->start = std::clamp(param, 0, 32767);
        break;
    case Follow:
        if (LevelDef *level = currentLevel())
            level->follow = param;
        break;
    case ListId:
        if (m_inOverride)
            m_overrideList = param;
        else if (!m_lists.empty())
            m_lists.back().id = param;
        break;
    case Override:
        m_inOverride = true;
        m_overrideList = 0;
        break;
    case OverrideNumber:
        if (m_inOverride && m_overrides.size() < 1000)
            m_overrides[param] = m_overrideList;
        break;
    }
}

void RtfListTables::startLevelText()
{
    if (LevelDef *level = currentLevel())
        level->text.clear();
}

void RtfListTables::levelTextChar(char16_t c)
{
    LevelDef *level = currentLevel();
    if (level && level->text.size() < 64 && c != u';')
        level->text.append(QChar(c));
}

QString RtfListTables::nextLabel(int ls, int level)
{
    const auto override = m_overrides.find(ls);
    if (override == m_overrides.end())
        return {};
    const auto list =
        std::find_if(m_lists.begin(), m_lists.end(), [&](const ListDef &l) { return l.id == override->second; });
    if (list == m_lists.end() || level < 0 || size_t(level) >= list->levels.size())
        return {};
    std::array<int, 9> &counters = m_counters[list->id];
    const LevelDef &def = list->levels[size_t(level)];
    int &counter = counters[size_t(level)];
    counter = counter == 0 ? def.start : std::min(counter + 1, 1000000);
    for (size_t deeper = size_t(level) + 1; deeper < counters.size(); ++deeper)
        counters[deeper] = 0;

    QString label;
    // The first character is the length of the rest.
    for (qsizetype i = 1; i < def.text.size(); ++i) {
        const char16_t c = def.text.at(i).unicode();
        if (c < 9) {
            const size_t k = c;
            const int format = k < list->levels.size() ? list->levels[k].format : 0;
            const int start = k < list->levels.size() ? list->levels[k].start : 1;
            label += formatNumber(counters[k] ? counters[k] : start, format);
        } else {
            label += bullet(c);
        }
    }
    if (label.isEmpty())
        return {};
    return label + (def.follow == 1 ? QStringLiteral(" ") : def.follow == 2 ? QString() : QStringLiteral("\t"));
}
