#pragma once

#include "rtf/RtfFaces.h"
#include "rtf/RtfModel.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextTableCellFormat>

#include <array>
#include <map>
#include <memory>
#include <optional>

#include <unordered_map>
#include <vector>

class QTextDocument;
class QTextTable;
class RtfCellGrid;
struct RtfPlacedCell;

// Writes what the RTF reader collected into a QTextDocument. A table's grid is the union of
// the cell edges of all its rows, and each cell spans the grid columns it covers, since RTF
// rows carry their own edges and QTextTable has one grid.
class RtfDocumentBuilder
{
public:
    RtfDocumentBuilder(const rtf::Model &model, int textWidth, RtfFaces faces = RtfFaces::Available);

    // Fills `document` (empty, laid out on LayoutUnits::device()) with `blocks`.
    void build(QTextDocument &document, const std::vector<rtf::Block> &blocks);

    static constexpr int MaxGridColumns = 64;
    // Table cells in one document: beyond this, rows become lines of tab-separated text so
    // that a hostile file cannot make the layout explode.
    static constexpr int MaxCells = 200000;
    // Qt lays nested tables out again for every pass over their parent, so each level of
    // nesting multiplies the work; deeper tables are written as lines of text.
    static constexpr int MaxNesting = 5;

private:
    // The document's defaults and the edit block, from the first block (null: there is none).
    void begin(QTextDocument &document, const rtf::Block *first);
    void end();
    // Where writing a list of blocks stands between two of them.
    struct Flow {
        bool fresh = true; // the cursor stands in an empty block nobody wrote to yet
        bool lastWasTable = false;
    };
    // `fresh`: the cursor stands in an empty block to write the first paragraph into (else the
    // first paragraph starts a block of its own).
    void writeBlocks(QTextCursor &cursor, const std::vector<rtf::Block> &blocks, bool fresh = true);
    void writeBlocks(QTextCursor &cursor, const std::vector<rtf::Block> &blocks, size_t from, size_t to, Flow &flow);
    void endBlocks(QTextCursor &cursor, const Flow &flow);
    void writeParagraph(QTextCursor &cursor, const rtf::Paragraph &paragraph, bool fresh);
    void writeTable(QTextCursor &cursor, const rtf::Table &table);
    // `edges`: rowEdges of each row of the table.
    void writeTableRows(QTextCursor &cursor, const rtf::Table &table, size_t begin, size_t end,
        const std::vector<int> &grid, const std::vector<std::vector<int>> &edges);
    // A cell of a QTextTable in reading order: a placed cell, the spacer of a row's height
    // (spacerRow), or an empty square of the grid.
    struct TableCell {
        const RtfPlacedCell *placed = nullptr;
        int spacerRow = -1;
    };
    // The cells of the table in reading order; empty when placed cells overlap.
    static std::vector<TableCell> readingOrder(const RtfCellGrid &cells, int columns, bool heights);
    // Writes the cell's content from `start`, its first position, where it ends.
    int writeCell(const RtfPlacedCell &cell, int start, int rows);
    void writeSpacer(int position, int height);
    void whitenAutomaticText(QTextTable &table, const RtfPlacedCell &cell);
    // The format of a placed cell (borders, padding, shading, alignment, spans), made once
    // for each set of inputs.
    const QTextTableCellFormat &cellFormat(const RtfPlacedCell &cell, int rows);
    void setCellFormat(QTextTableCellFormat &format, const RtfPlacedCell &cell, const rtf::Border &top,
        const rtf::Border &left, const rtf::Border &bottom, const rtf::Border &right) const;
    QBrush borderBrush(const rtf::Border &border) const;
    QColor cellShade(const rtf::CellDef &def) const;
    void writeRowsAsText(QTextCursor &cursor, const rtf::Table &table, size_t begin, size_t end);
    void markFiller(QTextCursor &cursor);
    // mergeBlockCharFormat, which in the first block of a cell being written also sets the
    // cell's own format (m_cellFormat).
    // `state`: what `format` was made from, when it was, for reusing the merged format.
    void mergeBlockChars(QTextCursor &cursor, const QTextCharFormat &format, const rtf::CharState *state = nullptr);
    static void dropSpaceWithinStyle(
        QTextCursor &cursor, const rtf::ParaState &format, const rtf::Block *before, const rtf::Block *after);
    static void appendRuns(const std::vector<rtf::Block> &blocks, std::vector<rtf::Run> &runs);
    std::vector<int> rowEdges(const rtf::Row &row) const;

    // Made once for each state (madeOnce).
    const QTextCharFormat &charFormat(const rtf::CharState &state);
    const QTextBlockFormat &blockFormat(const rtf::ParaState &state);
    QTextCharFormat makeCharFormat(const rtf::CharState &state);
    QTextBlockFormat makeBlockFormat(const rtf::ParaState &state) const;
    // The paragraph's borders and the room they take; within a box of paragraphs (joined
    // above or below) no top or bottom border but \brdrbtw. False: the paragraph has none.
    bool setBorders(QTextBlockFormat &f, const rtf::ParaState &state, bool joinAbove, bool joinBelow) const;
    static bool sameBox(const rtf::Block &a, const rtf::Block &b);
    QColor color(int index) const;
    // The face to ask for the file's font `fontNumber` (DocumentFonts::familyFor); empty
    // when the file has no such font.
    QString familyOf(int fontNumber);

    struct StateHash {
        size_t operator()(const rtf::CharState &s) const noexcept;
        size_t operator()(const rtf::ParaState &s) const noexcept;
    };
    // A cell's format (one of m_cellFormats) with a paragraph's end format.
    using CellChars = std::pair<const QTextCharFormat *, rtf::CharState>;
    struct CellCharsHash {
        size_t operator()(const CellChars &key) const noexcept
        {
            return StateHash()(key.second) * 31u + std::hash<const void *>()(key.first);
        }
    };

    const rtf::Model &m_model;
    int m_textWidth;
    RtfFaces m_faces;
    QTextDocument *m_document = nullptr;
    // The document being built in steps, where its top level stands.
    std::optional<QTextCursor> m_cursor;
    Flow m_flow;
    // The cursor writing the cells at each depth of nesting (writeCell).
    std::vector<std::unique_ptr<QTextCursor>> m_cellCursors;
    std::unordered_map<rtf::CharState, QTextCharFormat, StateHash> m_formats;
    std::unordered_map<rtf::ParaState, QTextBlockFormat, StateHash> m_blockFormats;
    // The formats last asked for (entries of the two above, which do not move).
    const std::pair<const rtf::CharState, QTextCharFormat> *m_lastChars = nullptr;
    const std::pair<const rtf::ParaState, QTextBlockFormat> *m_lastBlock = nullptr;
    QHash<int, QString> m_families;
    // A filler's formats and a row spacer's for each height, made once.
    QTextCharFormat m_tinyChars;
    QTextBlockFormat m_fillerBlock;
    std::unordered_map<int, QTextBlockFormat> m_spacers;
    const std::pair<const int, QTextBlockFormat> *m_lastSpacer = nullptr;
    // Four borders (set, width, style, colour), gap, shading, shading per cent, vertical
    // alignment, row and column span.
    using CellKey = std::array<int, 22>;
    std::map<CellKey, QTextTableCellFormat> m_cellFormats;
    const std::pair<const CellKey, QTextTableCellFormat> *m_lastCell = nullptr;
    std::unordered_map<CellChars, QTextCharFormat, CellCharsHash> m_cellChars;
    // The format of the cell being written until its first block got it, and where that
    // block starts.
    const QTextCharFormat *m_cellFormat = nullptr;
    int m_cellStart = -1;
    int m_cells = 0;
    int m_depth = 0;
    // The cells being written were made as they are (not merged after): see mergeBlockChars.
    bool m_freshCells = false;
};
