#pragma once

#include "rtf/RtfModel.h"

#include <utility>
#include <vector>

// The row definition as the table control words give it (\trowd, \cellx, the cell and row
// borders, ...). One serves the whole file: a row takes the definition last given, and once
// used, a definition is kept per nesting level, so that a row of an outer table that ends
// after a nested table still finds its own.
class RtfRowDefinition
{
public:
    // A table control word (RtfControlWords::T...).
    void word(int id, int param);
    // A paragraph border word: the border words after it are no table's.
    void clearBorderTarget() { m_borderTarget = -1; }
    // A border word (\brdrs, \brdrw, \brdrcf, \brdrnone, ...) applied to `border`.
    static void applyBorderWord(rtf::Border &border, int id, int param);
    // True for the words that choose which border the border words after them describe.
    static bool isBorderTarget(int id);

    // The definition of a row that ends at `level` (1 the outermost table).
    const rtf::RowDef &forRowEnd(int level);
    // The definition of the unfinished last row of the table at `level` when it is closed.
    const rtf::RowDef &forClosing(int level) const;

    static constexpr int MaxCellsPerRow = 63;

private:
    void cellEdge(int param);
    void borderWord(int id, int param);
    rtf::Border *borderTarget();

    rtf::RowDef m_rowDef;
    bool m_fresh = false; // a \trowd since a row last took the definition
    std::vector<rtf::RowDef> m_levelDefs;
    int m_borderTarget = -1; // 0..3 cell sides, 10..15 row sides, -1 none
    rtf::CellDef m_cellDef;
};

// The blocks of one story (body, header, footer, footnote) with the tables being filled: one
// level per nesting depth, each with its table, its current row and its current cell.
class RtfTableStack
{
public:
    explicit RtfTableStack(RtfRowDefinition &definition) : m_definition(definition) { }

    // Where a paragraph ends up: the current cell of the innermost table, else the story.
    std::vector<rtf::Block> &container();
    int depth() const { return int(m_levels.size()); }
    // Opens or closes tables until `level` tables are open (at most MaxNesting).
    void setLevel(int level);
    void endCell(int level);
    void endRow(int level);
    // Closes every table and hands over the story's blocks.
    std::vector<rtf::Block> takeBlocks();
    // The story's blocks finished so far, outside any open table: nothing changes them later.
    size_t finishedCount() const { return m_blocks.size(); }
    std::vector<rtf::Block> takeFinished() { return std::exchange(m_blocks, {}); }

    static constexpr int MaxNesting = 16;

private:
    struct Level {
        rtf::Table table;
        rtf::Row row;
        rtf::Cell cell;
    };

    void closeTopLevel();

    RtfRowDefinition &m_definition;
    std::vector<rtf::Block> m_blocks;
    std::vector<Level> m_levels; // m_levels[k] holds the table of nesting level k + 1
};
