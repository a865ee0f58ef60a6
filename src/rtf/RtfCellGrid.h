#pragma once

#include "rtf/RtfModel.h"

#include <vector>

// A cell of a QTextTable as RTF rows make it: its place and span on the grid, and the RTF
// cells whose content it takes (more than one where cells were merged into it).
struct RtfPlacedCell {
    int row = 0, column = 0, rowSpan = 1, columnSpan = 1;
    const rtf::CellDef *def = nullptr;
    const rtf::RowDef *rowDef = nullptr;
    bool firstInRow = false, lastInRow = false; // at the row's outer edges: the table's borders
    std::vector<const rtf::Cell *> contents;
};

// Places the cells of RTF rows on one grid: each RTF row carries its own cell edges, and a
// QTextTable has one grid for all rows, so a cell spans the grid columns it covers. Cells
// merged across (\clmrg) widen the cell on their left; cells merged down (\clvmrg) lengthen
// the cell above.
class RtfCellGrid
{
public:
    // `grid`: the sorted edges of the columns, at least two.
    explicit RtfCellGrid(const std::vector<int> &grid);

    // Places the next row; `edges` are its left edge and each cell's right edge.
    void addRow(const rtf::Row &row, const std::vector<int> &edges);

    const std::vector<RtfPlacedCell> &cells() const { return m_cells; }
    int rows() const { return m_rows; }
    int columns() const { return m_columns; }

private:
    int columnOf(int edge) const;
    // True when the RTF cell went into a cell placed before.
    bool mergeAcross(int previous, int to, const rtf::Cell &cell);
    bool mergeDown(int from, const rtf::Cell &cell, std::vector<int> &continued);

    const std::vector<int> &m_grid;
    int m_columns = 0;
    int m_rows = 0;
    std::vector<RtfPlacedCell> m_cells;
    // Vertical merges: by first grid column, the cell that a \clvmrg below continues.
    std::vector<int> m_openVertical;
};
