#include "rtf/RtfParser.h"

#include "rtf/RtfControlWords.h"
#include "rtf/RtfFormatWords.h"
#include "rtf/RtfTokenizer.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>
#include <utility>

using namespace RtfControlWords;

namespace {

// The character a special control word stands for; 0 for the words that give structure.
char16_t specialCharacter(int id)
{
    switch (id) {
    case SLine:
        return QChar::LineSeparator;
    case STab:
        return u'\t';
    case SEmDash:
        return 0x2014;
    case SEnDash:
        return 0x2013;
    case SBullet:
        return 0x2022;
    case SLQuote:
        return 0x2018;
    case SRQuote:
        return 0x2019;
    case SLDblQuote:
        return 0x201C;
    case SRDblQuote:
        return 0x201D;
    case SEmSpace:
        return 0x2003;
    case SEnSpace:
        return 0x2002;
    case SQmSpace:
        return 0x2005;
    case SZwj:
        return 0x200D;
    case SZwnj:
        return 0x200C;
    default:
        return 0;
    }
}

} // namespace

RtfParser::RtfParser() : m_body(m_rowDefinition)
{
    Group root;
    root.story = &m_body;
    m_stack.push_back(root);
}

RtfParser::~RtfParser() = default;

void RtfParser::parse(const QByteArray &data)
{
    RtfTokenizer tokenizer(data);
    RtfToken next;
    // What follows the brace that closes the document's group is no part of it.
    while (!m_documentClosed && tokenizer.next(next)) {
        token(next, tokenizer);
    }
    flushBytes();
    while (m_stack.size() > 1)
        closeGroup();
    finishStory(m_body);
    m_model.body = m_body.tables.takeBlocks();
    takeHeadersAndFooters();
    std::move(m_footnotes.begin(), m_footnotes.end(), std::back_inserter(m_model.body));
    m_page.normalize();
}

void RtfParser::token(const RtfToken &token, RtfTokenizer &tokenizer)
{
    switch (token.type) {
    case RtfToken::Type::GroupStart:
        flushBytes();
        openGroup();
        break;
    case RtfToken::Type::GroupEnd:
        flushBytes();
        closeGroup();
        break;
    case RtfToken::Type::ControlWord:
        controlWord(token.text, token.hasParameter, token.parameter, tokenizer);
        break;
    case RtfToken::Type::ControlSymbol:
        if (token.symbol == '\r' || token.symbol == '\n') {
            // A backslash before a line break ends the paragraph, as \par does.
            flushBytes();
            specialWord(SPar);
        } else {
            controlSymbol(token.symbol);
        }
        break;
    case RtfToken::Type::HexByte:
    case RtfToken::Type::Text: {
        const QByteArrayView bytes = token.type == RtfToken::Type::Text ? token.text : QByteArrayView(&token.symbol, 1);
        if (g().dest != Dest::Normal) {
            textBytes(bytes);
            break;
        }
        // The text of the document goes on to the next group, control word or symbol: it is
        // taken at once, not a token for each byte of Cyrillic.
        m_run.assign(bytes.data(), size_t(bytes.size()));
        tokenizer.appendText(m_run);
        textBytes(QByteArrayView(m_run.data(), qsizetype(m_run.size())));
        break;
    }
    case RtfToken::Type::Binary:
        if (g().dest == Dest::Picture && m_overflowDepth == 0)
            m_picture.binary(token.text);
        break;
    }
}

// ---- groups ------------------------------------------------------------------------------

void RtfParser::openGroup()
{
    m_starPending = false;
    m_skipNextWord = false;
    m_atGroupStart = true;
    if (m_stack.size() >= MaxDepth) {
        ++m_overflowDepth;
        return;
    }
    Group next = g();
    next.ownsStory = next.ownsPicture = next.ownsFont = next.ownsField = next.ownsInstruction = false;
    m_stack.push_back(std::move(next));
}

void RtfParser::closeGroup()
{
    m_starPending = false;
    m_skipNextWord = false;
    m_atGroupStart = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return;
    }
    if (m_stack.size() <= 1)
        return; // an extra closing brace: ignore it
    Group &top = g();
    if (top.ownsPicture)
        appendPicture();
    if (top.ownsFont) {
        m_tables.finishFont(m_codePage);
        m_codePageFont = NoFont;
    }
    if (top.ownsInstruction && m_stack.size() >= 2) {
        // The field's kind from the first word of its instruction.
        const QByteArray word = m_fieldInstruction.trimmed().split(' ').value(0).toUpper();
        const qint8 kind = word == "PAGE" ? 1 : (word == "NUMPAGES" || word == "SECTIONPAGES") ? 2 : 0;
        if (kind)
            m_stack[m_stack.size() - 2].pageField = kind;
    }
    if (top.ownsField && top.pageField && top.dest == Dest::Normal)
        appendPageField(m_fieldFormatSet ? m_fieldFormat : top.chr, top.pageField);
    if (top.ownsStory)
        finishStory(*top.story);
    m_stack.pop_back();
    if (m_stack.size() == 1)
        m_documentClosed = true;
}

// ---- text --------------------------------------------------------------------------------

void RtfParser::textByte(char c)
{
    textBytes(QByteArrayView(&c, 1));
}

void RtfParser::textBytes(QByteArrayView bytes)
{
    m_atGroupStart = false;
    switch (g().dest) {
    case Dest::Normal:
        if (!g().chr.hidden)
            queueBytes(bytes);
        break;
    case Dest::FontTable:
        for (const char c : bytes)
            m_tables.fontByte(c, m_codePage);
        m_codePageFont = NoFont; // a font's entry may have been stored
        break;
    case Dest::FontAlternative:
        for (const char c : bytes)
            m_tables.alternativeByte(c);
        break;
    case Dest::FieldInstruction:
        m_fieldInstruction.append(bytes.first(std::min<qsizetype>(bytes.size(), 256 - m_fieldInstruction.size())));
        break;
    case Dest::LevelText:
        for (const char c : bytes)
            m_lists.levelTextChar(char16_t(uchar(c)));
        break;
    case Dest::ListTable:
        break;
    case Dest::ColorTable:
        for (const char c : bytes)
            m_tables.colourByte(c);
        break;
    case Dest::Picture:
        for (const char c : bytes) {
            if (std::isxdigit(uchar(c)))
                m_picture.hexDigit(c);
        }
        break;
    case Dest::Skip:
        break;
    }
}

void RtfParser::queueBytes(QByteArrayView bytes)
{
    // Control characters other than the tab are no text; a run mostly has none.
    const auto control = [](char c) { return uchar(c) < 0x20 && c != '\t'; };
    const int codePage = codePageOf(g().chr.font);
    if (!m_text.accepts(codePage))
        flushBytes();
    if (std::none_of(bytes.begin(), bytes.end(), control)) {
        m_text.append(bytes, codePage);
        return;
    }
    for (const char c : bytes) {
        if (!control(c))
            m_text.append(QByteArrayView(&c, 1), codePage);
    }
}

int RtfParser::codePageOf(int font)
{
    // Text comes in many short pieces in one font: the last answer is kept until the font
    // table or the document's code page changes (m_codePageFont = NoFont).
    if (font == m_codePageFont)
        return m_fontCodePage;
    auto it = m_model.fonts.constFind(font < 0 ? m_model.defaultFont : font);
    m_codePageFont = font;
    m_fontCodePage = it != m_model.fonts.constEnd() && it->codePage != 0 ? it->codePage : m_codePage;
    return m_fontCodePage;
}

// Bullets written in the Symbol and Wingdings faces (bytes, or their private-use code points),
// as the Unicode characters they show; other text, and other faces' text, as it is.
QString RtfParser::symbolsAsUnicode(const QString &text) const
{
    // The font first: most text is in neither face, and then its characters need no look.
    const int number = m_stack.back().chr.font;
    const auto font = m_model.fonts.constFind(number < 0 ? m_model.defaultFont : number);
    const QString name = font == m_model.fonts.constEnd() ? QString() : font->name;
    const bool symbol = name.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
    const bool wingdings = name.startsWith(QLatin1String("Wingdings"), Qt::CaseInsensitive);
    if (!symbol && !wingdings)
        return text;
    const bool candidate = std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() == 0xB7 || c.unicode() == 0xA7 || c.unicode() == 0xD8 || c.unicode() == 0xFC
            || (c.unicode() >= 0xF000 && c.unicode() <= 0xF0FF);
    });
    if (!candidate)
        return text;
    QString out = text;
    for (QChar &c : out) {
        char16_t u = c.unicode();
        if (u >= 0xF000 && u <= 0xF0FF)
            u -= 0xF000;
        if (u == 0xB7 && symbol)
            c = QChar(0x2022); // bullet
        else if (u == 0xA7 && wingdings)
            c = QChar(0x25AA); // small square
        else if (u == 0xD8 && wingdings)
            c = QChar(0x27A2); // arrowhead
        else if (u == 0xFC && wingdings)
            c = QChar(0x2713); // check mark
    }
    return out;
}

void RtfParser::appendText(const QString &original)
{
    if (original.isEmpty() || g().dest != Dest::Normal || g().chr.hidden)
        return;
    const QString text = symbolsAsUnicode(original);
    if (g().pageField) {
        // The result a page number field was saved with: the number is drawn on each page.
        if (!m_fieldFormatSet)
            m_fieldFormat = g().chr;
        m_fieldFormatSet = true;
        return;
    }
    m_highSurrogate = 0; // a high surrogate not followed by its pair: drop it
    Story &story = *g().story;
    std::vector<rtf::Run> &runs = story.paragraph.runs;
    if (!runs.empty() && runs.back().image < 0 && runs.back().format == g().chr)
        runs.back().text += text;
    else
        runs.push_back(rtf::Run{text, g().chr, -1});
    story.paragraphOpen = true;
}

void RtfParser::appendUnicode(int code)
{
    if (code < 0)
        code += 65536;
    if (code < 0x20 || code > 0xFFFF)
        return code == 9 ? appendText(QStringLiteral("\t")) : void();
    const auto unit = char16_t(code);
    if (QChar::isHighSurrogate(unit)) {
        m_highSurrogate = unit;
        return;
    }
    if (QChar::isLowSurrogate(unit)) {
        if (!m_highSurrogate)
            return;
        const char16_t pair[2] = {m_highSurrogate, unit};
        m_highSurrogate = 0;
        appendText(QString(reinterpret_cast<const QChar *>(pair), 2));
        return;
    }
    appendText(QString(QChar(unit)));
}

void RtfParser::appendPageField(const rtf::CharState &format, qint8 kind)
{
    Story &story = *g().story;
    rtf::CharState chr = format;
    chr.pageField = kind;
    story.paragraph.runs.push_back(rtf::Run{QStringLiteral("1"), chr, -1});
    story.paragraphOpen = true;
}

void RtfParser::appendPicture()
{
    const Group *outer = m_stack.size() >= 2 ? &m_stack[m_stack.size() - 2] : nullptr;
    if (g().dest != Dest::Picture || !outer || outer->dest != Dest::Normal || outer->chr.hidden) {
        m_picture.discard();
        return;
    }
    rtf::Picture picture = m_picture.finish();
    if (m_model.pictures.size() >= 10000)
        return;
    m_model.pictures.push_back(std::move(picture));
    Story &story = *outer->story;
    story.paragraph.runs.push_back(rtf::Run{QString(), outer->chr, int(m_model.pictures.size() - 1)});
    story.paragraphOpen = true;
}

// ---- control words -----------------------------------------------------------------------

void RtfParser::controlSymbol(char c)
{
    if (c != '*')
        m_atGroupStart = false;
    switch (c) {
    case '*':
        // Only at the start of a group does \* mark a destination; elsewhere it hides just
        // the control word after it.
        if (m_atGroupStart)
            m_starPending = true;
        else
            m_skipNextWord = true;
        return;
    case '{':
    case '}':
    case '\\':
        if (g().dest == Dest::Normal && !g().chr.hidden)
            queueBytes(QByteArrayView(&c, 1));
        else if (g().dest == Dest::FontTable)
            textByte(c);
        return;
    default:
        break;
    }
    flushBytes();
    switch (c) {
    case '~':
        appendText(QString(QChar(0x00A0)));
        break;
    case '_':
        appendText(QString(QChar(0x2011)));
        break;
    case '\t':
        specialWord(STab);
        break;
    default:
        break; // \- optional hyphen (the layout breaks lines itself), \| and \: unused
    }
}

void RtfParser::controlWord(QByteArrayView word, bool hasParam, int param, RtfTokenizer &tokenizer)
{
    const bool star = m_starPending;
    m_starPending = false;
    m_atGroupStart = false;
    if (m_skipNextWord) {
        m_skipNextWord = false;
        return;
    }
    const Command *command = RtfControlWords::find(std::string_view(word.data(), size_t(word.size())));
    if (!command || (star && command->kind != KDest)) {
        // An unknown destination marked as ignorable: its whole group goes.
        if (star) {
            flushBytes();
            g().dest = Dest::Skip;
        }
        return;
    }
    const Dest dest = g().dest;
    if (dest == Dest::Skip)
        return;
    if (dest == Dest::Normal || command->kind == KDest)
        flushBytes();
    dispatch(command->kind, command->id, hasParam, param, tokenizer);
}

void RtfParser::dispatch(int kind, int id, bool hasParam, int param, RtfTokenizer &tokenizer)
{
    const Dest dest = g().dest;
    switch (kind) {
    case KDest:
        destinationWord(id);
        break;
    case KChar:
        charWord(id, hasParam, param);
        break;
    case KPara:
        if (dest != Dest::Normal)
            break;
        if (id >= PBrdrT && id <= PBrdrBtw) {
            // The border words that follow describe this paragraph border, not a table's.
            m_rowDefinition.clearBorderTarget();
            m_paraBorder = id - PBrdrT;
        } else {
            if (id == PPard)
                m_paraBorder = -1;
            RtfFormatWords::paragraph(g().para, id, param, m_pendingTabKind);
        }
        break;
    case KTable:
        if (dest != Dest::Normal)
            break;
        if (RtfRowDefinition::isBorderTarget(id))
            m_paraBorder = -1;
        if (m_paraBorder >= 0 && ((id >= TBrdrSingle && id <= TBrdrNone) || id == TBrsp)) {
            rtf::Border *borders = g().para.borders;
            if (m_paraBorder == PBox - PBrdrT) {
                for (int side = rtf::Top; side <= rtf::Right; ++side)
                    RtfRowDefinition::applyBorderWord(borders[side], id, param);
            } else {
                // PBrdrT.. PBrdrR are in the order of rtf::Side; \brdrbtw goes last.
                const int side = m_paraBorder == PBrdrBtw - PBrdrT ? 4 : m_paraBorder;
                RtfRowDefinition::applyBorderWord(borders[side], id, param);
            }
        } else {
            m_rowDefinition.word(id, param);
        }
        break;
    case KPage:
        documentWord(id, hasParam ? param : -1);
        break;
    case KPict:
        if (dest == Dest::Picture)
            m_picture.word(id, param);
        break;
    case KList:
        if (id == LLs && dest == Dest::Normal)
            g().para.list = std::max(param, 0);
        else if (dest == Dest::ListTable)
            m_lists.word(RtfListTables::Word(id - LList), param);
        break;
    case KSpecial:
        if (id == SU && hasParam) {
            if (dest == Dest::Normal && !g().chr.hidden)
                appendUnicode(param);
            else if (dest == Dest::LevelText)
                m_lists.levelTextChar(char16_t(param < 0 ? param + 65536 : param));
            tokenizer.skipFallback(g().uc);
        } else if (id != SU && dest == Dest::Normal) {
            specialWord(id);
        }
        break;
    }
}

void RtfParser::destinationWord(int id)
{
    Group &top = g();
    switch (id) {
    case DFontTable:
        top.dest = Dest::FontTable;
        break;
    case DColorTable:
        top.dest = Dest::ColorTable;
        m_tables.startColours();
        break;
    case DSkip:
        top.dest = Dest::Skip;
        break;
    case DListTable:
        top.dest = top.dest == Dest::Normal && top.story == &m_body ? Dest::ListTable : Dest::Skip;
        break;
    case DLevelText:
        if (top.dest == Dest::ListTable) {
            top.dest = Dest::LevelText;
            m_lists.startLevelText();
        } else {
            top.dest = Dest::Skip;
        }
        break;
    case DListText:
        if (top.dest == Dest::Normal)
            top.story->paragraph.listText = true;
        break;
    case DField:
        top.ownsField = true;
        top.pageField = 0;
        m_fieldFormatSet = false;
        break;
    case DFieldInstruction:
        if (top.dest == Dest::Normal) {
            top.dest = Dest::FieldInstruction;
            top.ownsInstruction = true;
            m_fieldInstruction.clear();
        } else {
            top.dest = Dest::Skip;
        }
        break;
    case DFontAlt:
        top.dest = top.dest == Dest::FontTable ? Dest::FontAlternative : Dest::Skip;
        break;
    case DPict:
        if (top.dest == Dest::Normal) {
            top.dest = Dest::Picture;
            top.ownsPicture = true;
            m_picture.start();
        } else {
            top.dest = Dest::Skip;
        }
        break;
    case DFootnote:
    case DHeader:
    case DHeaderL:
    case DHeaderR:
    case DHeaderF:
    case DFooter:
    case DFooterL:
    case DFooterR:
    case DFooterF:
        storyDestination(id);
        break;
    default:
        break; // DNormal: the group's content is shown
    }
}

RtfParser::Story *RtfParser::newStory()
{
    m_stories.push_back(std::make_unique<Story>(m_rowDefinition));
    Group &top = g();
    top.story = m_stories.back().get();
    top.ownsStory = true;
    top.para = rtf::ParaState();
    return top.story;
}

void RtfParser::storyDestination(int id)
{
    // Only the body has headers, footers and footnotes; elsewhere they are dropped.
    if (g().dest != Dest::Normal || g().story != &m_body) {
        g().dest = Dest::Skip;
        return;
    }
    Story *story = newStory();
    if (id == DFootnote) {
        // Footnotes go to the end of the body: their text is kept, if not at the page foot.
        m_footnoteStories.push_back(story);
        return;
    }
    const bool footer = id >= DFooter;
    const Slot slot = (id == DHeader || id == DFooter) ? AllPages
        : (id == DHeaderL || id == DFooterL)           ? LeftPages
        : (id == DHeaderR || id == DFooterR)           ? RightPages
                                                       : FirstPage;
    // The first section's are kept: later sections' pages are numbered on, but their headers
    // and footers are not told apart here.
    Story *&kept = (footer ? m_footerStories : m_headerStories)[slot];
    if (!kept)
        kept = story;
}

void RtfParser::charWord(int id, bool hasParam, int param)
{
    if (id == CF && g().dest == Dest::FontTable) {
        m_tables.startFont(param, m_codePage);
        m_codePageFont = NoFont;
        g().ownsFont = m_stack.size() > 1 && m_stack[m_stack.size() - 2].dest == Dest::FontTable;
    } else if (id == CUc) {
        g().uc = std::clamp(param, 0, 10);
    } else {
        RtfFormatWords::character(g().chr, id, hasParam, param);
    }
}

void RtfParser::documentWord(int id, int param)
{
    m_codePageFont = NoFont; // the document's code page, default font or a font entry may change
    if (RtfFormatWords::page(m_page, m_sectionPageSeen, m_bodyStarted, id, param))
        return;
    const bool has = param >= 0;
    switch (id) {
    case GAnsi:
        m_codePage = 1252;
        break;
    case GMac:
        m_codePage = 10000;
        break;
    case GPc:
        m_codePage = 437;
        break;
    case GPca:
        m_codePage = 850;
        break;
    case GAnsiCpg:
        if (has && param > 0)
            m_codePage = param;
        break;
    case GDeff:
        if (has)
            m_model.defaultFont = param;
        break;
    case GDefTab:
        if (has && param > 0)
            m_model.defaultTab = std::clamp(param, 36, MaxTwips);
        break;
    case GSbkNone:
        m_pendingPageBreak = false;
        break;
    case GTitlePg:
        if (!m_bodyStarted)
            m_model.titlePage = param != 0;
        break;
    case GFacingP:
        m_model.facingPages = param != 0;
        break;
    case GRed:
    case GGreen:
    case GBlue:
        if (g().dest == Dest::ColorTable)
            m_tables.colourWord(id, param);
        break;
    default:
        if (g().dest == Dest::FontTable)
            m_tables.fontWord(id, param);
        break;
    }
}

void RtfParser::specialWord(int id)
{
    if (g().dest != Dest::Normal)
        return;
    if (const char16_t c = specialCharacter(id))
        appendText(QString(QChar(c)));
    else
        structureWord(id);
}

// ---- paragraphs and tables ---------------------------------------------------------------

void RtfParser::structureWord(int id)
{
    Story &story = *g().story;
    int level = 1;
    switch (id) {
    case SPar:
        endParagraph(true);
        break;
    case SSect:
        endParagraph(true);
        if (&story == &m_body)
            m_pendingPageBreak = true;
        break;
    case SChpgn:
        appendPageField(g().chr, 1);
        break;
    case SPage:
        if (story.paragraphOpen)
            endParagraph(true);
        m_pendingPageBreak = true;
        break;
    case SNestCell:
        level = std::max(2, g().para.level());
        [[fallthrough]];
    case SCell:
        endParagraph(true, level);
        story.tables.endCell(level);
        break;
    case SNestRow:
        level = std::max(2, story.tables.depth());
        [[fallthrough]];
    case SRow:
        if (story.paragraphOpen)
            endParagraph(true, level);
        story.tables.endRow(level);
        break;
    default:
        break;
    }
}

void RtfParser::endParagraph(bool force, int atLevel)
{
    Story &story = *g().story;
    if (!force && !story.paragraphOpen)
        return;
    if (&story == &m_body)
        m_bodyStarted = true;
    story.tables.setLevel(atLevel >= 0 ? atLevel : g().para.level());
    rtf::Paragraph paragraph = std::move(story.paragraph);
    story.paragraph = rtf::Paragraph();
    story.paragraphOpen = false;
    paragraph.format = g().para;
    paragraph.endFormat = g().chr;
    if (paragraph.format.list > 0 && !paragraph.listText) {
        // Numbered from the list table: the writer left out the number itself.
        const QString label = m_lists.nextLabel(paragraph.format.list, paragraph.format.listLevel);
        if (!label.isEmpty()) {
            const rtf::CharState format = paragraph.runs.empty() ? paragraph.endFormat : paragraph.runs.front().format;
            paragraph.runs.insert(paragraph.runs.begin(), rtf::Run{label, format, -1});
        }
    }
    if (m_pendingPageBreak && &story == &m_body) {
        paragraph.format.pageBreakBefore = true;
        m_pendingPageBreak = false;
    }
    story.tables.container().push_back(rtf::Block{std::move(paragraph), nullptr});
}

void RtfParser::takeHeadersAndFooters()
{
    // \header serves every page; with facing pages \headerr the right-hand ones and \headerl
    // the left-hand ones, each falling back on the other kind when the file has only one.
    for (int part = 0; part < 2; ++part) {
        std::vector<rtf::Block> *blocks = part == 0 ? m_headerBlocks : m_footerBlocks;
        Story **stories = part == 0 ? m_headerStories : m_footerStories;
        std::vector<rtf::Block> &all = part == 0 ? m_model.header : m_model.footer;
        std::vector<rtf::Block> &left = part == 0 ? m_model.headerLeft : m_model.footerLeft;
        std::vector<rtf::Block> &first = part == 0 ? m_model.headerFirst : m_model.footerFirst;
        const bool hasRight = stories[RightPages] != nullptr;
        const bool hasAll = stories[AllPages] != nullptr;
        const bool hasLeft = stories[LeftPages] != nullptr;
        if (m_model.facingPages) {
            if (hasLeft)
                left = std::move(blocks[LeftPages]);
            all = std::move(blocks[hasRight ? RightPages : AllPages]);
            if (!hasLeft && hasAll && hasRight)
                left = std::move(blocks[AllPages]);
        } else {
            // Without facing pages Word shows \header, else the right-hand one.
            all = std::move(blocks[hasAll ? AllPages : hasRight ? RightPages : LeftPages]);
        }
        first = std::move(blocks[FirstPage]);
    }
}

void RtfParser::finishStory(Story &story)
{
    if (story.paragraphOpen)
        endParagraph(true);
    if (std::find(m_footnoteStories.begin(), m_footnoteStories.end(), &story) != m_footnoteStories.end()) {
        std::vector<rtf::Block> blocks = story.tables.takeBlocks();
        std::move(blocks.begin(), blocks.end(), std::back_inserter(m_footnotes));
    } else if (const auto slot = std::find(std::begin(m_headerStories), std::end(m_headerStories), &story);
               slot != std::end(m_headerStories)) {
        m_headerBlocks[slot - std::begin(m_headerStories)] = story.tables.takeBlocks();
    } else if (const auto footerSlot = std::find(std::begin(m_footerStories), std::end(m_footerStories), &story);
               footerSlot != std::end(m_footerStories)) {
        m_footerBlocks[footerSlot - std::begin(m_footerStories)] = story.tables.takeBlocks();
    } else {
        story.tables.setLevel(0);
    }
}
