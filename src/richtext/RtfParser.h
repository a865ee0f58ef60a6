#pragma once

#include "richtext/PageSetup.h"
#include "richtext/RtfModel.h"

#include <QByteArray>
#include <QStringDecoder>

#include <unordered_map>

// The tokenizer and state machine behind RtfReader: turns RTF bytes into an rtf::Model.
// Linear in the input: groups deeper than a limit share their parent's state, numbers are
// clamped, \bin data is skipped by its length, and tables are capped in width.
class RtfParser
{
public:
    RtfParser();
    ~RtfParser();

    void parse(const QByteArray &data);

    rtf::Model &model() { return m_model; }
    const PageSetup &pageSetup() const { return m_page; }

    static constexpr int MaxDepth = 500;
    static constexpr int MaxCellsPerRow = 63;
    static constexpr qsizetype MaxPictureBytes = qsizetype(256) * 1024 * 1024;

private:
    enum class Dest : quint8 { Normal, Skip, FontTable, ColorTable, Picture };
    enum class StoryKind : quint8 { Body, Header, Footer, Discard };

    struct Story {
        std::vector<rtf::Block> blocks;
        struct Level {
            rtf::Table table;
            rtf::Row row;
            rtf::Cell cell;
        };
        std::vector<Level> levels; // levels[k] holds the table of nesting level k + 1
        rtf::Paragraph paragraph;
        bool paragraphOpen = false; // text or a picture arrived since the last paragraph end
    };

    struct Group {
        rtf::CharState chr;
        rtf::ParaState para;
        int uc = 1;
        Dest dest = Dest::Normal;
        Story *story = nullptr;
        bool ownsStory = false;
        bool ownsPicture = false;
        bool ownsFont = false;
    };

    struct PictureState {
        QByteArray hex;
        QByteArray binary;
        int kind = 0; // 0 unknown, 1 png, 2 jpeg
        int w = 0, h = 0, wGoal = 0, hGoal = 0, scaleX = 100, scaleY = 100;
    };

    void controlWord(const char *word, int length, bool hasParam, int param);
    void controlSymbol(char c);
    void destinationWord(int id, int param);
    void charWord(int id, bool hasParam, int param);
    void paraWord(int id, int param);
    void tableWord(int id, bool hasParam, int param);
    void pageWord(int id, int param);
    void pictureWord(int id, int param);
    void specialWord(int id, int param);

    void openGroup();
    void closeGroup();
    void textByte(char c);
    void flushBytes();
    void appendText(const QString &text);
    void appendUnicode(int code);
    void appendPicture();
    int codePageOf(int font) const;
    void storeFont();
    QStringDecoder &decoderFor(int codePage);

    // Paragraph and table structure.
    void endParagraph(bool force, int atLevel = -1);
    void setLevel(Story &story, int level);
    void closeTopLevel(Story &story);
    void endCell(int level);
    void endRow(int level);
    std::vector<rtf::Block> &container(Story &story);
    void finishStory(Story &story);
    rtf::Border *borderTarget();

    Group &g() { return m_stack.back(); }

    rtf::Model m_model;
    PageSetup m_page;
    bool m_sectionPageSeen = false;
    std::vector<Group> m_stack;
    int m_overflowDepth = 0;

    Story m_body;
    std::vector<std::unique_ptr<Story>> m_stories;
    Story *m_headerStory = nullptr;
    Story *m_footerStory = nullptr;
    int m_headerRank = 0;
    int m_footerRank = 0;

    // Bytes waiting to be decoded with one code page: text bytes and \'hh.
    QByteArray m_bytes;
    int m_bytesCodePage = 0;
    int m_codePage = 1252;
    std::unordered_map<int, QStringDecoder> m_decoders;
    int m_skipBytes = 0;   // characters still to skip after \u
    char16_t m_highSurrogate = 0;
    bool m_starPending = false;
    bool m_atGroupStart = false;
    bool m_skipNextWord = false;
    std::vector<Story *> m_footnoteStories;
    std::vector<rtf::Block> m_footnotes;

    // Font table entry under construction.
    int m_fontNumber = 0;
    rtf::Font m_font;
    QByteArray m_fontName;
    bool m_fontPending = false;
    // Colour table entry under construction.
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;

    PictureState m_picture;
    qsizetype m_pictureBytes = 0;

    // Row definition: the last \trowd seen; kept per nesting level once a row used it.
    rtf::RowDef m_rowDef;
    bool m_rowDefFresh = false;
    std::vector<rtf::RowDef> m_levelDefs;
    int m_borderTarget = -1; // 0..3 cell sides, 10..15 row sides, -1 none
    rtf::CellDef m_cellDef;
    bool m_pendingPageBreak = false;
    bool m_bodyStarted = false; // a body paragraph ended: the page set-up is settled
    qint8 m_pendingTabKind = 0;
};
