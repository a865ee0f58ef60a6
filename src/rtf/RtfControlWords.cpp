#include "rtf/RtfControlWords.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace RtfControlWords {

namespace {

// The known words in an open-addressing table: control words are short, and a file has tens
// of thousands of them, so a lookup is a short hash, a mask and mostly one comparison.
class CommandTable
{
public:
    CommandTable(std::initializer_list<std::pair<std::string_view, Command>> entries)
    {
        for (const auto &[word, command] : entries) {
            Slot &slot = m_slots[indexOf(word)];
            if (slot.word.empty()) // the first entry of a word counts
                slot = Slot{word, command};
        }
    }

    const Command *find(std::string_view word) const
    {
        const Slot &slot = m_slots[indexOf(word)];
        return slot.word.empty() ? nullptr : &slot.command;
    }

private:
    struct Slot {
        std::string_view word;
        Command command{};
    };
    static constexpr size_t Size = 1024; // a power of two, several times the number of words

    // The slot holding `word`, or the empty one where it would go.
    size_t indexOf(std::string_view word) const
    {
        size_t h = 2166136261u;
        for (const char c : word)
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        for (size_t i = h & (Size - 1);; i = (i + 1) & (Size - 1)) {
            if (m_slots[i].word.empty() || m_slots[i].word == word)
                return i;
        }
    }

    std::array<Slot, Size> m_slots{};
};

const CommandTable &commands()
{
    static const CommandTable table = {
        {"fonttbl", {KDest, DFontTable}},
        {"colortbl", {KDest, DColorTable}},
        {"pict", {KDest, DPict}},
        {"header", {KDest, DHeader}},
        {"headerl", {KDest, DHeaderL}},
        {"headerr", {KDest, DHeaderR}},
        {"headerf", {KDest, DHeaderF}},
        {"footer", {KDest, DFooter}},
        {"footerl", {KDest, DFooterL}},
        {"footerr", {KDest, DFooterR}},
        {"footerf", {KDest, DFooterF}},
        // Destinations whose content is no text of the document.
        {"stylesheet", {KDest, DSkip}},
        {"info", {KDest, DSkip}},
        {"listtable", {KDest, DListTable}},
        {"listoverridetable", {KDest, DListTable}},
        {"leveltext", {KDest, DLevelText}},
        {"list", {KList, LList}},
        {"listlevel", {KList, LLevel}},
        {"levelnfc", {KList, LNfc}},
        {"levelnfcn", {KList, LNfc}},
        {"levelstartat", {KList, LStart}},
        {"levelfollow", {KList, LFollow}},
        {"listid", {KList, LId}},
        {"listoverride", {KList, LOverride}},
        {"ls", {KList, LLs}},
        {"ilvl", {KPara, PIlvl}},
        {"revtbl", {KDest, DSkip}},
        {"rsidtbl", {KDest, DSkip}},
        {"generator", {KDest, DSkip}},
        {"filetbl", {KDest, DSkip}},
        {"footnote", {KDest, DFootnote}},
        {"annotation", {KDest, DSkip}},
        {"atnid", {KDest, DSkip}},
        {"atnauthor", {KDest, DSkip}},
        {"comment", {KDest, DSkip}},
        {"xe", {KDest, DSkip}},
        {"tc", {KDest, DSkip}},
        {"tcn", {KDest, DSkip}},
        {"txe", {KDest, DSkip}},
        {"fldinst", {KDest, DFieldInstruction}},
        {"nonshppict", {KDest, DSkip}},
        {"nonesttables", {KDest, DSkip}},
        {"shpinst", {KDest, DSkip}},
        {"objdata", {KDest, DSkip}},
        {"objclass", {KDest, DSkip}},
        {"objname", {KDest, DSkip}},
        {"datafield", {KDest, DSkip}},
        {"themedata", {KDest, DSkip}},
        {"colorschememapping", {KDest, DSkip}},
        {"latentstyles", {KDest, DSkip}},
        {"datastore", {KDest, DSkip}},
        {"xmlnstbl", {KDest, DSkip}},
        {"pgdsctbl", {KDest, DSkip}},
        {"mmathPr", {KDest, DSkip}},
        {"bkmkstart", {KDest, DSkip}},
        {"bkmkend", {KDest, DSkip}},
        {"docvar", {KDest, DSkip}},
        {"userprops", {KDest, DSkip}},
        {"template", {KDest, DSkip}},
        {"pn", {KDest, DSkip}},
        {"pntxta", {KDest, DSkip}},
        {"pntxtb", {KDest, DSkip}},
        {"falt", {KDest, DFontAlt}},
        {"panose", {KDest, DSkip}},
        {"fname", {KDest, DSkip}},
        {"listpicture", {KDest, DSkip}},
        {"do", {KDest, DSkip}},
        {"background", {KDest, DSkip}},
        {"private", {KDest, DSkip}},
        {"picprop", {KDest, DSkip}},
        {"blipuid", {KDest, DSkip}},
        {"formfield", {KDest, DSkip}},
        {"author", {KDest, DSkip}},
        {"operator", {KDest, DSkip}},
        {"title", {KDest, DSkip}},
        {"subject", {KDest, DSkip}},
        {"keywords", {KDest, DSkip}},
        {"doccomm", {KDest, DSkip}},
        {"company", {KDest, DSkip}},
        {"category", {KDest, DSkip}},
        {"ftnsep", {KDest, DSkip}},
        {"ftnsepc", {KDest, DSkip}},
        {"ftncn", {KDest, DSkip}},
        {"aftnsep", {KDest, DSkip}},
        {"aftnsepc", {KDest, DSkip}},
        {"aftncn", {KDest, DSkip}},
        {"sp", {KDest, DSkip}},
        {"sn", {KDest, DSkip}},
        {"sv", {KDest, DSkip}},
        {"wgrffmtfilter", {KDest, DSkip}},
        {"fchars", {KDest, DSkip}},
        {"lchars", {KDest, DSkip}},
        {"ud", {KDest, DNormal}},
        {"upr", {KDest, DNormal}},
        {"mmath", {KDest, DSkip}},
        {"passwordhash", {KDest, DSkip}},
        {"ebcstart", {KDest, DSkip}},
        {"ebcend", {KDest, DSkip}},
        {"protusertbl", {KDest, DSkip}},
        {"atrfstart", {KDest, DSkip}},
        {"atrfend", {KDest, DSkip}},
        {"dptxbxtext", {KDest, DNormal}},
        // Destinations whose content is shown.
        {"field", {KDest, DField}},
        {"fldrslt", {KDest, DNormal}},
        {"shp", {KDest, DNormal}},
        {"shprslt", {KDest, DNormal}},
        {"shppict", {KDest, DNormal}},
        {"nesttableprops", {KDest, DNormal}},
        {"listtext", {KDest, DListText}},
        {"pntext", {KDest, DListText}},
        {"shptxt", {KDest, DNormal}},
        {"result", {KDest, DNormal}},
        {"object", {KDest, DNormal}},

        {"f", {KChar, CF}},
        {"fs", {KChar, CFs}},
        {"b", {KChar, CB}},
        {"expndtw", {KChar, CExpndTw}},
        {"expnd", {KChar, CExpnd}},
        {"i", {KChar, CI}},
        {"ul", {KChar, CUl}},
        {"uld", {KChar, CUl}},
        {"uldb", {KChar, CUl}},
        {"ulw", {KChar, CUl}},
        {"uldash", {KChar, CUl}},
        {"uldashd", {KChar, CUl}},
        {"uldashdd", {KChar, CUl}},
        {"ulth", {KChar, CUl}},
        {"ulwave", {KChar, CUl}},
        {"ulhwave", {KChar, CUl}},
        {"ululdbwave", {KChar, CUl}},
        {"ulldash", {KChar, CUl}},
        {"ulthd", {KChar, CUl}},
        {"ulthdash", {KChar, CUl}},
        {"ulnone", {KChar, CUlNone}},
        {"strike", {KChar, CStrike}},
        {"striked", {KChar, CStrike}},
        {"super", {KChar, CSuper}},
        {"sub", {KChar, CSub}},
        {"nosupersub", {KChar, CNoSuperSub}},
        {"up", {KChar, CUp}},
        {"dn", {KChar, CDn}},
        {"caps", {KChar, CCaps}},
        {"scaps", {KChar, CSmallCaps}},
        {"cf", {KChar, CCf}},
        {"cb", {KChar, CCb}},
        {"chcbpat", {KChar, CCb}},
        {"highlight", {KChar, CHighlight}},
        {"plain", {KChar, CPlain}},
        {"v", {KChar, CHidden}},
        {"protect", {KChar, CProtect}},
        {"uc", {KChar, CUc}},

        {"pard", {KPara, PPard}},
        {"ql", {KPara, PQl}},
        {"qc", {KPara, PQc}},
        {"qr", {KPara, PQr}},
        {"qj", {KPara, PQj}},
        {"qd", {KPara, PQj}},
        {"li", {KPara, PLi}},
        {"lin", {KPara, PLi}},
        {"ri", {KPara, PRi}},
        {"rin", {KPara, PRi}},
        {"fi", {KPara, PFi}},
        {"sb", {KPara, PSb}},
        {"sa", {KPara, PSa}},
        {"sl", {KPara, PSl}},
        {"slmult", {KPara, PSlMult}},
        {"keepn", {KPara, PKeepN}},
        {"s", {KPara, PStyle}},
        {"contextualspace", {KPara, PContextualSpace}},
        {"keep", {KPara, PKeep}},
        {"intbl", {KPara, PInTbl}},
        {"itap", {KPara, PItap}},
        {"tx", {KPara, PTx}},
        {"tqr", {KPara, PTqr}},
        {"tqc", {KPara, PTqc}},
        {"tqdec", {KPara, PTqDec}},
        {"pagebb", {KPara, PPageBb}},
        {"cbpat", {KPara, PCbPat}},
        {"brdrt", {KPara, PBrdrT}},
        {"brdrb", {KPara, PBrdrB}},
        {"brdrl", {KPara, PBrdrL}},
        {"brdrr", {KPara, PBrdrR}},
        {"box", {KPara, PBox}},
        {"brdrbtw", {KPara, PBrdrBtw}},
        {"brsp", {KTable, TBrsp}},

        {"trowd", {KTable, TRowd}},
        {"cellx", {KTable, TCellx}},
        {"clmgf", {KTable, TClmgf}},
        {"clmrg", {KTable, TClmrg}},
        {"clvmgf", {KTable, TClvmgf}},
        {"clvmrg", {KTable, TClvmrg}},
        {"clbrdrt", {KTable, TClBrdrT}},
        {"clbrdrl", {KTable, TClBrdrL}},
        {"clbrdrb", {KTable, TClBrdrB}},
        {"clbrdrr", {KTable, TClBrdrR}},
        {"trbrdrt", {KTable, TTrBrdrT}},
        {"trbrdrl", {KTable, TTrBrdrL}},
        {"trbrdrb", {KTable, TTrBrdrB}},
        {"trbrdrr", {KTable, TTrBrdrR}},
        {"trbrdrh", {KTable, TTrBrdrH}},
        {"trbrdrv", {KTable, TTrBrdrV}},
        {"brdrs", {KTable, TBrdrSingle}},
        {"brdrth", {KTable, TBrdrSingle}},
        {"brdrsh", {KTable, TBrdrSingle}},
        {"brdrhair", {KTable, TBrdrSingle}},
        {"brdrdb", {KTable, TBrdrDouble}},
        {"brdrtriple", {KTable, TBrdrDouble}},
        {"brdrdot", {KTable, TBrdrDot}},
        {"brdrdash", {KTable, TBrdrDash}},
        {"brdrdashsm", {KTable, TBrdrDash}},
        {"brdrdashd", {KTable, TBrdrDash}},
        {"brdrdashdd", {KTable, TBrdrDash}},
        {"brdrw", {KTable, TBrdrW}},
        {"brdrcf", {KTable, TBrdrCf}},
        {"brdrnone", {KTable, TBrdrNone}},
        {"brdrtbl", {KTable, TBrdrNone}},
        {"brdrnil", {KTable, TBrdrNone}},
        {"clcbpat", {KTable, TClCbPat}},
        {"clshdng", {KTable, TClShdng}},
        {"clvertalt", {KTable, TClVertAlT}},
        {"clvertalc", {KTable, TClVertAlC}},
        {"clvertalb", {KTable, TClVertAlB}},
        {"trleft", {KTable, TTrLeft}},
        {"trql", {KTable, TTrQl}},
        {"trqc", {KTable, TTrQc}},
        {"trqr", {KTable, TTrQr}},
        {"trrh", {KTable, TTrRh}},
        {"trgaph", {KTable, TTrGaph}},

        {"paperw", {KPage, GPaperW}},
        {"paperh", {KPage, GPaperH}},
        {"margl", {KPage, GMargL}},
        {"margr", {KPage, GMargR}},
        {"margt", {KPage, GMargT}},
        {"margb", {KPage, GMargB}},
        {"landscape", {KPage, GLandscape}},
        {"headery", {KPage, GHeaderY}},
        {"footery", {KPage, GFooterY}},
        {"pgwsxn", {KPage, GPgWsxn}},
        {"pghsxn", {KPage, GPgHsxn}},
        {"marglsxn", {KPage, GMargLsxn}},
        {"margrsxn", {KPage, GMargRsxn}},
        {"margtsxn", {KPage, GMargTsxn}},
        {"margbsxn", {KPage, GMargBsxn}},
        {"lndscpsxn", {KPage, GLndscpsxn}},
        {"ansi", {KPage, GAnsi}},
        {"mac", {KPage, GMac}},
        {"pc", {KPage, GPc}},
        {"pca", {KPage, GPca}},
        {"ansicpg", {KPage, GAnsiCpg}},
        {"deff", {KPage, GDeff}},
        {"deftab", {KPage, GDefTab}},
        {"sectd", {KPage, GSectd}},
        {"sbknone", {KPage, GSbkNone}},
        {"sbkcol", {KPage, GSbkNone}},
        {"sbkpage", {KPage, GSbkPage}},
        {"sbkodd", {KPage, GSbkPage}},
        {"sbkeven", {KPage, GSbkPage}},
        {"fcharset", {KPage, GFCharset}},
        {"cpg", {KPage, GCpg}},
        {"froman", {KPage, GFamRoman}},
        {"fswiss", {KPage, GFamSwiss}},
        {"fmodern", {KPage, GFamModern}},
        {"fscript", {KPage, GFamScript}},
        {"fdecor", {KPage, GFamDecor}},
        {"red", {KPage, GRed}},
        {"green", {KPage, GGreen}},
        {"blue", {KPage, GBlue}},

        {"pngblip", {KPict, XPng}},
        {"jpegblip", {KPict, XJpeg}},
        {"emfblip", {KPict, XEmf}},
        {"wmetafile", {KPict, XWmf}},
        {"macpict", {KPict, XOtherBlip}},
        {"dibitmap", {KPict, XOtherBlip}},
        {"wbitmap", {KPict, XOtherBlip}},
        {"pmmetafile", {KPict, XOtherBlip}},
        {"picw", {KPict, XPicW}},
        {"pich", {KPict, XPicH}},
        {"picwgoal", {KPict, XPicWGoal}},
        {"pichgoal", {KPict, XPicHGoal}},
        {"picscalex", {KPict, XPicScaleX}},
        {"picscaley", {KPict, XPicScaleY}},

        {"par", {KSpecial, SPar}},
        {"sect", {KSpecial, SSect}},
        {"chpgn", {KSpecial, SChpgn}},
        {"titlepg", {KPage, GTitlePg}},
        {"facingp", {KPage, GFacingP}},
        {"line", {KSpecial, SLine}},
        {"tab", {KSpecial, STab}},
        {"page", {KSpecial, SPage}},
        {"column", {KSpecial, SPar}},
        {"cell", {KSpecial, SCell}},
        {"nestcell", {KSpecial, SNestCell}},
        {"row", {KSpecial, SRow}},
        {"nestrow", {KSpecial, SNestRow}},
        {"emdash", {KSpecial, SEmDash}},
        {"endash", {KSpecial, SEnDash}},
        {"bullet", {KSpecial, SBullet}},
        {"lquote", {KSpecial, SLQuote}},
        {"rquote", {KSpecial, SRQuote}},
        {"ldblquote", {KSpecial, SLDblQuote}},
        {"rdblquote", {KSpecial, SRDblQuote}},
        {"emspace", {KSpecial, SEmSpace}},
        {"enspace", {KSpecial, SEnSpace}},
        {"qmspace", {KSpecial, SQmSpace}},
        {"zwj", {KSpecial, SZwj}},
        {"zwnj", {KSpecial, SZwnj}},
        {"u", {KSpecial, SU}},
        {"bin", {KSpecial, SBin}},
    };
    return table;
}

} // namespace

const Command *find(std::string_view word)
{
    static const CommandTable &table = commands();
    return table.find(word);
}

int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return 1252; // symbol fonts: the bytes are glyph numbers
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // the document's code page
    }
}

} // namespace RtfControlWords
