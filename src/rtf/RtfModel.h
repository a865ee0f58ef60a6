#pragma once

// What the RTF reader collects before it writes a QTextDocument: paragraphs and tables, with
// the formatting as the file stated it. Tables need the whole table before the grid of a
// QTextTable can be chosen, so the reader does not write into the document directly.

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

#include <memory>
#include <vector>

namespace rtf {

struct Border {
    bool set = false; // the file said something about this side
    int width = 0;    // twips; 0 with `set`: no border
    int style = 0;    // 0 single, 1 double, 2 dotted, 3 dashed
    int color = -1;
    int space = 0; // \brsp: twips between a paragraph's border and its text

    friend bool operator==(const Border &, const Border &) = default;
};

enum Side {
    Top,
    Left,
    Bottom,
    Right,
    InnerH,
    InnerV
};

struct CharState {
    int font = -1; // font number of the file; -1: the default font
    int size = 24; // half-points
    int fg = -1;   // colour table index; -1 or 0: automatic
    int bg = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool caps = false;
    bool smallCaps = false;
    bool hidden = false;
    bool isProtected = false;
    qint8 vpos = 0;      // 1 superscript, 2 subscript
    qint8 pageField = 0; // a page number field: 1 this page's number, 2 the number of pages
    qint16 spacing = 0;  // \expndtw: twips added after each character (negative: condensed)

    friend bool operator==(const CharState &, const CharState &) = default;
};

struct TabStop {
    int position = 0; // twips
    qint8 kind = 0;   // 0 left, 1 centre, 2 right, 3 decimal

    friend bool operator==(const TabStop &, const TabStop &) = default;
};

struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justify
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0; // \sl: 0 single, > 0 at least (or multiple), < 0 exactly
    bool lineMultiple = false;
    bool keepNext = false;
    bool keepTogether = false;
    bool pageBreakBefore = false;
    bool inTable = false;
    int nesting = 0;  // \itap; with \intbl at least 1
    int shading = -1; // colour table index of the paragraph background
    std::vector<TabStop> tabs;
    Border borders[5];            // top, left, bottom, right (as Side), and between paragraphs
    int style = 0;                // \s: the paragraph style's number
    int list = 0;                 // \ls: the list override the paragraph is numbered in; 0 none
    int listLevel = 0;            // \ilvl
    bool contextualSpace = false; // no space between this and paragraphs of its style

    int level() const { return inTable ? std::max(nesting, 1) : nesting; }

    friend bool operator==(const ParaState &, const ParaState &) = default;
};

struct Run {
    QString text;
    CharState format;
    int image = -1; // index into Model::images; the text is then empty
};

struct Picture {
    QImage image;  // null: the kind cannot be shown, draw an empty frame
    int width = 0; // twips, as shown
    int height = 0;
};

struct Table;

struct Paragraph {
    ParaState format;
    CharState endFormat;   // the format at the paragraph mark: the height of an empty line
    bool listText = false; // the file wrote the number or bullet (\listtext, \pntext)
    std::vector<Run> runs;
};

struct Block {
    Paragraph paragraph;
    std::unique_ptr<Table> table; // set: this block is a table, `paragraph` unused
};

struct CellDef {
    int right = 0; // \cellx: right edge relative to the left margin
    bool mergeFirst = false;
    bool merged = false;
    bool vMergeFirst = false;
    bool vMerged = false;
    Border borders[4];
    int shading = -1;       // colour table index
    int shadingPercent = 0; // \clshdng in hundredths of a per cent
    int vAlign = 0;         // 0 top, 1 centre, 2 bottom
};

struct RowDef {
    int left = 0;
    int gap = 0;
    int align = 0; // 0 left, 1 centre, 2 right
    int height = 0;
    Border borders[6];
    std::vector<CellDef> cells;
};

struct Cell {
    std::vector<Block> blocks;
};

struct Row {
    RowDef def;
    std::vector<Cell> cells;
};

struct Table {
    std::vector<Row> rows;
};

struct Font {
    QString name;
    QString alternative; // \falt: the face to use when `name` is missing
    int codePage = 0;    // 0: the document's
    int family = 0;      // 0 any, 1 serif, 2 sans, 3 mono, 4 script, 5 decorative

    bool operator==(const Font &) const = default;
};

// Everything read from one file.
struct Model {
    std::vector<Block> body;
    std::vector<Block> header; // every page, or with facingPages the right-hand ones
    std::vector<Block> footer;
    std::vector<Block> headerFirst; // page 1 with titlePage
    std::vector<Block> footerFirst;
    std::vector<Block> headerLeft; // left-hand pages with facingPages
    std::vector<Block> footerLeft;
    bool titlePage = false;   // \titlepg: page 1 has a header and footer of its own
    bool facingPages = false; // \facingp: left-hand pages have theirs
    QHash<int, Font> fonts;
    std::vector<QColor> colors; // invalid: automatic
    std::vector<Picture> pictures;
    int defaultFont = 0;
    int defaultTab = 720;
};

} // namespace rtf
