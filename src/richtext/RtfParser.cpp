#include "richtext/RtfParser.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace {

enum Kind : quint8 { KDest, KChar, KPara, KTable, KPage, KPict, KSpecial };

enum Id : int {
    // destinations
    DFontTable, DColorTable, DSkip, DPict, DHeader, DHeaderL, DHeaderR, DHeaderF, DFooter, DFooterL,
    DFooterR, DFooterF, DFootnote, DNormal,
    // character
    CF, CFs, CB, CI, CUl, CUlNone, CStrike, CSuper, CSub, CNoSuperSub, CUp, CDn, CCaps, CSmallCaps,
    CCf, CCb, CHighlight, CPlain, CHidden, CProtect, CUc,
    // paragraph
    PPard, PQl, PQc, PQr, PQj, PLi, PRi, PFi, PSb, PSa, PSl, PSlMult, PKeepN, PKeep, PInTbl, PItap,
    PTx, PTqr, PTqc, PTqDec, PPageBb, PCbPat, PParaBorder,
    // table
    TRowd, TCellx, TClmgf, TClmrg, TClvmgf, TClvmrg, TClBrdrT, TClBrdrL, TClBrdrB, TClBrdrR,
    TTrBrdrT, TTrBrdrL, TTrBrdrB, TTrBrdrR, TTrBrdrH, TTrBrdrV, TBrdrSingle, TBrdrDouble,
    TBrdrDot, TBrdrDash, TBrdrW, TBrdrCf, TBrdrNone, TClCbPat, TClShdng, TClVertAlT,
    TClVertAlC, TClVertAlB, TTrLeft, TTrQl, TTrQc, TTrQr, TTrRh, TTrGaph,
    // page and document
    GPaperW, GPaperH, GMargL, GMargR, GMargT, GMargB, GLandscape, GHeaderY, GFooterY, GPgWsxn,
    GPgHsxn, GMargLsxn, GMargRsxn, GMargTsxn, GMargBsxn, GLndscpsxn, GAnsi, GMac, GPc, GPca,
    GAnsiCpg, GDeff, GDefTab, GSectd, GSbkNone, GSbkPage, GFCharset, GCpg, GFamRoman, GFamSwiss,
    GFamModern, GFamScript, GFamDecor, GRed, GGreen, GBlue,
    // picture
    XPng, XJpeg, XOtherBlip, XPicW, XPicH, XPicWGoal, XPicHGoal, XPicScaleX, XPicScaleY,
    // special characters and structure
    SPar, SSect, SLine, STab, SPage, SCell, SNestCell, SRow, SNestRow, SEmDash, SEnDash, SBullet,
    SLQuote, SRQuote, SLDblQuote, SRDblQuote, SEmSpace, SEnSpace, SQmSpace, SZwj, SZwnj, SU, SBin,
    SIgnore,
};

struct Command {
    Kind kind;
    int id;
};

const std::unordered_map<std::string_view, Command> &commands()
{
    static const std::unordered_map<std::string_view, Command> table = {
        {"fonttbl", {KDest, DFontTable}}, {"colortbl", {KDest, DColorTable}},
        {"pict", {KDest, DPict}},
        {"header", {KDest, DHeader}}, {"headerl", {KDest, DHeaderL}}, {"headerr", {KDest, DHeaderR}},
        {"headerf", {KDest, DHeaderF}}, {"footer", {KDest, DFooter}}, {"footerl", {KDest, DFooterL}},
        {"footerr", {KDest, DFooterR}}, {"footerf", {KDest, DFooterF}},
        // Destinations whose content is no text of the document.
        {"stylesheet", {KDest, DSkip}}, {"info", {KDest, DSkip}}, {"listtable", {KDest, DSkip}},
        {"listoverridetable", {KDest, DSkip}}, {"revtbl", {KDest, DSkip}}, {"rsidtbl", {KDest, DSkip}},
        {"generator", {KDest, DSkip}}, {"filetbl", {KDest, DSkip}}, {"footnote", {KDest, DFootnote}},
        {"annotation", {KDest, DSkip}}, {"atnid", {KDest, DSkip}}, {"atnauthor", {KDest, DSkip}},
        {"comment", {KDest, DSkip}}, {"xe", {KDest, DSkip}}, {"tc", {KDest, DSkip}},
        {"tcn", {KDest, DSkip}}, {"txe", {KDest, DSkip}}, {"fldinst", {KDest, DSkip}},
        {"nonshppict", {KDest, DSkip}}, {"nonesttables", {KDest, DSkip}}, {"shpinst", {KDest, DSkip}},
        {"objdata", {KDest, DSkip}}, {"objclass", {KDest, DSkip}}, {"objname", {KDest, DSkip}},
        {"datafield", {KDest, DSkip}}, {"themedata", {KDest, DSkip}},
        {"colorschememapping", {KDest, DSkip}}, {"latentstyles", {KDest, DSkip}},
        {"datastore", {KDest, DSkip}}, {"xmlnstbl", {KDest, DSkip}}, {"pgdsctbl", {KDest, DSkip}},
        {"mmathPr", {KDest, DSkip}}, {"bkmkstart", {KDest, DSkip}}, {"bkmkend", {KDest, DSkip}},
        {"docvar", {KDest, DSkip}}, {"userprops", {KDest, DSkip}}, {"template", {KDest, DSkip}},
        {"pn", {KDest, DSkip}}, {"pntxta", {KDest, DSkip}}, {"pntxtb", {KDest, DSkip}},
        {"falt", {KDest, DSkip}}, {"panose", {KDest, DSkip}}, {"fname", {KDest, DSkip}},
        {"listpicture", {KDest, DSkip}}, {"do", {KDest, DSkip}}, {"background", {KDest, DSkip}},
        {"private", {KDest, DSkip}}, {"picprop", {KDest, DSkip}}, {"blipuid", {KDest, DSkip}},
        {"formfield", {KDest, DSkip}}, {"author", {KDest, DSkip}}, {"operator", {KDest, DSkip}},
        {"title", {KDest, DSkip}}, {"subject", {KDest, DSkip}}, {"keywords", {KDest, DSkip}},
        {"doccomm", {KDest, DSkip}}, {"company", {KDest, DSkip}}, {"category", {KDest, DSkip}},
        {"ftnsep", {KDest, DSkip}}, {"ftnsepc", {KDest, DSkip}}, {"ftncn", {KDest, DSkip}},
        {"aftnsep", {KDest, DSkip}}, {"aftnsepc", {KDest, DSkip}}, {"aftncn", {KDest, DSkip}},
        {"sp", {KDest, DSkip}}, {"sn", {KDest, DSkip}}, {"sv", {KDest, DSkip}},
        {"wgrffmtfilter", {KDest, DSkip}}, {"fchars", {KDest, DSkip}}, {"lchars", {KDest, DSkip}},
        {"ud", {KDest, DNormal}}, {"upr", {KDest, DNormal}},
        {"mmath", {KDest, DSkip}}, {"passwordhash", {KDest, DSkip}}, {"ebcstart", {KDest, DSkip}},
        {"ebcend", {KDest, DSkip}}, {"protusertbl", {KDest, DSkip}}, {"atrfstart", {KDest, DSkip}},
        {"atrfend", {KDest, DSkip}}, {"dptxbxtext", {KDest, DNormal}},
        // Destinations whose content is shown.
        {"field", {KDest, DNormal}}, {"fldrslt", {KDest, DNormal}}, {"shp", {KDest, DNormal}},
        {"shprslt", {KDest, DNormal}}, {"shppict", {KDest, DNormal}},
        {"nesttableprops", {KDest, DNormal}}, {"listtext", {KDest, DNormal}},
        {"pntext", {KDest, DNormal}}, {"shptxt", {KDest, DNormal}}, {"result", {KDest, DNormal}},
        {"object", {KDest, DNormal}},

        {"f", {KChar, CF}}, {"fs", {KChar, CFs}}, {"b", {KChar, CB}}, {"i", {KChar, CI}},
        {"ul", {KChar, CUl}}, {"uld", {KChar, CUl}}, {"uldb", {KChar, CUl}}, {"ulw", {KChar, CUl}},
        {"uldash", {KChar, CUl}}, {"uldashd", {KChar, CUl}}, {"uldashdd", {KChar, CUl}},
        {"ulth", {KChar, CUl}}, {"ulwave", {KChar, CUl}}, {"ulhwave", {KChar, CUl}},
        {"ululdbwave", {KChar, CUl}}, {"ulldash", {KChar, CUl}}, {"ulthd", {KChar, CUl}},
        {"ulthdash", {KChar, CUl}}, {"ulnone", {KChar, CUlNone}}, {"strike", {KChar, CStrike}},
        {"striked", {KChar, CStrike}}, {"super", {KChar, CSuper}}, {"sub", {KChar, CSub}},
        {"nosupersub", {KChar, CNoSuperSub}}, {"up", {KChar, CUp}}, {"dn", {KChar, CDn}},
        {"caps", {KChar, CCaps}}, {"scaps", {KChar, CSmallCaps}}, {"cf", {KChar, CCf}},
        {"cb", {KChar, CCb}}, {"chcbpat", {KChar, CCb}}, {"highlight", {KChar, CHighlight}},
        {"plain", {KChar, CPlain}}, {"v", {KChar, CHidden}}, {"protect", {KChar, CProtect}},
        {"uc", {KChar, CUc}},

        {"pard", {KPara, PPard}}, {"ql", {KPara, PQl}}, {"qc", {KPara, PQc}}, {"qr", {KPara, PQr}},
        {"qj", {KPara, PQj}}, {"qd", {KPara, PQj}}, {"li", {KPara, PLi}}, {"lin", {KPara, PLi}},
        {"ri", {KPara, PRi}}, {"rin", {KPara, PRi}}, {"fi", {KPara, PFi}}, {"sb", {KPara, PSb}},
        {"sa", {KPara, PSa}}, {"sl", {KPara, PSl}}, {"slmult", {KPara, PSlMult}},
        {"keepn", {KPara, PKeepN}}, {"keep", {KPara, PKeep}}, {"intbl", {KPara, PInTbl}},
        {"itap", {KPara, PItap}}, {"tx", {KPara, PTx}}, {"tqr", {KPara, PTqr}},
        {"tqc", {KPara, PTqc}}, {"tqdec", {KPara, PTqDec}}, {"pagebb", {KPara, PPageBb}},
        {"cbpat", {KPara, PCbPat}}, {"brdrt", {KPara, PParaBorder}}, {"brdrb", {KPara, PParaBorder}},
        {"brdrl", {KPara, PParaBorder}}, {"brdrr", {KPara, PParaBorder}},
        {"box", {KPara, PParaBorder}}, {"brdrbtw", {KPara, PParaBorder}},

        {"trowd", {KTable, TRowd}}, {"cellx", {KTable, TCellx}}, {"clmgf", {KTable, TClmgf}},
        {"clmrg", {KTable, TClmrg}}, {"clvmgf", {KTable, TClvmgf}}, {"clvmrg", {KTable, TClvmrg}},
        {"clbrdrt", {KTable, TClBrdrT}}, {"clbrdrl", {KTable, TClBrdrL}},
        {"clbrdrb", {KTable, TClBrdrB}}, {"clbrdrr", {KTable, TClBrdrR}},
        {"trbrdrt", {KTable, TTrBrdrT}}, {"trbrdrl", {KTable, TTrBrdrL}},
        {"trbrdrb", {KTable, TTrBrdrB}}, {"trbrdrr", {KTable, TTrBrdrR}},
        {"trbrdrh", {KTable, TTrBrdrH}}, {"trbrdrv", {KTable, TTrBrdrV}},
        {"brdrs", {KTable, TBrdrSingle}}, {"brdrth", {KTable, TBrdrSingle}},
        {"brdrsh", {KTable, TBrdrSingle}}, {"brdrhair", {KTable, TBrdrSingle}},
        {"brdrdb", {KTable, TBrdrDouble}}, {"brdrtriple", {KTable, TBrdrDouble}},
        {"brdrdot", {KTable, TBrdrDot}}, {"brdrdash", {KTable, TBrdrDash}},
        {"brdrdashsm", {KTable, TBrdrDash}}, {"brdrdashd", {KTable, TBrdrDash}},
        {"brdrdashdd", {KTable, TBrdrDash}}, {"brdrw", {KTable, TBrdrW}},
        {"brdrcf", {KTable, TBrdrCf}}, {"brdrnone", {KTable, TBrdrNone}},
        {"brdrtbl", {KTable, TBrdrNone}}, {"brdrnil", {KTable, TBrdrNone}},
        {"clcbpat", {KTable, TClCbPat}}, {"clshdng", {KTable, TClShdng}},
        {"clvertalt", {KTable, TClVertAlT}}, {"clvertalc", {KTable, TClVertAlC}},
        {"clvertalb", {KTable, TClVertAlB}}, {"trleft", {KTable, TTrLeft}},
        {"trql", {KTable, TTrQl}}, {"trqc", {KTable, TTrQc}}, {"trqr", {KTable, TTrQr}},
        {"trrh", {KTable, TTrRh}}, {"trgaph", {KTable, TTrGaph}},

        {"paperw", {KPage, GPaperW}}, {"paperh", {KPage, GPaperH}}, {"margl", {KPage, GMargL}},
        {"margr", {KPage, GMargR}}, {"margt", {KPage, GMargT}}, {"margb", {KPage, GMargB}},
        {"landscape", {KPage, GLandscape}}, {"headery", {KPage, GHeaderY}},
        {"footery", {KPage, GFooterY}}, {"pgwsxn", {KPage, GPgWsxn}}, {"pghsxn", {KPage, GPgHsxn}},
        {"marglsxn", {KPage, GMargLsxn}}, {"margrsxn", {KPage, GMargRsxn}},
        {"margtsxn", {KPage, GMargTsxn}}, {"margbsxn", {KPage, GMargBsxn}},
        {"lndscpsxn", {KPage, GLndscpsxn}}, {"ansi", {KPage, GAnsi}}, {"mac", {KPage, GMac}},
        {"pc", {KPage, GPc}}, {"pca", {KPage, GPca}}, {"ansicpg", {KPage, GAnsiCpg}},
        {"deff", {KPage, GDeff}}, {"deftab", {KPage, GDefTab}}, {"sectd", {KPage, GSectd}},
        {"sbknone", {KPage, GSbkNone}}, {"sbkcol", {KPage, GSbkNone}},
        {"sbkpage", {KPage, GSbkPage}}, {"sbkodd", {KPage, GSbkPage}},
        {"sbkeven", {KPage, GSbkPage}}, {"fcharset", {KPage, GFCharset}}, {"cpg", {KPage, GCpg}},
        {"froman", {KPage, GFamRoman}}, {"fswiss", {KPage, GFamSwiss}},
        {"fmodern", {KPage, GFamModern}}, {"fscript", {KPage, GFamScript}},
        {"fdecor", {KPage, GFamDecor}}, {"red", {KPage, GRed}}, {"green", {KPage, GGreen}},
        {"blue", {KPage, GBlue}},

        {"pngblip", {KPict, XPng}}, {"jpegblip", {KPict, XJpeg}}, {"emfblip", {KPict, XOtherBlip}},
        {"wmetafile", {KPict, XOtherBlip}}, {"macpict", {KPict, XOtherBlip}},
        {"dibitmap", {KPict, XOtherBlip}}, {"wbitmap", {KPict, XOtherBlip}},
        {"pmmetafile", {KPict, XOtherBlip}}, {"picw", {KPict, XPicW}}, {"pich", {KPict, XPicH}},
        {"picwgoal", {KPict, XPicWGoal}}, {"pichgoal", {KPict, XPicHGoal}},
        {"picscalex", {KPict, XPicScaleX}}, {"picscaley", {KPict, XPicScaleY}},

        {"par", {KSpecial, SPar}}, {"sect", {KSpecial, SSect}}, {"line", {KSpecial, SLine}},
        {"tab", {KSpecial, STab}}, {"page", {KSpecial, SPage}}, {"column", {KSpecial, SPar}},
        {"cell", {KSpecial, SCell}}, {"nestcell", {KSpecial, SNestCell}}, {"row", {KSpecial, SRow}},
        {"nestrow", {KSpecial, SNestRow}}, {"emdash", {KSpecial, SEmDash}},
        {"endash", {KSpecial, SEnDash}}, {"bullet", {KSpecial, SBullet}},
        {"lquote", {KSpecial, SLQuote}}, {"rquote", {KSpecial, SRQuote}},
        {"ldblquote", {KSpecial, SLDblQuote}}, {"rdblquote", {KSpecial, SRDblQuote}},
        {"emspace", {KSpecial, SEmSpace}}, {"enspace", {KSpecial, SEnSpace}},
        {"qmspace", {KSpecial, SQmSpace}}, {"zwj", {KSpecial, SZwj}}, {"zwnj", {KSpecial, SZwnj}},
        {"u", {KSpecial, SU}}, {"bin", {KSpecial, SBin}},
    };
    return table;
}

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return 1252; // symbol fonts: the bytes are glyph numbers
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0; // the document's code page
    }
}

QByteArray codecName(int codePage)
{
    switch (codePage) {
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    case 10007: return "x-mac-cyrillic";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 28591: return "ISO-8859-1";
    case 28595: return "ISO-8859-5";
    case 65001: return "UTF-8";
    default:
        if (codePage >= 1250 && codePage <= 1258)
            return "windows-" + QByteArray::number(codePage);
        if (codePage == 874)
            return "windows-874";
        return "IBM" + QByteArray::number(codePage);
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Limits on lengths in twips: 22 inches, the largest page a word processor offers.
constexpr int MaxTwips = 31680;

int twips(int value)
{
    return std::clamp(value, -MaxTwips, MaxTwips);
}

} // namespace

RtfParser::RtfParser()
{
    Group root;
    root.story = &m_body;
    m_stack.push_back(root);
}

RtfParser::~RtfParser() = default;

void RtfParser::parse(const QByteArray &data)
{
    const char *p = data.constData();
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = p[i];
        if (c == '{') {
            flushBytes();
            m_skipBytes = 0;
            openGroup();
            ++i;
        } else if (c == '}') {
            flushBytes();
            m_skipBytes = 0;
            closeGroup();
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char d = p[i];
            if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                char word[33];
                int length = 0;
                while (i < n && ((p[i] >= 'a' && p[i] <= 'z') || (p[i] >= 'A' && p[i] <= 'Z'))) {
                    if (length < 32)
                        word[length++] = p[i];
                    ++i;
                }
                word[length] = '\0';
                bool negative = false;
                bool hasParam = false;
                qint64 value = 0;
                if (i < n && p[i] == '-' && i + 1 < n && p[i + 1] >= '0' && p[i + 1] <= '9') {
                    negative = true;
                    ++i;
                }
                while (i < n && p[i] >= '0' && p[i] <= '9') {
                    hasParam = true;
                    if (value < 100000000000LL)
                        value = value * 10 + (p[i] - '0');
                    ++i;
                }
                if (i < n && p[i] == ' ')
                    ++i;
                value = std::min<qint64>(value, 2147483647LL);
                const int param = int(negative ? -value : value);
                if (length == 3 && std::string_view(word, 3) == "bin" && hasParam) {
                    // Binary data: exactly `param` bytes that are no RTF.
                    const qsizetype count = std::clamp<qint64>(param, 0, n - i);
                    if (g().dest == Dest::Picture && m_overflowDepth == 0)
                        m_picture.binary.append(p + i, count);
                    i += count;
                    if (m_skipBytes > 0)
                        --m_skipBytes;
                    continue;
                }
                if (m_skipBytes > 0) {
                    --m_skipBytes;
                    continue;
                }
                controlWord(word, length, hasParam, param);
            } else if (d == '\'') {
                ++i;
                int value = -1;
                if (i + 1 < n) {
                    const int hi = hexValue(p[i]);
                    const int lo = hexValue(p[i + 1]);
                    if (hi >= 0 && lo >= 0) {
                        value = hi * 16 + lo;
                        i += 2;
                    }
                }
                if (m_skipBytes > 0) {
                    --m_skipBytes;
                    continue;
                }
                if (value >= 0)
                    textByte(char(value));
            } else {
                ++i;
                if (d == '\r' || d == '\n') {
                    if (m_skipBytes > 0) {
                        --m_skipBytes;
                        continue;
                    }
                    flushBytes();
                    specialWord(SPar, 0);
                    continue;
                }
                if (m_skipBytes > 0) {
                    --m_skipBytes;
                    continue;
                }
                controlSymbol(d);
            }
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else {
            ++i;
            if (m_skipBytes > 0) {
                --m_skipBytes;
                continue;
            }
            textByte(c);
        }
    }
    flushBytes();
    while (m_stack.size() > 1)
        closeGroup();
    finishStory(m_body);
    m_model.body = std::move(m_body.blocks);
    std::move(m_footnotes.begin(), m_footnotes.end(), std::back_inserter(m_model.body));
    m_page.normalize();
}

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
    next.ownsStory = next.ownsPicture = next.ownsFont = false;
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
    if (top.ownsFont && m_fontPending)
        storeFont();
    if (top.ownsStory)
        finishStory(*top.story);
    m_stack.pop_back();
}

void RtfParser::textByte(char c)
{
    m_atGroupStart = false;
    const Dest dest = g().dest;
    if (dest == Dest::Normal) {
        if (g().chr.hidden || (uchar(c) < 0x20 && c != '\t'))
            return;
        const int cp = codePageOf(g().chr.font);
        if (!m_bytes.isEmpty() && cp != m_bytesCodePage)
            flushBytes();
        m_bytesCodePage = cp;
        m_bytes.append(c);
        return;
    }
    switch (dest) {
    case Dest::FontTable:
        if (c == ';') {
            storeFont();
        } else if (m_fontName.size() < 256) {
            m_fontName.append(c);
            m_fontPending = true;
        }
        break;
    case Dest::ColorTable:
        if (c == ';') {
            if (m_model.colors.size() < 4096)
                m_model.colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_colorSet = false;
        }
        break;
    case Dest::Picture:
        if (hexValue(c) >= 0)
            m_picture.hex.append(c);
        break;
    default:
        break;
    }
}

void RtfParser::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    QString text = decoderFor(m_bytesCodePage)(m_bytes);
    m_bytes.clear();
    appendText(text);
}

void RtfParser::storeFont()
{
    if (m_model.fonts.size() < 4096 || m_model.fonts.contains(m_fontNumber)) {
        m_font.name = QString(decoderFor(m_font.codePage ? m_font.codePage : m_codePage)(m_fontName)).trimmed();
        m_model.fonts.insert(m_fontNumber, m_font);
    }
    m_fontName.clear();
    m_fontPending = false;
}

QStringDecoder &RtfParser::decoderFor(int codePage)
{
    auto it = m_decoders.find(codePage);
    if (it != m_decoders.end())
        return it->second;
    QStringDecoder decoder(codecName(codePage).constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1, QStringDecoder::Flag::Stateless);
    return m_decoders.emplace(codePage, std::move(decoder)).first->second;
}

int RtfParser::codePageOf(int font) const
{
    auto it = m_model.fonts.constFind(font < 0 ? m_model.defaultFont : font);
    if (it != m_model.fonts.constEnd() && it->codePage != 0)
        return it->codePage;
    return m_codePage;
}

void RtfParser::appendText(const QString &text)
{
    if (text.isEmpty() || g().dest != Dest::Normal || g().chr.hidden)
        return;
    if (m_highSurrogate) {
        m_highSurrogate = 0; // a high surrogate not followed by its pair: drop it
    }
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

void RtfParser::appendPicture()
{
    PictureState pic = std::move(m_picture);
    m_picture = PictureState();
    if (g().dest != Dest::Picture || m_stack.size() < 2)
        return;
    const Group &outer = m_stack[m_stack.size() - 2];
    if (outer.dest != Dest::Normal || outer.chr.hidden)
        return;
    rtf::Picture picture;
    QByteArray bytes = pic.binary.isEmpty() ? QByteArray::fromHex(pic.hex) : pic.binary;
    if (pic.kind == 1 || pic.kind == 2) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, pic.kind == 1 ? "png" : "jpeg");
        reader.setAllocationLimit(64); // megabytes: a template has no business with more
        picture.image = reader.read();
        // All pictures of one file together stay within a bound too; beyond it they are
        // shown as frames.
        if (m_pictureBytes + picture.image.sizeInBytes() > MaxPictureBytes)
            picture.image = QImage();
        m_pictureBytes += picture.image.sizeInBytes();
    }
    // Size shown: the goal size in twips, else the picture's own size (pixels at 96 dpi for
    // bitmaps), scaled by \picscalex/y.
    int w = pic.wGoal > 0 ? pic.wGoal : 0;
    int h = pic.hGoal > 0 ? pic.hGoal : 0;
    if (w == 0)
        w = !picture.image.isNull() ? picture.image.width() * 15 : pic.w * 15;
    if (h == 0)
        h = !picture.image.isNull() ? picture.image.height() * 15 : pic.h * 15;
    w = int(qint64(w) * std::clamp(pic.scaleX, 1, 1000) / 100);
    h = int(qint64(h) * std::clamp(pic.scaleY, 1, 1000) / 100);
    picture.width = std::clamp(w, 15, MaxTwips);
    picture.height = std::clamp(h, 15, MaxTwips);
    if (m_model.pictures.size() >= 10000)
        return;
    m_model.pictures.push_back(std::move(picture));
    Story &story = *outer.story;
    story.paragraph.runs.push_back(rtf::Run{QString(), outer.chr, int(m_model.pictures.size() - 1)});
    story.paragraphOpen = true;
}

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
        if (g().dest == Dest::Normal) {
            const int cp = codePageOf(g().chr.font);
            if (!m_bytes.isEmpty() && cp != m_bytesCodePage)
                flushBytes();
            m_bytesCodePage = cp;
            if (!g().chr.hidden)
                m_bytes.append(c);
        } else if (g().dest == Dest::FontTable) {
            textByte(c);
        }
        return;
    default:
        break;
    }
    flushBytes();
    switch (c) {
    case '~': appendText(QString(QChar(0x00A0))); break;
    case '_': appendText(QString(QChar(0x2011))); break;
    case '-': break; // optional hyphen: the layout breaks lines itself
    case '|': case ':': break;
    case '\t': specialWord(STab, 0); break;
    default: break;
    }
}

void RtfParser::controlWord(const char *word, int length, bool hasParam, int param)
{
    const bool star = m_starPending;
    m_starPending = false;
    m_atGroupStart = false;
    if (m_skipNextWord) {
        m_skipNextWord = false;
        return;
    }
    const auto &table = commands();
    auto it = table.find(std::string_view(word, size_t(length)));
    if (it == table.end() || (star && it->second.kind != KDest)) {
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
    if (dest == Dest::Normal || it->second.kind == KDest)
        flushBytes();
    switch (it->second.kind) {
    case KDest: destinationWord(it->second.id, param); break;
    case KChar: charWord(it->second.id, hasParam, param); break;
    case KPara: if (dest == Dest::Normal) paraWord(it->second.id, param); break;
    case KTable: if (dest == Dest::Normal) tableWord(it->second.id, hasParam, param); break;
    case KPage: pageWord(it->second.id, hasParam ? param : -1); break;
    case KPict: if (dest == Dest::Picture) pictureWord(it->second.id, param); break;
    case KSpecial:
        if (it->second.id == SU) {
            if (hasParam) {
                if (dest == Dest::Normal && !g().chr.hidden)
                    appendUnicode(param);
                m_skipBytes = g().uc;
            }
        } else if (dest == Dest::Normal) {
            specialWord(it->second.id, param);
        }
        break;
    }
}

void RtfParser::destinationWord(int id, int)
{
    Group &top = g();
    switch (id) {
    case DFontTable: top.dest = Dest::FontTable; break;
    case DColorTable:
        top.dest = Dest::ColorTable;
        m_model.colors.clear();
        break;
    case DSkip: top.dest = Dest::Skip; break;
    case DFootnote:
        // Footnotes go to the end of the body: their text is kept, if not at the page foot.
        if (top.dest != Dest::Normal || top.story != &m_body) {
            top.dest = Dest::Skip;
            break;
        }
        m_stories.push_back(std::make_unique<Story>());
        top.story = m_stories.back().get();
        top.ownsStory = true;
        top.para = rtf::ParaState();
        m_footnoteStories.push_back(top.story);
        break;
    case DPict:
        if (top.dest == Dest::Normal) {
            top.dest = Dest::Picture;
            top.ownsPicture = true;
            m_picture = PictureState();
        } else {
            top.dest = Dest::Skip;
        }
        break;
    case DHeader: case DHeaderL: case DHeaderR: case DHeaderF:
    case DFooter: case DFooterL: case DFooterR: case DFooterF: {
        if (top.dest != Dest::Normal || top.story != &m_body) {
            top.dest = Dest::Skip;
            break;
        }
        m_stories.push_back(std::make_unique<Story>());
        top.story = m_stories.back().get();
        top.ownsStory = true;
        top.para = rtf::ParaState();
        const bool footer = id >= DFooter;
        const int rank = (id == DHeader || id == DHeaderR || id == DFooter || id == DFooterR) ? 3
                         : (id == DHeaderL || id == DFooterL)                               ? 2
                                                                                            : 1;
        int &best = footer ? m_footerRank : m_headerRank;
        // Only the best-ranked header and footer are kept: the one for all pages or the right
        // ones, else the left ones, else the first page's.
        if (rank > best) {
            best = rank;
            (footer ? m_footerStory : m_headerStory) = top.story;
        }
        break;
    }
    case DNormal:
    default:
        break;
    }
}

void RtfParser::charWord(int id, bool hasParam, int param)
{
    rtf::CharState &c = g().chr;
    const bool on = !hasParam || param != 0;
    switch (id) {
    case CF:
        if (g().dest == Dest::FontTable) {
            if (m_fontPending)
                storeFont();
            m_fontNumber = param;
            m_font = rtf::Font();
            m_fontName.clear();
            m_fontPending = true;
            g().ownsFont = m_stack.size() > 1 && m_stack[m_stack.size() - 2].dest == Dest::FontTable;
        } else {
            c.font = param;
        }
        break;
    case CFs: c.size = hasParam ? std::clamp(param, 2, 3276) : 24; break;
    case CB: c.bold = on; break;
    case CI: c.italic = on; break;
    case CUl: c.underline = on; break;
    case CUlNone: c.underline = false; break;
    case CStrike: c.strike = on; break;
    case CSuper: c.vpos = 1; break;
    case CSub: c.vpos = 2; break;
    case CNoSuperSub: c.vpos = 0; break;
    case CUp: c.vpos = on ? 1 : 0; break;
    case CDn: c.vpos = on ? 2 : 0; break;
    case CCaps: c.caps = on; break;
    case CSmallCaps: c.smallCaps = on; break;
    case CCf: c.fg = param; break;
    case CCb: case CHighlight: c.bg = param; break;
    case CPlain: c = rtf::CharState(); break;
    case CHidden: c.hidden = on; break;
    case CProtect: c.isProtected = on; break;
    case CUc: g().uc = std::clamp(param, 0, 10); break;
    default: break;
    }
}

void RtfParser::paraWord(int id, int param)
{
    rtf::ParaState &p = g().para;
    switch (id) {
    case PPard: p = rtf::ParaState(); break;
    case PQl: p.align = 0; break;
    case PQc: p.align = 1; break;
    case PQr: p.align = 2; break;
    case PQj: p.align = 3; break;
    case PLi: p.leftIndent = twips(param); break;
    case PRi: p.rightIndent = twips(param); break;
    case PFi: p.firstIndent = twips(param); break;
    case PSb: p.spaceBefore = std::clamp(param, 0, MaxTwips); break;
    case PSa: p.spaceAfter = std::clamp(param, 0, MaxTwips); break;
    case PSl: p.lineSpacing = twips(param); break;
    case PSlMult: p.lineMultiple = param != 0; break;
    case PKeepN: p.keepNext = true; break;
    case PKeep: p.keepTogether = true; break;
    case PInTbl: p.inTable = true; break;
    case PItap: p.nesting = std::clamp(param, 0, 16); break;
    case PTx:
        if (p.tabs.size() < 64)
            p.tabs.push_back(rtf::TabStop{std::clamp(param, 0, MaxTwips), m_pendingTabKind});
        m_pendingTabKind = 0;
        break;
    case PTqr: m_pendingTabKind = 2; break;
    case PTqc: m_pendingTabKind = 1; break;
    case PTqDec: m_pendingTabKind = 3; break;
    case PPageBb: p.pageBreakBefore = true; break;
    case PCbPat: p.shading = param; break;
    case PParaBorder: m_borderTarget = -1; break;
    default: break;
    }
}

rtf::Border *RtfParser::borderTarget()
{
    if (m_borderTarget >= 0 && m_borderTarget < 4)
        return &m_cellDef.borders[m_borderTarget];
    if (m_borderTarget >= 10 && m_borderTarget < 16)
        return &m_rowDef.borders[m_borderTarget - 10];
    return nullptr;
}

void RtfParser::tableWord(int id, bool hasParam, int param)
{
    switch (id) {
    case TRowd:
        m_rowDef = rtf::RowDef();
        m_rowDefFresh = true;
        m_cellDef = rtf::CellDef();
        m_borderTarget = -1;
        break;
    case TCellx:
        m_cellDef.right = twips(param);
        if (m_rowDef.cells.size() < size_t(MaxCellsPerRow))
            m_rowDef.cells.push_back(m_cellDef);
        m_cellDef = rtf::CellDef();
        m_borderTarget = -1;
        break;
    case TClmgf: m_cellDef.mergeFirst = true; break;
    case TClmrg: m_cellDef.merged = true; break;
    case TClvmgf: m_cellDef.vMergeFirst = true; break;
    case TClvmrg: m_cellDef.vMerged = true; break;
    case TClBrdrT: m_borderTarget = rtf::Top; break;
    case TClBrdrL: m_borderTarget = rtf::Left; break;
    case TClBrdrB: m_borderTarget = rtf::Bottom; break;
    case TClBrdrR: m_borderTarget = rtf::Right; break;
    case TTrBrdrT: m_borderTarget = 10 + rtf::Top; break;
    case TTrBrdrL: m_borderTarget = 10 + rtf::Left; break;
    case TTrBrdrB: m_borderTarget = 10 + rtf::Bottom; break;
    case TTrBrdrR: m_borderTarget = 10 + rtf::Right; break;
    case TTrBrdrH: m_borderTarget = 10 + rtf::InnerH; break;
    case TTrBrdrV: m_borderTarget = 10 + rtf::InnerV; break;
    case TBrdrSingle: case TBrdrDouble: case TBrdrDot: case TBrdrDash:
        if (rtf::Border *b = borderTarget()) {
            b->set = true;
            if (b->width == 0)
                b->width = 10; // a border with no \brdrw is drawn as a hairline
            b->style = id == TBrdrDouble ? 1 : id == TBrdrDot ? 2 : id == TBrdrDash ? 3 : 0;
        }
        break;
    case TBrdrW:
        if (rtf::Border *b = borderTarget()) {
            b->set = true;
            b->width = std::clamp(param, 1, 255);
        }
        break;
    case TBrdrCf:
        if (rtf::Border *b = borderTarget())
            b->color = param;
        break;
    case TBrdrNone:
        if (rtf::Border *b = borderTarget()) {
            b->set = true;
            b->width = 0;
        }
        break;
    case TClCbPat: m_cellDef.shading = param; break;
    case TClShdng: m_cellDef.shadingPercent = std::clamp(param, 0, 10000); break;
    case TClVertAlT: m_cellDef.vAlign = 0; break;
    case TClVertAlC: m_cellDef.vAlign = 1; break;
    case TClVertAlB: m_cellDef.vAlign = 2; break;
    case TTrLeft: m_rowDef.left = twips(param); break;
    case TTrQl: m_rowDef.align = 0; break;
    case TTrQc: m_rowDef.align = 1; break;
    case TTrQr: m_rowDef.align = 2; break;
    case TTrRh: m_rowDef.height = twips(param); break;
    case TTrGaph: m_rowDef.gap = std::clamp(param, 0, 1440); break;
    default: break;
    }
    Q_UNUSED(hasParam);
}

void RtfParser::pageWord(int id, int param)
{
    const bool has = param >= 0;
    switch (id) {
    case GPaperW: if (has && !m_sectionPageSeen) m_page.paperWidth = param; break;
    case GPaperH: if (has && !m_sectionPageSeen) m_page.paperHeight = param; break;
    case GMargL: if (has && !m_sectionPageSeen) m_page.marginLeft = param; break;
    case GMargR: if (has && !m_sectionPageSeen) m_page.marginRight = param; break;
    case GMargT: if (has && !m_sectionPageSeen) m_page.marginTop = param; break;
    case GMargB: if (has && !m_sectionPageSeen) m_page.marginBottom = param; break;
    case GLandscape: case GLndscpsxn:
        if (!m_bodyStarted && m_page.paperWidth < m_page.paperHeight)
            std::swap(m_page.paperWidth, m_page.paperHeight);
        break;
    case GHeaderY: if (has && !m_bodyStarted) m_page.headerY = param; break;
    case GFooterY: if (has && !m_bodyStarted) m_page.footerY = param; break;
    // The first section's own page settings win over the document's; later sections cannot
    // change the page, as one page set-up serves the whole document.
    case GPgWsxn: if (has && !m_bodyStarted) { m_page.paperWidth = param; m_sectionPageSeen = true; } break;
    case GPgHsxn: if (has && !m_bodyStarted) { m_page.paperHeight = param; m_sectionPageSeen = true; } break;
    case GMargLsxn: if (has && !m_bodyStarted) { m_page.marginLeft = param; m_sectionPageSeen = true; } break;
    case GMargRsxn: if (has && !m_bodyStarted) { m_page.marginRight = param; m_sectionPageSeen = true; } break;
    case GMargTsxn: if (has && !m_bodyStarted) { m_page.marginTop = param; m_sectionPageSeen = true; } break;
    case GMargBsxn: if (has && !m_bodyStarted) { m_page.marginBottom = param; m_sectionPageSeen = true; } break;
    case GAnsi: m_codePage = 1252; break;
    case GMac: m_codePage = 10000; break;
    case GPc: m_codePage = 437; break;
    case GPca: m_codePage = 850; break;
    case GAnsiCpg: if (has && param > 0) m_codePage = param; break;
    case GDeff: if (has) m_model.defaultFont = param; break;
    case GDefTab: if (has && param > 0) m_model.defaultTab = std::clamp(param, 36, MaxTwips); break;
    case GSectd: break;
    case GSbkNone: m_pendingPageBreak = false; break;
    case GSbkPage: break;
    case GFCharset:
        if (g().dest == Dest::FontTable && has) {
            const int cp = codePageOfCharset(param);
            if (cp)
                m_font.codePage = cp;
        }
        break;
    case GCpg:
        if (g().dest == Dest::FontTable && has && param > 0)
            m_font.codePage = param;
        break;
    case GFamRoman: if (g().dest == Dest::FontTable) m_font.family = 1; break;
    case GFamSwiss: if (g().dest == Dest::FontTable) m_font.family = 2; break;
    case GFamModern: if (g().dest == Dest::FontTable) m_font.family = 3; break;
    case GFamScript: if (g().dest == Dest::FontTable) m_font.family = 4; break;
    case GFamDecor: if (g().dest == Dest::FontTable) m_font.family = 5; break;
    case GRed: if (g().dest == Dest::ColorTable) { m_red = std::clamp(param, 0, 255); m_colorSet = true; } break;
    case GGreen: if (g().dest == Dest::ColorTable) { m_green = std::clamp(param, 0, 255); m_colorSet = true; } break;
    case GBlue: if (g().dest == Dest::ColorTable) { m_blue = std::clamp(param, 0, 255); m_colorSet = true; } break;
    default: break;
    }
}

void RtfParser::pictureWord(int id, int param)
{
    switch (id) {
    case XPng: m_picture.kind = 1; break;
    case XJpeg: m_picture.kind = 2; break;
    case XOtherBlip: m_picture.kind = 0; break;
    case XPicW: m_picture.w = std::clamp(param, 0, 100000); break;
    case XPicH: m_picture.h = std::clamp(param, 0, 100000); break;
    case XPicWGoal: m_picture.wGoal = std::clamp(param, 0, MaxTwips); break;
    case XPicHGoal: m_picture.hGoal = std::clamp(param, 0, MaxTwips); break;
    case XPicScaleX: m_picture.scaleX = std::clamp(param, 1, 1000); break;
    case XPicScaleY: m_picture.scaleY = std::clamp(param, 1, 1000); break;
    default: break;
    }
}

void RtfParser::specialWord(int id, int)
{
    if (g().dest != Dest::Normal)
        return;
    switch (id) {
    case SPar: endParagraph(true); break;
    case SSect:
        endParagraph(true);
        if (g().story == &m_body)
            m_pendingPageBreak = true;
        break;
    case SLine: appendText(QString(QChar(QChar::LineSeparator))); break;
    case STab: appendText(QStringLiteral("\t")); break;
    case SPage:
        if (g().story->paragraphOpen)
            endParagraph(true);
        m_pendingPageBreak = true;
        break;
    case SCell:
        endParagraph(true, 1);
        endCell(1);
        break;
    case SNestCell: {
        const int level = std::max(2, g().para.level());
        endParagraph(true, level);
        endCell(level);
        break;
    }
    case SRow:
        if (g().story->paragraphOpen)
            endParagraph(true, 1);
        endRow(1);
        break;
    case SNestRow: {
        const int level = std::max(2, int(g().story->levels.size()));
        if (g().story->paragraphOpen)
            endParagraph(true, level);
        endRow(level);
        break;
    }
    case SEmDash: appendText(QString(QChar(0x2014))); break;
    case SEnDash: appendText(QString(QChar(0x2013))); break;
    case SBullet: appendText(QString(QChar(0x2022))); break;
    case SLQuote: appendText(QString(QChar(0x2018))); break;
    case SRQuote: appendText(QString(QChar(0x2019))); break;
    case SLDblQuote: appendText(QString(QChar(0x201C))); break;
    case SRDblQuote: appendText(QString(QChar(0x201D))); break;
    case SEmSpace: appendText(QString(QChar(0x2003))); break;
    case SEnSpace: appendText(QString(QChar(0x2002))); break;
    case SQmSpace: appendText(QString(QChar(0x2005))); break;
    case SZwj: appendText(QString(QChar(0x200D))); break;
    case SZwnj: appendText(QString(QChar(0x200C))); break;
    default: break;
    }
}

std::vector<rtf::Block> &RtfParser::container(Story &story)
{
    return story.levels.empty() ? story.blocks : story.levels.back().cell.blocks;
}

void RtfParser::closeTopLevel(Story &story)
{
    Story::Level level = std::move(story.levels.back());
    story.levels.pop_back();
    if (!level.cell.blocks.empty())
        level.row.cells.push_back(std::move(level.cell));
    if (!level.row.cells.empty()) {
        level.row.def = m_levelDefs.size() > story.levels.size() ? m_levelDefs[story.levels.size()] : m_rowDef;
        level.table.rows.push_back(std::move(level.row));
    }
    if (level.table.rows.empty())
        return;
    rtf::Block block;
    block.table = std::make_unique<rtf::Table>(std::move(level.table));
    container(story).push_back(std::move(block));
}

void RtfParser::setLevel(Story &story, int level)
{
    level = std::clamp(level, 0, 16);
    while (int(story.levels.size()) > level)
        closeTopLevel(story);
    while (int(story.levels.size()) < level)
        story.levels.emplace_back();
}

void RtfParser::endParagraph(bool force, int atLevel)
{
    Story &story = *g().story;
    if (!force && !story.paragraphOpen)
        return;
    if (&story == &m_body)
        m_bodyStarted = true;
    setLevel(story, atLevel >= 0 ? atLevel : g().para.level());
    rtf::Paragraph paragraph = std::move(story.paragraph);
    story.paragraph = rtf::Paragraph();
    story.paragraphOpen = false;
    paragraph.format = g().para;
    paragraph.endFormat = g().chr;
    if (m_pendingPageBreak && &story == &m_body) {
        paragraph.format.pageBreakBefore = true;
        m_pendingPageBreak = false;
    }
    container(story).push_back(rtf::Block{std::move(paragraph), nullptr});
}

void RtfParser::endCell(int level)
{
    Story &story = *g().story;
    if (int(story.levels.size()) < level)
        setLevel(story, level);
    Story::Level &l = story.levels[size_t(level - 1)];
    while (int(story.levels.size()) > level)
        closeTopLevel(story);
    if (l.row.cells.size() >= size_t(MaxCellsPerRow)) {
        // Too many cells for one row: what comes after the last one is added to it.
        auto &last = l.row.cells.back().blocks;
        std::move(l.cell.blocks.begin(), l.cell.blocks.end(), std::back_inserter(last));
    } else {
        l.row.cells.push_back(std::move(l.cell));
    }
    l.cell = rtf::Cell();
}

void RtfParser::endRow(int level)
{
    Story &story = *g().story;
    if (int(story.levels.size()) < level)
        return; // a row end with no cells before it
    while (int(story.levels.size()) > level)
        closeTopLevel(story);
    Story::Level &l = story.levels[size_t(level - 1)];
    if (!l.cell.blocks.empty())
        endCell(level);
    // The row takes the definition last given; a row of an outer table whose definition came
    // before a nested table's takes the definition it had when its level last used one.
    if (m_levelDefs.size() < size_t(level))
        m_levelDefs.resize(size_t(level));
    if (m_rowDefFresh || m_levelDefs[size_t(level - 1)].cells.empty()) {
        m_levelDefs[size_t(level - 1)] = m_rowDef;
        m_rowDefFresh = false;
    }
    if (l.row.cells.empty())
        return;
    l.row.def = m_levelDefs[size_t(level - 1)];
    l.table.rows.push_back(std::move(l.row));
    l.row = rtf::Row();
}

void RtfParser::finishStory(Story &story)
{
    if (story.paragraphOpen)
        endParagraph(true);
    setLevel(story, 0);
    if (std::find(m_footnoteStories.begin(), m_footnoteStories.end(), &story) != m_footnoteStories.end())
        std::move(story.blocks.begin(), story.blocks.end(), std::back_inserter(m_footnotes));
    else if (&story == m_headerStory)
        m_model.header = std::move(story.blocks);
    else if (&story == m_footerStory)
        m_model.footer = std::move(story.blocks);
}
