#include "rtf/RtfCellGrid.h"

#include <algorithm>

RtfCellGrid::RtfCellGrid(const std::vector<int> &grid)
    : m_grid(grid), m_columns(int(grid.size()) - 1), m_openVertical(size_t(m_columns), -1)
{
}

int RtfCellGrid::columnOf(int edge) const
{
    const auto it = std::lower_bound(m_grid.begin(), m_grid.end(), edge);
    return std::clamp(int(it - m_grid.begin()), 0, m_columns);
}

void RtfCellGrid::addRow(const rtf::Row &row, const std::vector<int> &edges)
{
    static const rtf::CellDef noDef;
    const int r = m_rows++;
    const size_t start = m_cells.size();
    int previous = -1;
    std::vector<int> continued(size_t(m_columns), -1);
    for (size_t i = 0; i < row.cells.size(); ++i) {
        const int from = columnOf(edges[i]);
        const int to = std::max(from + 1, columnOf(edges[i + 1]));
        if (from >= m_columns)
            break;
        const rtf::CellDef *def = i < row.def.cells.size() ? &row.def.cells[i] : &noDef;
        if (def->merged && mergeAcross(previous, to, row.cells[i]))
            continue;
        if (def->vMerged && mergeDown(from, row.cells[i], continued))
            continue;
        RtfPlacedCell cell;
        cell.row = r;
        cell.column = from;
        cell.columnSpan = std::min(to, m_columns) - from;
        cell.def = def;
        cell.rowDef = &row.def;
        cell.contents.push_back(&row.cells[i]);
        m_cells.push_back(std::move(cell));
        previous = int(m_cells.size()) - 1;
        if (def->vMergeFirst)
            continued[size_t(from)] = previous;
    }
    m_openVertical = std::move(continued);
    // The cells placed for this row, at its outer edges, carry the table's own borders.
    if (m_cells.size() > start) {
        m_cells[start].firstInRow = true;
        m_cells.back().lastInRow = true;
    }
}

bool RtfCellGrid::mergeAcross(int previous, int to, const rtf::Cell &cell)
{
    if (previous < 0)
        return false;
    RtfPlacedCell &left = m_cells[size_t(previous)];
    left.columnSpan = std::min(to, m_columns) - left.column;
    left.contents.push_back(&cell);
    return true;
}

bool RtfCellGrid::mergeDown(int from, const rtf::Cell &cell, std::vector<int> &continued)
{
    const int open = m_openVertical[size_t(from)];
    if (open < 0)
        return false;
    RtfPlacedCell &above = m_cells[size_t(open)];
    if (above.row + above.rowSpan != m_rows - 1)
        return false;
    above.rowSpan += 1;
    above.contents.push_back(&cell);
    continued[size_t(from)] = open;
    return true;
}
