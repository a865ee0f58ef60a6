#include "rtf/RtfDocumentBuilder.h"

#include "richtext/DocumentFonts.h"
#include "richtext/ImageResource.h"
#include "richtext/LayoutUnits.h"
#include "richtext/TextProperties.h"
#include "rtf/RtfCellGrid.h"

#include <QPainter>
#include <QPen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

qreal px(qreal twips)
{
    return LayoutUnits::formatLength(twips);
}

QTextFrameFormat::BorderStyle borderStyle(int style)
{
    switch (style) {
    case 1:
        return QTextFrameFormat::BorderStyle_Double;
    case 2:
        return QTextFrameFormat::BorderStyle_Dotted;
    case 3:
        return QTextFrameFormat::BorderStyle_Dashed;
    default:
        return QTextFrameFormat::BorderStyle_Solid;
    }
}

// The table as a whole: no borders or spacing of its own (the cells draw them), placed as
// the first row says, with fixed column widths from the grid.
QTextTableFormat tableFormat(const rtf::RowDef &firstRow, const std::vector<int> &grid)
{
    QTextTableFormat format;
    format.setBorderCollapse(true);
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(0);
    format.setAlignment(firstRow.align == 1 ? Qt::AlignHCenter : firstRow.align == 2 ? Qt::AlignRight : Qt::AlignLeft);
    // \trleft: into the left margin too, where a negative value puts it.
    if (firstRow.align == 0 && grid.front() != 0)
        format.setLeftMargin(px(grid.front()));
    QList<QTextLength> widths;
    for (size_t c = 0; c + 1 < grid.size(); ++c)
        widths.append(QTextLength(QTextLength::FixedLength, px(grid[c + 1] - grid[c])));
    format.setColumnWidthConstraints(widths);
    return format;
}

// A side of a cell: its own border if the file gave one, else the row's, which is the
// table's outer border at the table's edges and the inner one elsewhere.
rtf::Border cellBorder(const RtfPlacedCell &cell, int side, int rows)
{
    if (cell.def->borders[side].set)
        return cell.def->borders[side];
    const rtf::RowDef &row = *cell.rowDef;
    switch (side) {
    case rtf::Top:
        return row.borders[cell.row == 0 ? rtf::Top : rtf::InnerH];
    case rtf::Bottom:
        return row.borders[cell.row + cell.rowSpan == rows ? rtf::Bottom : rtf::InnerH];
    case rtf::Left:
        return row.borders[cell.firstInRow ? rtf::Left : rtf::InnerV];
    default:
        return row.borders[cell.lastInRow ? rtf::Right : rtf::InnerV];
    }
}

// A picture the program cannot draw is shown as an empty frame of its size.
QImage emptyFrame(int widthTwips, int heightTwips)
{
    const int w = std::clamp(widthTwips / 15, 2, 512);
    const int h = std::clamp(heightTwips / 15, 2, 512);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(160, 160, 160));
    painter.drawRect(0, 0, w - 1, h - 1);
    return image;
}

// The format made for `state` by `make`, once for each state: a document repeats a few, mostly
// the one just asked for (`last`, an entry of `formats`, whose entries do not move).
template <class Formats, class Make>
const typename Formats::mapped_type &madeOnce(
    Formats &formats, const typename Formats::value_type *&last, const typename Formats::key_type &state, Make make)
{
    if (last && last->first == state)
        return last->second;
    auto known = formats.find(state);
    if (known == formats.end()) {
        known = formats.emplace(state, make()).first;
    }
    last = &*known;
    return known->second;
}

} // namespace

size_t RtfDocumentBuilder::StateHash::operator()(const rtf::ParaState &s) const noexcept
{
    size_t h = size_t(s.align) * 31u + size_t(s.leftIndent);
    h = h * 31u + size_t(s.firstIndent) * 7u + size_t(s.rightIndent);
    h = h * 31u + size_t(s.spaceBefore) * 7u + size_t(s.spaceAfter);
    h = h * 31u + size_t(s.lineSpacing) * 7u + size_t(s.style);
    return h * 31u + s.tabs.size() * 7u + size_t(s.shading);
}

size_t RtfDocumentBuilder::StateHash::operator()(const rtf::CharState &s) const noexcept
{
    size_t h = size_t(s.font) * 31u + size_t(s.size);
    h = h * 31u + size_t(s.fg) * 7u + size_t(s.bg);
    const unsigned flags = unsigned(s.bold) | unsigned(s.italic) << 1 | unsigned(s.underline) << 2
        | unsigned(s.strike) << 3 | unsigned(s.caps) << 4 | unsigned(s.smallCaps) << 5 | unsigned(s.hidden) << 6
        | unsigned(s.isProtected) << 7 | unsigned(s.vpos) << 8;
    return h * 1031u + flags;
}

RtfDocumentBuilder::RtfDocumentBuilder(const rtf::Model &model, int textWidth, RtfFaces faces)
    : m_model(model), m_textWidth(textWidth), m_faces(faces)
{
    // The line of a filler or a row's spacer: one point high, whatever the text around.
    m_tinyChars.setFontPointSize(1);
    m_fillerBlock.setProperty(TextProperties::Filler, true);
    m_fillerBlock.setLineHeight(0, QTextBlockFormat::FixedHeight);
}

void RtfDocumentBuilder::build(QTextDocument &document, const std::vector<rtf::Block> &blocks)
{
    begin(document, blocks.empty() ? nullptr : &blocks.front());
    writeBlocks(*m_cursor, blocks, 0, blocks.size(), m_flow);
    end();
}

void RtfDocumentBuilder::begin(QTextDocument &document, const rtf::Block *first)
{
    m_document = &document;
    const QString family = familyOf(m_model.defaultFont);
    QFont defaultFont(family.isEmpty() ? QStringLiteral("Times New Roman") : family);
    defaultFont.setPointSizeF(12);
    document.setDefaultFont(defaultFont);
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(px(m_model.defaultTab));
    // A word longer than its line breaks where the line ends, as in a word processor, and does
    // not widen the fixed column of a table past the page.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document.setDefaultTextOption(option);

    // Qt drops the space before the first block of a document; a word processor keeps it.
    if (first && !first->table && first->paragraph.format.spaceBefore > 0) {
        QTextFrameFormat root = document.rootFrame()->frameFormat();
        root.setTopMargin(px(first->paragraph.format.spaceBefore));
        document.rootFrame()->setFrameFormat(root);
    }

    m_cursor.emplace(&document);
    m_cursor->beginEditBlock();
    m_flow = Flow();
    m_cellCursors.clear();
}

void RtfDocumentBuilder::end()
{
    endBlocks(*m_cursor, m_flow);
    m_cursor->endEditBlock();
    m_cursor.reset();
    m_cellCursors.clear();
}

void RtfDocumentBuilder::writeBlocks(QTextCursor &cursor, const std::vector<rtf::Block> &blocks, bool fresh)
{
    Flow flow;
    flow.fresh = fresh;
    writeBlocks(cursor, blocks, 0, blocks.size(), flow);
    endBlocks(cursor, flow);
}

void RtfDocumentBuilder::endBlocks(QTextCursor &cursor, const Flow &flow)
{
    if (flow.lastWasTable)
        markFiller(cursor);
}

void RtfDocumentBuilder::writeBlocks(
    QTextCursor &cursor, const std::vector<rtf::Block> &blocks, size_t from, size_t to, Flow &flow)
{
    bool &fresh = flow.fresh;
    bool &lastWasTable = flow.lastWasTable;
    for (size_t i = from; i < to; ++i) {
        const rtf::Block &block = blocks[i];
        if (block.table) {
            if (fresh)
                markFiller(cursor);
            writeTable(cursor, *block.table);
            fresh = true;
            lastWasTable = true;
            continue;
        }
        // Qt's layout hides an empty block right after a table and one right before a table
        // unless it has a background; in RTF they are blank lines like any other. The block
        // Qt puts after a table stays an invisible filler and the blank line follows it.
        const bool blank = block.paragraph.runs.empty();
        if (blank && lastWasTable) {
            markFiller(cursor);
            fresh = false;
        }
        writeParagraph(cursor, block.paragraph, fresh);
        // Paragraphs with the same borders make one box: no border between them but \brdrbtw.
        const bool joinAbove = i > 0 && sameBox(blocks[i - 1], block);
        const bool joinBelow = i + 1 < blocks.size() && sameBox(block, blocks[i + 1]);
        QTextBlockFormat borders;
        if (setBorders(borders, block.paragraph.format, joinAbove, joinBelow))
            cursor.mergeBlockFormat(borders);
        if (block.paragraph.format.contextualSpace)
            dropSpaceWithinStyle(cursor, block.paragraph.format, i > 0 ? &blocks[i - 1] : nullptr,
                i + 1 < blocks.size() ? &blocks[i + 1] : nullptr);
        if (blank && i + 1 < blocks.size() && blocks[i + 1].table) {
            QTextBlockFormat keep;
            keep.setBackground(QBrush(Qt::NoBrush));
            cursor.mergeBlockFormat(keep);
        }
        fresh = false;
        lastWasTable = false;
    }
}

void RtfDocumentBuilder::dropSpaceWithinStyle(
    QTextCursor &cursor, const rtf::ParaState &format, const rtf::Block *before, const rtf::Block *after)
{
    // \contextualspace: no space before or after where the neighbour has the same style.
    auto sameStyle = [&format](const rtf::Block *other) {
        return other && !other->table && other->paragraph.format.style == format.style;
    };
    QTextBlockFormat none;
    if (sameStyle(before))
        none.setTopMargin(0);
    if (sameStyle(after))
        none.setBottomMargin(0);
    if (none.hasProperty(QTextFormat::BlockTopMargin) || none.hasProperty(QTextFormat::BlockBottomMargin))
        cursor.mergeBlockFormat(none);
}

void RtfDocumentBuilder::markFiller(QTextCursor &cursor)
{
    cursor.setBlockFormat(m_fillerBlock);
    mergeBlockChars(cursor, m_tinyChars);
}

void RtfDocumentBuilder::mergeBlockChars(
    QTextCursor &cursor, const QTextCharFormat &format, const rtf::CharState *state)
{
    // In a cell's first block the character format is the cell's: its own properties go in
    // with the same change, over what the content puts there.
    if (m_cellFormat && cursor.position() == m_cellStart) {
        const QTextCharFormat *cell = std::exchange(m_cellFormat, nullptr);
        if (!state) {
            QTextCharFormat both = format;
            both.merge(*cell);
            cursor.mergeBlockCharFormat(both);
            return;
        }
        // Made once for each cell format and paragraph end format.
        auto known = m_cellChars.find({cell, *state});
        if (known == m_cellChars.end()) {
            QTextCharFormat both = format;
            both.merge(*cell);
            known = m_cellChars.emplace(std::make_pair(cell, *state), both).first;
        }
        // A cell made fresh holds nothing but its object in that format, and the cell's own
        // format names that kind of object too: setting it is merging it, for one look-up of
        // a known format instead of a new format made for every cell.
        if (m_freshCells)
            cursor.setBlockCharFormat(known->second);
        else
            cursor.mergeBlockCharFormat(known->second);
        return;
    }
    cursor.mergeBlockCharFormat(format);
}

void RtfDocumentBuilder::writeParagraph(QTextCursor &cursor, const rtf::Paragraph &paragraph, bool fresh)
{
    QTextBlockFormat format = blockFormat(paragraph.format);
    // A multiple of single spacing is of the text's height: Qt's proportional height would
    // scale a picture's line as well, so a paragraph with a picture keeps single lines.
    if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight && format.lineHeight() > 100
        && std::any_of(paragraph.runs.begin(), paragraph.runs.end(), [](const rtf::Run &r) { return r.image >= 0; }))
        format.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
    const QTextCharFormat endFormat = charFormat(paragraph.endFormat);
    if (fresh) {
        // A cell made fresh starts with Qt's default block format; other blocks are asked.
        const bool freshCell = m_freshCells && m_cellFormat && cursor.position() == m_cellStart;
        if (freshCell ? format != QTextBlockFormat() : cursor.blockFormat() != format)
            cursor.setBlockFormat(format);
        // Merge, not set: the first block of a table cell carries the cell's format (its
        // spans among it) in its character format.
        mergeBlockChars(cursor, endFormat, &paragraph.endFormat);
    } else {
        cursor.insertBlock(format, endFormat);
    }
    for (const rtf::Run &run : paragraph.runs) {
        if (run.image >= 0 && size_t(run.image) < m_model.pictures.size()) {
            const rtf::Picture &picture = m_model.pictures[size_t(run.image)];
            const QString name = QStringLiteral("rtfpict:%1").arg(run.image);
            const QUrl url(name);
            if (!m_document->resource(QTextDocument::ImageResource, url).isValid())
                m_document->addResource(QTextDocument::ImageResource, url,
                    ImageResource::prepared(
                        picture.image.isNull() ? emptyFrame(picture.width, picture.height) : picture.image));
            QTextImageFormat image;
            image.merge(charFormat(run.format));
            image.setName(name);
            image.setWidth(px(picture.width));
            image.setHeight(px(picture.height));
            cursor.insertImage(image);
        } else if (!run.text.isEmpty()) {
            cursor.insertText(run.text, charFormat(run.format));
        }
    }
}

std::vector<int> RtfDocumentBuilder::rowEdges(const rtf::Row &row) const
{
    // Edges of the row's cells: its left edge, then each cell's right edge, each at least a
    // little right of the one before so that no cell has zero width.
    std::vector<int> edges;
    const size_t count = row.cells.size();
    edges.reserve(count + 1);
    int left = row.def.left;
    edges.push_back(left);
    const int fallback = count ? std::max(m_textWidth / int(count), 360) : 1440;
    for (size_t i = 0; i < count; ++i) {
        int right = i < row.def.cells.size() ? row.def.cells[i].right : edges.back() + fallback;
        right = std::max(right, edges.back() + 30);
        edges.push_back(right);
    }
    return edges;
}

void RtfDocumentBuilder::writeTable(QTextCursor &cursor, const rtf::Table &table)
{
    size_t begin = 0;
    const size_t rows = table.rows.size();
    std::vector<std::vector<int>> edges;
    edges.reserve(rows);
    for (const rtf::Row &row : table.rows)
        edges.push_back(rowEdges(row));
    std::vector<int> grid;
    std::vector<int> merged;
    while (begin < rows) {
        grid.clear();
        size_t end = begin;
        while (end < rows) {
            merged.clear();
            std::merge(grid.begin(), grid.end(), edges[end].begin(), edges[end].end(), std::back_inserter(merged));
            merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
            // A row that would make the grid too wide starts a table of its own.
            if (end > begin && int(merged.size()) > MaxGridColumns + 1)
                break;
            grid.swap(merged);
            ++end;
        }
        if (int(grid.size()) > MaxGridColumns + 1)
            grid.resize(size_t(MaxGridColumns + 1));
        const qint64 cells = qint64(end - begin) * qint64(grid.size() - 1);
        if (m_cells + cells > MaxCells || m_depth >= MaxNesting)
            writeRowsAsText(cursor, table, begin, end);
        else
            writeTableRows(cursor, table, begin, end, grid, edges);
        m_cells += int(std::min<qint64>(cells, MaxCells));
        begin = end;
    }
}

void RtfDocumentBuilder::appendRuns(const std::vector<rtf::Block> &blocks, std::vector<rtf::Run> &runs)
{
    // Tables inside a cell written as text: their text follows, separated by spaces. The
    // reader keeps nesting to a few levels, so the recursion is shallow.
    for (const rtf::Block &block : blocks) {
        if (!runs.empty())
            runs.push_back(rtf::Run{QStringLiteral(" "), rtf::CharState(), -1});
        if (block.table) {
            for (const rtf::Row &row : block.table->rows)
                for (const rtf::Cell &cell : row.cells)
                    appendRuns(cell.blocks, runs);
            continue;
        }
        for (const rtf::Run &run : block.paragraph.runs) {
            if (run.image < 0)
                runs.push_back(run);
        }
    }
}

void RtfDocumentBuilder::writeRowsAsText(QTextCursor &cursor, const rtf::Table &table, size_t begin, size_t end)
{
    for (size_t r = begin; r < end; ++r) {
        const rtf::Row &row = table.rows[r];
        rtf::Paragraph line;
        for (size_t c = 0; c < row.cells.size(); ++c) {
            if (c > 0)
                line.runs.push_back(rtf::Run{QStringLiteral("\t"), rtf::CharState(), -1});
            appendRuns(row.cells[c].blocks, line.runs);
        }
        writeParagraph(cursor, line, false);
    }
    cursor.insertBlock();
}

std::vector<RtfDocumentBuilder::TableCell> RtfDocumentBuilder::readingOrder(
    const RtfCellGrid &cells, int columns, bool heights)
{
    // Each grid square is the top left of a placed cell, covered by one, or left empty (an
    // empty cell of its own, as is the spacer of a row's height).
    const int rows = cells.rows();
    std::vector<const RtfPlacedCell *> square(size_t(rows) * size_t(columns), nullptr);
    for (const RtfPlacedCell &cell : cells.cells()) {
        for (int r = cell.row; r < cell.row + cell.rowSpan; ++r) {
            for (int c = cell.column; c < cell.column + cell.columnSpan; ++c) {
                const RtfPlacedCell *&at = square[size_t(r) * size_t(columns) + size_t(c)];
                if (at)
                    return {}; // cells overlap
                at = &cell;
            }
        }
    }
    std::vector<TableCell> order;
    order.reserve(square.size());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const RtfPlacedCell *cell = square[size_t(r) * size_t(columns) + size_t(c)];
            if (!cell)
                order.push_back(TableCell{nullptr, heights && c == columns - 1 ? r : -1});
            else if (cell->row == r && cell->column == c)
                order.push_back(TableCell{cell, -1});
        }
    }
    return order;
}

void RtfDocumentBuilder::writeTableRows(QTextCursor &cursor, const rtf::Table &table, size_t begin, size_t end,
    const std::vector<int> &grid, const std::vector<std::vector<int>> &edges)
{
    RtfCellGrid cells(grid);
    for (size_t r = begin; r < end; ++r)
        cells.addRow(table.rows[r], edges[r]);
    // A row's own height (\trrh, borders included) comes from a spacer: a column of no width
    // on the right whose cell in that row is one empty line that tall, so that the text of the
    // other cells stays at their top and a row of several lines is not made taller.
    const bool heights = std::any_of(table.rows.begin() + qsizetype(begin), table.rows.begin() + qsizetype(end),
        [](const rtf::Row &row) { return row.def.height != 0; });
    QTextTableFormat format = tableFormat(table.rows[begin].def, grid);
    if (heights) {
        QList<QTextLength> widths = format.columnWidthConstraints();
        widths.append(QTextLength(QTextLength::FixedLength, 0));
        format.setColumnWidthConstraints(widths);
    }
    const int columns = cells.columns() + (heights ? 1 : 0);
    const auto spacerHeight = [&](int r) { return std::abs(table.rows[begin + size_t(r)].def.height); };
    QTextTable *qtable = nullptr;
    ++m_depth;
    const std::vector<TableCell> order = readingOrder(cells, columns, heights);
    if (!order.empty()) {
        // A QTextTable is the list of its cells in reading order, each with its spans in the
        // format of its first block; the grid follows from them when it is first asked for.
        // So the table is made with just the cells the grid shows and the column count set
        // after (QTextTable::setFormat keeps it, the frame format takes it), and each cell
        // gets its spans with its format as its content is written, without asking the table
        // for anything until all are written. Merging cells one by one costs a document
        // change and a rebuilt grid each.
        qtable = cursor.insertTable(1, int(order.size()), format);
        const bool outerFresh = std::exchange(m_freshCells, true);
        format.setColumns(columns);
        static_cast<QTextFrame *>(qtable)->setFrameFormat(format);
        int position = qtable->firstPosition();
        for (const TableCell &cell : order) {
            if (cell.placed)
                position = writeCell(*cell.placed, position, cells.rows());
            else if (cell.spacerRow >= 0)
                writeSpacer(position, spacerHeight(cell.spacerRow));
            // The next cell's start (U+FDD0) or the table's end (U+FDD1).
            Q_ASSERT(m_document->characterAt(position) == QChar(0xFDD0)
                || m_document->characterAt(position) == QChar(0xFDD1));
            ++position;
        }
        m_freshCells = outerFresh;
        // The grid is whole now: the dark cells' text can be found.
        for (const RtfPlacedCell &cell : cells.cells())
            whitenAutomaticText(*qtable, cell);
    } else {
        // Cells that overlap (a merge down under a wider or narrower cell): made as Qt merges
        // them, the later of two overlapping cells written into the earlier.
        qtable = cursor.insertTable(cells.rows(), columns, format);
        const bool outerFresh = std::exchange(m_freshCells, false); // merged cells keep their spans
        for (const RtfPlacedCell &cell : cells.cells()) {
            if (cell.rowSpan > 1 || cell.columnSpan > 1)
                qtable->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
        }
        // After the merges, which move blocks between cells.
        if (heights) {
            for (int r = 0; r < cells.rows(); ++r)
                writeSpacer(qtable->cellAt(r, cells.columns()).firstPosition(), spacerHeight(r));
        }
        for (const RtfPlacedCell &cell : cells.cells()) {
            writeCell(cell, qtable->cellAt(cell.row, cell.column).firstPosition(), cells.rows());
            whitenAutomaticText(*qtable, cell);
        }
        m_freshCells = outerFresh;
    }
    --m_depth;
    cursor.setPosition(qtable->lastPosition() + 1);
}

void RtfDocumentBuilder::writeSpacer(int position, int height)
{
    QTextCursor spacer(m_document);
    spacer.setPosition(position);
    // Made once for each height: tables repeat a few.
    spacer.setBlockFormat(madeOnce(m_spacers, m_lastSpacer, height, [&] {
        QTextBlockFormat format;
        format.setProperty(TextProperties::RowSpacer, true);
        format.setLineHeight(px(height), QTextBlockFormat::FixedHeight);
        return format;
    }));
    spacer.mergeBlockCharFormat(m_tinyChars);
}

int RtfDocumentBuilder::writeCell(const RtfPlacedCell &cell, int start, int rows)
{
    // One cursor for the cells of each level of nesting, not one made and dropped per cell.
    if (m_cellCursors.size() < size_t(m_depth))
        m_cellCursors.resize(size_t(m_depth));
    std::unique_ptr<QTextCursor> &slot = m_cellCursors[size_t(m_depth - 1)];
    if (!slot)
        slot = std::make_unique<QTextCursor>(m_document);
    QTextCursor &inner = *slot; // stays where it is when a nested table adds a level
    inner.setPosition(start);
    // The cell's format lives on the character format of its first block: the content's
    // first paragraph (or filler) merges its own end format there and the cell's properties
    // over it, in one change (mergeBlockChars).
    const QTextTableCellFormat &format = cellFormat(cell, rows);
    const QTextCharFormat *outerCell = std::exchange(m_cellFormat, &format);
    const int outerStart = std::exchange(m_cellStart, start);
    bool first = true;
    for (const rtf::Cell *content : cell.contents) {
        // Merged-away cells usually hold one empty paragraph; skip those.
        const bool empty = content->blocks.size() == 1 && !content->blocks.front().table
            && content->blocks.front().paragraph.runs.empty();
        if (!first && empty)
            continue;
        // A merged cell's further content that starts with a paragraph starts it with that
        // paragraph's own formats, not as a copy of the one before.
        const bool ownParagraph = !first && !content->blocks.empty() && !content->blocks.front().table;
        if (!first && !ownParagraph)
            inner.insertBlock();
        writeBlocks(inner, content->blocks, !ownParagraph);
        first = false;
    }
    if (m_cellFormat) {
        // No content wrote to the first block.
        QTextCursor startCursor(m_document);
        startCursor.setPosition(start);
        startCursor.mergeBlockCharFormat(format);
    }
    m_cellFormat = outerCell;
    m_cellStart = outerStart;
    return inner.position();
}

void RtfDocumentBuilder::whitenAutomaticText(QTextTable &table, const RtfPlacedCell &cell)
{
    // Automatic text colour on dark shading is drawn white, as Word draws it.
    const QColor shade = cellShade(*cell.def);
    if (!shade.isValid() || shade.lightnessF() >= 0.4)
        return;
    std::vector<std::pair<int, int>> automatic; // position and length of each run
    const QTextTableCell qcell = table.cellAt(cell.row, cell.column);
    for (QTextFrame::iterator it = qcell.begin(); !it.atEnd(); ++it) {
        const QTextBlock block = it.currentBlock();
        for (QTextBlock::iterator f = block.begin(); block.isValid() && !f.atEnd(); ++f) {
            const QTextFragment fragment = f.fragment();
            if (!fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush))
                automatic.emplace_back(fragment.position(), fragment.length());
        }
    }
    QTextCursor edit(m_document);
    QTextCharFormat white;
    white.setForeground(Qt::white);
    for (const auto &[position, length] : automatic) {
        edit.setPosition(position);
        edit.setPosition(position + length, QTextCursor::KeepAnchor);
        edit.mergeCharFormat(white);
    }
}

const QTextTableCellFormat &RtfDocumentBuilder::cellFormat(const RtfPlacedCell &cell, int rows)
{
    // Most cells of a table look alike: a format is made once for each set of inputs.
    const rtf::Border top = cellBorder(cell, rtf::Top, rows), left = cellBorder(cell, rtf::Left, rows),
                      bottom = cellBorder(cell, rtf::Bottom, rows), right = cellBorder(cell, rtf::Right, rows);
    CellKey key;
    auto out = key.begin();
    for (const rtf::Border *b : {&top, &left, &bottom, &right}) {
        *out++ = b->set;
        *out++ = b->width;
        *out++ = b->style;
        *out++ = b->color;
    }
    *out++ = cell.rowDef->gap;
    *out++ = cell.def->shading;
    *out++ = cell.def->shadingPercent;
    *out++ = cell.def->vAlign;
    *out++ = cell.rowSpan;
    *out++ = cell.columnSpan;
    Q_ASSERT(out == key.end());
    return madeOnce(m_cellFormats, m_lastCell, key, [&] {
        QTextTableCellFormat format;
        setCellFormat(format, cell, top, left, bottom, right);
        return format;
    });
}

void RtfDocumentBuilder::setCellFormat(QTextTableCellFormat &format, const RtfPlacedCell &cell, const rtf::Border &top,
    const rtf::Border &left, const rtf::Border &bottom, const rtf::Border &right) const
{
    // Only what differs from Qt's defaults goes into the format: the layout copies a cell's
    // format many times for each cell, at a cost that grows with its properties. A side without
    // a border (or of no width) has none of its three properties: an edge of no width is
    // neither drawn nor takes room nor wins over a neighbour's, with or without a style. A
    // border without a brush is drawn black; no padding is the table's, 0; a span of 1 is the
    // default.
    using Format = QTextTableCellFormat;
    struct Side {
        const rtf::Border &border;
        void (Format::*width)(qreal);
        void (Format::*style)(QTextFrameFormat::BorderStyle);
        void (Format::*brush)(const QBrush &);
    };
    const QBrush blackBrush(Qt::black);
    for (const Side &side : {Side{top, &Format::setTopBorder, &Format::setTopBorderStyle, &Format::setTopBorderBrush},
             Side{left, &Format::setLeftBorder, &Format::setLeftBorderStyle, &Format::setLeftBorderBrush},
             Side{bottom, &Format::setBottomBorder, &Format::setBottomBorderStyle, &Format::setBottomBorderBrush},
             Side{right, &Format::setRightBorder, &Format::setRightBorderStyle, &Format::setRightBorderBrush}}) {
        if (!side.border.set || side.border.width == 0)
            continue;
        (format.*side.width)(px(side.border.width));
        (format.*side.style)(borderStyle(side.border.style));
        if (const QBrush brush = borderBrush(side.border); brush != blackBrush)
            (format.*side.brush)(brush);
    }
    if (cell.rowDef->gap != 0) {
        format.setLeftPadding(px(cell.rowDef->gap));
        format.setRightPadding(px(cell.rowDef->gap));
    }
    const QColor shade = cellShade(*cell.def);
    if (shade.isValid())
        format.setBackground(shade);
    if (cell.def->vAlign == 1)
        format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    else if (cell.def->vAlign == 2)
        format.setVerticalAlignment(QTextCharFormat::AlignBottom);
    if (cell.rowSpan != 1)
        format.setTableCellRowSpan(cell.rowSpan);
    if (cell.columnSpan != 1)
        format.setTableCellColumnSpan(cell.columnSpan);
}

QBrush RtfDocumentBuilder::borderBrush(const rtf::Border &border) const
{
    const QColor c = color(border.color);
    return QBrush(c.isValid() ? c : QColor(Qt::black));
}

QColor RtfDocumentBuilder::cellShade(const rtf::CellDef &def) const
{
    QColor shade = color(def.shading);
    if (!shade.isValid() && def.shadingPercent > 0) {
        const int level = 255 - def.shadingPercent * 255 / 10000;
        shade = QColor(level, level, level);
    }
    return shade;
}

const QTextCharFormat &RtfDocumentBuilder::charFormat(const rtf::CharState &state)
{
    return madeOnce(m_formats, m_lastChars, state, [&] { return makeCharFormat(state); });
}

QTextCharFormat RtfDocumentBuilder::makeCharFormat(const rtf::CharState &state)
{
    QTextCharFormat f;
    const auto font = m_model.fonts.constFind(state.font < 0 ? m_model.defaultFont : state.font);
    if (font != m_model.fonts.constEnd() && !font->name.isEmpty()) {
        f.setFontFamilies(QStringList{familyOf(font.key())});
        static const QFont::StyleHint hints[] = {
            QFont::AnyStyle, QFont::Serif, QFont::SansSerif, QFont::Monospace, QFont::Cursive, QFont::Decorative};
        // The hint alone: setFontStyleHint would add the default strategy as a property of
        // its own, one more in every format the document and its layout copy.
        f.setProperty(QTextFormat::FontStyleHint, int(hints[std::clamp(font->family, 0, 5)]));
    }
    f.setFontPointSize(state.size / 2.0);
    if (state.bold)
        f.setFontWeight(QFont::Bold);
    if (state.italic)
        f.setFontItalic(true);
    if (state.underline)
        f.setFontUnderline(true);
    if (state.strike)
        f.setFontStrikeOut(true);
    if (state.caps)
        f.setFontCapitalization(QFont::AllUppercase);
    else if (state.smallCaps)
        f.setFontCapitalization(QFont::SmallCaps);
    if (state.vpos == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (state.vpos == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    const QColor fg = color(state.fg);
    if (fg.isValid())
        f.setForeground(fg);
    const QColor bg = color(state.bg);
    if (bg.isValid())
        f.setBackground(bg);
    if (state.isProtected)
        f.setProperty(TextProperties::Protected, true);
    if (state.spacing) {
        f.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        f.setFontLetterSpacing(px(state.spacing));
    }
    if (state.pageField)
        f.setProperty(TextProperties::PageField, int(state.pageField));
    return f;
}

const QTextBlockFormat &RtfDocumentBuilder::blockFormat(const rtf::ParaState &state)
{
    return madeOnce(m_blockFormats, m_lastBlock, state, [&] { return makeBlockFormat(state); });
}

QTextBlockFormat RtfDocumentBuilder::makeBlockFormat(const rtf::ParaState &state) const
{
    QTextBlockFormat f;
    // Left is what a block without an alignment has: a paragraph that changes nothing has an
    // empty format, as Qt's new blocks do, and needs no change where one stands.
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    if (const Qt::Alignment align = aligns[std::clamp(state.align, 0, 3)]; align != Qt::AlignLeft)
        f.setAlignment(align);
    if (state.leftIndent)
        f.setLeftMargin(LayoutUnits::indentLength(state.leftIndent));
    if (state.rightIndent)
        f.setRightMargin(LayoutUnits::indentLength(state.rightIndent));
    if (state.firstIndent)
        f.setTextIndent(LayoutUnits::indentLength(state.firstIndent));
    if (state.spaceBefore)
        f.setTopMargin(px(state.spaceBefore));
    if (state.spaceAfter)
        f.setBottomMargin(px(state.spaceAfter));
    if (state.lineSpacing > 0 && state.lineMultiple)
        f.setLineHeight(state.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
    else if (state.lineSpacing > 0)
        f.setLineHeight(px(state.lineSpacing), QTextBlockFormat::MinimumHeight);
    else if (state.lineSpacing < 0)
        f.setLineHeight(px(-state.lineSpacing), QTextBlockFormat::FixedHeight);
    if (state.pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (state.keepTogether)
        f.setNonBreakableLines(true);
    if (state.keepNext)
        f.setProperty(TextProperties::KeepWithNext, true);
    const QColor shade = color(state.shading);
    if (shade.isValid())
        f.setBackground(shade);
    // RTF measures tab stops from the margin, Qt from where the line starts: the first line's
    // start is taken, as tabs mostly stand in first lines (list numbers, form labels). A
    // hanging indent is a tab stop too: the tab after a list number goes to the text's indent.
    const int lineStart = state.leftIndent + state.firstIndent;
    if (!state.tabs.empty() || state.firstIndent < 0) {
        QList<QTextOption::Tab> tabs;
        for (const rtf::TabStop &tab : state.tabs) {
            static const QTextOption::TabType types[] = {
                QTextOption::LeftTab, QTextOption::CenterTab, QTextOption::RightTab, QTextOption::DelimiterTab};
            if (tab.position <= lineStart)
                continue;
            tabs.append(QTextOption::Tab(px(tab.position - lineStart), types[std::clamp(int(tab.kind), 0, 3)],
                tab.kind == 3 ? QChar(u',') : QChar()));
        }
        if (state.firstIndent < 0)
            tabs.append(QTextOption::Tab(px(-state.firstIndent), QTextOption::LeftTab));
        std::sort(tabs.begin(), tabs.end(),
            [](const QTextOption::Tab &a, const QTextOption::Tab &b) { return a.position < b.position; });
        f.setTabPositions(tabs);
    }
    return f;
}

QString RtfDocumentBuilder::familyOf(int fontNumber)
{
    auto known = m_families.constFind(fontNumber);
    if (known != m_families.constEnd())
        return *known;
    const auto font = m_model.fonts.constFind(fontNumber);
    QString family;
    if (font != m_model.fonts.constEnd())
        family = m_faces == RtfFaces::AsWritten ? font->name
                                                : DocumentFonts::familyFor(font->name, font->alternative, font->family);
    m_families.insert(fontNumber, family);
    return family;
}

bool RtfDocumentBuilder::sameBox(const rtf::Block &a, const rtf::Block &b)
{
    if (a.table || b.table)
        return false;
    const rtf::ParaState &x = a.paragraph.format, &y = b.paragraph.format;
    auto drawn = [](const rtf::Border &border) { return border.set && border.width > 0; };
    if (std::none_of(std::begin(x.borders), std::end(x.borders), drawn))
        return false;
    for (int side = 0; side < 5; ++side) {
        const rtf::Border &p = x.borders[side], &q = y.borders[side];
        if (drawn(p) != drawn(q) || (drawn(p) && (p.width != q.width || p.style != q.style || p.color != q.color)))
            return false;
    }
    return x.leftIndent == y.leftIndent && x.rightIndent == y.rightIndent;
}

bool RtfDocumentBuilder::setBorders(
    QTextBlockFormat &f, const rtf::ParaState &state, bool joinAbove, bool joinBelow) const
{
    const rtf::Border none;
    const rtf::Border sides[4] = {joinAbove ? none : state.borders[rtf::Top], state.borders[rtf::Left],
        joinBelow ? state.borders[4] : state.borders[rtf::Bottom], state.borders[rtf::Right]};
    if (std::none_of(std::begin(sides), std::end(sides), [](const rtf::Border &b) { return b.set && b.width > 0; }))
        return false;
    QList<QPen> pens;
    QList<qreal> spaces;
    for (const rtf::Border &b : sides) {
        if (!b.set || b.width <= 0) {
            pens.append(QPen(Qt::NoPen));
            spaces.append(0);
            continue;
        }
        const QColor c = color(b.color);
        QPen pen(c.isValid() ? c : QColor(Qt::black), b.width);
        pen.setStyle(b.style == 2 ? Qt::DotLine : b.style == 3 ? Qt::DashLine : Qt::SolidLine);
        pen.setCapStyle(Qt::FlatCap);
        pens.append(pen);
        spaces.append(b.space);
    }
    // Within a box the side borders reach over the space to the neighbouring paragraph.
    spaces.append(joinAbove ? state.spaceBefore : 0);
    spaces.append(joinBelow ? state.spaceAfter : 0);
    f.setProperty(TextProperties::ParagraphBorders, QVariant::fromValue(pens));
    f.setProperty(TextProperties::ParagraphBorderSpace, QVariant::fromValue(spaces));
    // The border and its distance from the text come between this paragraph and its neighbours.
    if (pens[0].style() != Qt::NoPen)
        f.setTopMargin(px(state.spaceBefore + sides[0].space + sides[0].width));
    if (pens[2].style() != Qt::NoPen)
        f.setBottomMargin(px(state.spaceAfter + sides[2].space + sides[2].width));
    if (m_document)
        m_document->setProperty(TextProperties::HasParagraphBorders, true);
    return true;
}

QColor RtfDocumentBuilder::color(int index) const
{
    if (index < 0 || size_t(index) >= m_model.colors.size())
        return QColor();
    return m_model.colors[size_t(index)];
}
