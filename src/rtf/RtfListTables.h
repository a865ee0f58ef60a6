#pragma once

#include <QString>

#include <array>
#include <map>
#include <vector>

// The list table (\listtable, \listoverridetable) of a file and the numbers it gives: Word
// writes each number or bullet as \listtext too, but other writers leave that out, and then
// the paragraph's \ls and \ilvl name the list and level to number from.
class RtfListTables
{
public:
    enum Word {
        List,          // \list: a list definition starts
        Level,         // \listlevel: a level of it starts
        NumberFormat,  // \levelnfc, \levelnfcn
        StartAt,       // \levelstartat
        Follow,        // \levelfollow: 0 tab, 1 space, 2 nothing
        ListId,        // \listid, of the list or of the override
        Override,      // \listoverride starts
        OverrideNumber // \ls inside an override
    };
    void word(Word word, int param);
    // \leveltext: its characters, the first one the length, codes below 9 the level numbers.
    void startLevelText();
    void levelTextChar(char16_t c);

    // The label of the next paragraph of list override `ls` at `level`, with what follows it
    // (a tab, a space or nothing); empty when the file defines no such list.
    QString nextLabel(int ls, int level);

private:
    struct LevelDef {
        int format = 0; // \levelnfc: 0 decimal, 1/2 roman, 3/4 letters, 23 bullet, 255 none
        int start = 1;
        int follow = 0;
        QString text;
    };
    struct ListDef {
        int id = 0;
        std::vector<LevelDef> levels;
    };
    LevelDef *currentLevel();

    std::vector<ListDef> m_lists;
    std::map<int, int> m_overrides;               // \ls to \listid
    std::map<int, std::array<int, 9>> m_counters; // by \listid: the last number of each level
    bool m_inOverride = false;
    int m_overrideList = 0;
};
