#include "rtf/RtfTableStack.h"

#include "rtf/RtfControlWords.h"

#include <algorithm>
#include <iterator>

using namespace RtfControlWords;

// ---- row definition ----------------------------------------------------------------------

void RtfRowDefinition::word(int id, int param)
{
    switch (id) {
    case TRowd:
        m_rowDef = rtf::RowDef();
        m_fresh = true;
        m_cellDef = rtf::CellDef();
        m_borderTarget = -1;
        break;
    case TCellx:
        cellEdge(param);
        break;
    case TClmgf:
        m_cellDef.mergeFirst = true;
        break;
    case TClmrg:
        m_cellDef.merged = true;
        break;
    case TClvmgf:
        m_cellDef.vMergeFirst = true;
        break;
    case TClvmrg:
        m_cellDef.vMerged = true;
        break;
    case TClBrdrT:
        m_borderTarget = rtf::Top;
        break;
    case TClBrdrL:
        m_borderTarget = rtf::Left;
        break;
    case TClBrdrB:
        m_borderTarget = rtf::Bottom;
        break;
    case TClBrdrR:
        m_borderTarget = rtf::Right;
        break;
    case TTrBrdrT:
        m_borderTarget = 10 + rtf::Top;
        break;
    case TTrBrdrL:
        m_borderTarget = 10 + rtf::Left;
        break;
    case TTrBrdrB:
        m_borderTarget = 10 + rtf::Bottom;
        break;
    case TTrBrdrR:
        m_borderTarget = 10 + rtf::Right;
        break;
    case TTrBrdrH:
        m_borderTarget = 10 + rtf::InnerH;
        break;
    case TTrBrdrV:
        m_borderTarget = 10 + rtf::InnerV;
        break;
    case TBrdrSingle:
    case TBrdrDouble:
    case TBrdrDot:
    case TBrdrDash:
    case TBrdrW:
    case TBrdrCf:
    case TBrdrNone:
        borderWord(id, param);
        break;
    case TClCbPat:
        m_cellDef.shading = param;
        break;
    case TClShdng:
        m_cellDef.shadingPercent = std::clamp(param, 0, 10000);
        break;
    case TClVertAlT:
        m_cellDef.vAlign = 0;
        break;
    case TClVertAlC:
        m_cellDef.vAlign = 1;
        break;
    case TClVertAlB:
        m_cellDef.vAlign = 2;
        break;
    case TTrLeft:
        m_rowDef.left = twips(param);
        break;
    case TTrQl:
        m_rowDef.align = 0;
        break;
    case TTrQc:
        m_rowDef.align = 1;
        break;
    case TTrQr:
        m_rowDef.align = 2;
        break;
    case TTrRh:
        m_rowDef.height = twips(param);
        break;
    case TTrGaph:
        m_rowDef.gap = std::clamp(param, 0, 1440);
        break;
    default:
        break;
    }
}

void RtfRowDefinition::cellEdge(int param)
{
    m_cellDef.right = twips(param);
    if (m_rowDef.cells.size() < size_t(MaxCellsPerRow))
        m_rowDef.cells.push_back(m_cellDef);
    m_cellDef = rtf::CellDef();
    m_borderTarget = -1;
}

rtf::Border *RtfRowDefinition::borderTarget()
{
    if (m_borderTarget >= 0 && m_borderTarget < 4)
        return &m_cellDef.borders[m_borderTarget];
    if (m_borderTarget >= 10 && m_borderTarget < 16)
        return &m_rowDef.borders[m_borderTarget - 10];
    return nullptr;
}

void RtfRowDefinition::borderWord(int id, int param)
{
    if (rtf::Border *b = borderTarget())
        applyBorderWord(*b, id, param);
}

bool RtfRowDefinition::isBorderTarget(int id)
{
    switch (id) {
    case TClBrdrT:
    case TClBrdrL:
    case TClBrdrB:
    case TClBrdrR:
    case TTrBrdrT:
    case TTrBrdrL:
    case TTrBrdrB:
    case TTrBrdrR:
    case TTrBrdrH:
    case TTrBrdrV:
    case TRowd:
        return true;
    default:
        return false;
    }
}

void RtfRowDefinition::applyBorderWord(rtf::Border &border, int id, int param)
{
    rtf::Border *b = &border;
    switch (id) {
    case TBrsp:
        b->space = std::clamp(param, 0, 1440);
        break;
    case TBrdrW:
        b->set = true;
        b->width = std::clamp(param, 1, 255);
        break;
    case TBrdrCf:
        b->color = param;
        break;
    case TBrdrNone:
        b->set = true;
        b->width = 0;
        break;
    default:
        b->set = true;
        if (b->width == 0)
            b->width = 10; // a border with no \brdrw is drawn as a hairline
        b->style = id == TBrdrDouble ? 1 : id == TBrdrDot ? 2 : id == TBrdrDash ? 3 : 0;
        break;
    }
}

const rtf::RowDef &RtfRowDefinition::forRowEnd(int level)
{
    if (m_levelDefs.size() < size_t(level))
        m_levelDefs.resize(size_t(level));
    rtf::RowDef &kept = m_levelDefs[size_t(level - 1)];
    if (m_fresh || kept.cells.empty()) {
        kept = m_rowDef;
        m_fresh = false;
    }
    return kept;
}

const rtf::RowDef &RtfRowDefinition::forClosing(int level) const
{
    return m_levelDefs.size() >= size_t(level) ? m_levelDefs[size_t(level - 1)] : m_rowDef;
}

// ---- table stack -------------------------------------------------------------------------

std::vector<rtf::Block> &RtfTableStack::container()
{
    return m_levels.empty() ? m_blocks : m_levels.back().cell.blocks;
}

void RtfTableStack::closeTopLevel()
{
    Level level = std::move(m_levels.back());
    m_levels.pop_back();
    if (!level.cell.blocks.empty())
        level.row.cells.push_back(std::move(level.cell));
    if (!level.row.cells.empty()) {
        level.row.def = m_definition.forClosing(depth() + 1);
        level.table.rows.push_back(std::move(level.row));
    }
    if (level.table.rows.empty())
        return;
    rtf::Block block;
    block.table = std::make_unique<rtf::Table>(std::move(level.table));
    container().push_back(std::move(block));
}

void RtfTableStack::setLevel(int level)
{
    level = std::clamp(level, 0, MaxNesting);
    while (depth() > level)
        closeTopLevel();
    while (depth() < level)
        m_levels.emplace_back();
}

void RtfTableStack::endCell(int level)
{
    if (depth() < level)
        setLevel(level);
    while (depth() > level)
        closeTopLevel();
    Level &l = m_levels[size_t(level - 1)];
    if (l.row.cells.size() >= size_t(RtfRowDefinition::MaxCellsPerRow)) {
        // Too many cells for one row: what comes after the last one is added to it.
        auto &last = l.row.cells.back().blocks;
        std::move(l.cell.blocks.begin(), l.cell.blocks.end(), std::back_inserter(last));
    } else {
        l.row.cells.push_back(std::move(l.cell));
    }
    l.cell = rtf::Cell();
}

void RtfTableStack::endRow(int level)
{
    if (depth() < level)
        return; // a row end with no cells before it
    while (depth() > level)
        closeTopLevel();
    Level &l = m_levels[size_t(level - 1)];
    if (!l.cell.blocks.empty())
        endCell(level);
    const rtf::RowDef &def = m_definition.forRowEnd(level);
    if (l.row.cells.empty())
        return;
    l.row.def = def;
    l.table.rows.push_back(std::move(l.row));
    l.row = rtf::Row();
}

std::vector<rtf::Block> RtfTableStack::takeBlocks()
{
    setLevel(0);
    return std::move(m_blocks);
}
