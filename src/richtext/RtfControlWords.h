#pragma once

#include <algorithm>
#include <string_view>

// The control words the RTF reader knows, by what they act on. Words not listed are ignored
// (and their group skipped when marked with \*).
namespace RtfControlWords {

enum Kind : unsigned char {
    KDest,
    KChar,
    KPara,
    KTable,
    KPage,
    KPict,
    KSpecial
};

enum Id : int {
    // destinations
    DFontTable,
    DColorTable,
    DSkip,
    DPict,
    DHeader,
    DHeaderL,
    DHeaderR,
    DHeaderF,
    DFooter,
    DFooterL,
    DFooterR,
    DFooterF,
    DFootnote,
    DFontAlt,
    DField,
    DFieldInstruction,
    DNormal,
    // character
    CF,
    CFs,
    CB,
    CI,
    CUl,
    CUlNone,
    CStrike,
    CSuper,
    CSub,
    CNoSuperSub,
    CUp,
    CDn,
    CCaps,
    CSmallCaps,
    CCf,
    CCb,
    CHighlight,
    CPlain,
    CHidden,
    CProtect,
    CUc,
    // paragraph
    PPard,
    PQl,
    PQc,
    PQr,
    PQj,
    PLi,
    PRi,
    PFi,
    PSb,
    PSa,
    PSl,
    PSlMult,
    PKeepN,
    PKeep,
    PInTbl,
    PItap,
    PTx,
    PTqr,
    PTqc,
    PTqDec,
    PPageBb,
    PCbPat,
    PStyle,
    PContextualSpace,
    PParaBorder,
    // table
    TRowd,
    TCellx,
    TClmgf,
    TClmrg,
    TClvmgf,
    TClvmrg,
    TClBrdrT,
    TClBrdrL,
    TClBrdrB,
    TClBrdrR,
    TTrBrdrT,
    TTrBrdrL,
    TTrBrdrB,
    TTrBrdrR,
    TTrBrdrH,
    TTrBrdrV,
    TBrdrSingle,
    TBrdrDouble,
    TBrdrDot,
    TBrdrDash,
    TBrdrW,
    TBrdrCf,
    TBrdrNone,
    TClCbPat,
    TClShdng,
    TClVertAlT,
    TClVertAlC,
    TClVertAlB,
    TTrLeft,
    TTrQl,
    TTrQc,
    TTrQr,
    TTrRh,
    TTrGaph,
    // page and document
    GPaperW,
    GPaperH,
    GMargL,
    GMargR,
    GMargT,
    GMargB,
    GLandscape,
    GHeaderY,
    GFooterY,
    GPgWsxn,
    GPgHsxn,
    GMargLsxn,
    GMargRsxn,
    GMargTsxn,
    GMargBsxn,
    GLndscpsxn,
    GAnsi,
    GMac,
    GPc,
    GPca,
    GAnsiCpg,
    GDeff,
    GDefTab,
    GSectd,
    GSbkNone,
    GSbkPage,
    GTitlePg,
    GFacingP,
    GFCharset,
    GCpg,
    GFamRoman,
    GFamSwiss,
    GFamModern,
    GFamScript,
    GFamDecor,
    GRed,
    GGreen,
    GBlue,
    // picture
    XPng,
    XJpeg,
    XOtherBlip,
    XPicW,
    XPicH,
    XPicWGoal,
    XPicHGoal,
    XPicScaleX,
    XPicScaleY,
    // special characters and structure
    SPar,
    SSect,
    SLine,
    STab,
    SPage,
    SCell,
    SNestCell,
    SRow,
    SNestRow,
    SEmDash,
    SEnDash,
    SBullet,
    SLQuote,
    SRQuote,
    SLDblQuote,
    SRDblQuote,
    SEmSpace,
    SEnSpace,
    SQmSpace,
    SZwj,
    SZwnj,
    SU,
    SBin,
    SIgnore,
    SChpgn,
};

struct Command {
    Kind kind;
    int id;
};

// The command of a control word; null for a word the reader does not know.
const Command *find(std::string_view word);

// Limits on lengths in twips: 22 inches, the largest page a word processor offers.
constexpr int MaxTwips = 31680;

inline int twips(int value)
{
    return std::clamp(value, -MaxTwips, MaxTwips);
}

// The Windows code page of a font's \fcharset; 0 for the document's own.
int codePageOfCharset(int charset);

} // namespace RtfControlWords
