#pragma once

#include "richtext/PageSetup.h"
#include "rtf/RtfFileTables.h"
#include "rtf/RtfListTables.h"
#include "rtf/RtfModel.h"
#include "rtf/RtfPictureReader.h"
#include "rtf/RtfTableStack.h"
#include "rtf/RtfTextDecoder.h"

#include <QByteArray>

#include <limits>
#include <memory>
#include <string>
#include <vector>

struct RtfToken;
class RtfTokenizer;

// The state machine behind RtfReader: takes the tokens of RTF bytes (RtfTokenizer) and
// builds an rtf::Model. Linear in the input: groups deeper than a limit share their parent's
// state, numbers are clamped, \bin data is skipped by its length, and tables are capped in
// width (RtfTableStack).
class RtfParser
{
public:
    RtfParser();
    ~RtfParser();

    void parse(const QByteArray &data);

    rtf::Model &model() { return m_model; }
    const PageSetup &pageSetup() const { return m_page; }

    static constexpr int MaxDepth = 500;
    static constexpr int MaxCellsPerRow = RtfRowDefinition::MaxCellsPerRow;
    static constexpr qsizetype MaxPictureBytes = RtfPictureReader::MaxPictureBytes;

private:
    enum class Dest : quint8 {
        Normal,
        Skip,
        FontTable,
        FontAlternative,
        FieldInstruction,
        ListTable,
        LevelText,
        ColorTable,
        Picture
    };

    // Body, header, footer or footnote: the paragraphs and tables, and the paragraph being filled.
    struct Story {
        explicit Story(RtfRowDefinition &definition) : tables(definition) { }
        RtfTableStack tables;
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
        bool ownsField = false;       // a \field group: it ends the field
        bool ownsInstruction = false; // a \fldinst group
        qint8 pageField = 0;          // inside a page number field (rtf::CharState::pageField)
    };

    void token(const RtfToken &token, RtfTokenizer &tokenizer);
    void controlWord(QByteArrayView word, bool hasParam, int param, RtfTokenizer &tokenizer);
    void dispatch(int kind, int id, bool hasParam, int param, RtfTokenizer &tokenizer);
    void controlSymbol(char c);
    void destinationWord(int id);
    void storyDestination(int id);
    void charWord(int id, bool hasParam, int param);
    void documentWord(int id, int param);
    void specialWord(int id);
    void structureWord(int id);

    void openGroup();
    void closeGroup();
    void textByte(char c);
    void textBytes(QByteArrayView bytes);
    void queueBytes(QByteArrayView bytes);
    // The text bytes waiting in the decoder, as text of the current group.
    void flushBytes()
    {
        if (m_text.waiting())
            appendText(m_text.take());
    }
    void appendText(const QString &text);
    QString symbolsAsUnicode(const QString &text) const;
    void appendUnicode(int code);
    void appendPicture();
    void appendPageField(const rtf::CharState &format, qint8 kind);
    int codePageOf(int font);

    void endParagraph(bool force, int atLevel = -1);
    Story *newStory();
    void finishStory(Story &story);

    Group &g() { return m_stack.back(); }

    rtf::Model m_model;
    PageSetup m_page;
    bool m_sectionPageSeen = false;
    std::vector<Group> m_stack;
    int m_overflowDepth = 0;

    RtfRowDefinition m_rowDefinition;
    Story m_body;
    std::vector<std::unique_ptr<Story>> m_stories;
    // The first section's headers and footers: for all pages, left, right and first pages.
    enum Slot {
        AllPages,
        LeftPages,
        RightPages,
        FirstPage,
        SlotCount
    };
    Story *m_headerStories[SlotCount] = {};
    Story *m_footerStories[SlotCount] = {};
    std::vector<rtf::Block> m_headerBlocks[SlotCount];
    std::vector<rtf::Block> m_footerBlocks[SlotCount];
    void takeHeadersAndFooters();
    QByteArray m_fieldInstruction;
    bool m_fieldFormatSet = false;
    rtf::CharState m_fieldFormat; // the format of a page number field's shown result
    std::vector<Story *> m_footnoteStories;
    std::vector<rtf::Block> m_footnotes;

    RtfTextDecoder m_text;
    std::string m_run; // a run of text as the tokenizer gives it
    int m_codePage = 1252;
    // The code page of the font codePageOf() was last asked about.
    static constexpr int NoFont = std::numeric_limits<int>::min();
    int m_codePageFont = NoFont;
    int m_fontCodePage = 0;
    char16_t m_highSurrogate = 0;
    bool m_starPending = false;
    bool m_atGroupStart = false;
    bool m_skipNextWord = false;
    bool m_documentClosed = false; // the outermost group ended

    RtfFileTables m_tables{m_model, m_text};
    RtfPictureReader m_picture;
    RtfListTables m_lists;

    bool m_pendingPageBreak = false;
    bool m_bodyStarted = false; // a body paragraph ended: the page set-up is settled
    qint8 m_pendingTabKind = 0;
    int m_paraBorder = -1; // the paragraph border the border words describe: PBrdrT.. less PBrdrT
};
