#include "rtf/RtfFormatWords.h"

#include "rtf/RtfControlWords.h"

#include <algorithm>

using namespace RtfControlWords;

namespace RtfFormatWords {

void character(rtf::CharState &c, int id, bool hasParam, int param)
{
    const bool on = !hasParam || param != 0;
    switch (id) {
    case CF:
        c.font = param;
        break;
    case CFs:
        c.size = hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case CB:
        c.bold = on;
        break;
    case CI:
        c.italic = on;
        break;
    case CUl:
        c.underline = on;
        break;
    case CUlNone:
        c.underline = false;
        break;
    case CStrike:
        c.strike = on;
        break;
    case CSuper:
        c.vpos = 1;
        break;
    case CSub:
        c.vpos = 2;
        break;
    case CNoSuperSub:
        c.vpos = 0;
        break;
    case CUp:
        c.vpos = on ? 1 : 0;
        break;
    case CDn:
        c.vpos = on ? 2 : 0;
        break;
    case CCaps:
        c.caps = on;
        break;
    case CSmallCaps:
        c.smallCaps = on;
        break;
    case CCf:
        c.fg = param;
        break;
    case CCb:
    case CHighlight:
        c.bg = param;
        break;
    case CPlain:
        c = rtf::CharState();
        break;
    case CHidden:
        c.hidden = on;
        break;
    case CExpndTw:
        c.spacing = qint16(hasParam ? std::clamp(param, -1440, 1440) : 0);
        break;
    case CExpnd: // quarter points
        c.spacing = qint16(hasParam ? std::clamp(param, -288, 288) * 5 : 0);
        break;
    case CProtect:
        c.isProtected = on;
        break;
    default:
        break;
    }
}

void paragraph(rtf::ParaState &p, int id, int param, qint8 &pendingTabKind)
{
    switch (id) {
    case PPard:
        p = rtf::ParaState();
        break;
    case PQl:
        p.align = 0;
        break;
    case PQc:
        p.align = 1;
        break;
    case PQr:
        p.align = 2;
        break;
    case PQj:
        p.align = 3;
        break;
    case PLi:
        p.leftIndent = twips(param);
        break;
    case PRi:
        p.rightIndent = twips(param);
        break;
    case PFi:
        p.firstIndent = twips(param);
        break;
    case PSb:
        p.spaceBefore = std::clamp(param, 0, MaxTwips);
        break;
    case PSa:
        p.spaceAfter = std::clamp(param, 0, MaxTwips);
        break;
    case PSl:
        p.lineSpacing = twips(param);
        break;
    case PSlMult:
        p.lineMultiple = param != 0;
        break;
    case PKeepN:
        p.keepNext = true;
        break;
    case PKeep:
        p.keepTogether = true;
        break;
    case PInTbl:
        p.inTable = true;
        break;
    case PItap:
        p.nesting = std::clamp(param, 0, 16);
        break;
    case PTx:
        if (p.tabs.size() < 64)
            p.tabs.push_back(rtf::TabStop{std::clamp(param, 0, MaxTwips), pendingTabKind});
        pendingTabKind = 0;
        break;
    case PTqr:
        pendingTabKind = 2;
        break;
    case PTqc:
        pendingTabKind = 1;
        break;
    case PTqDec:
        pendingTabKind = 3;
        break;
    case PPageBb:
        p.pageBreakBefore = true;
        break;
    case PCbPat:
        p.shading = param;
        break;
    case PStyle:
        p.style = param;
        break;
    case PIlvl:
        p.listLevel = std::clamp(param, 0, 8);
        break;
    case PContextualSpace:
        p.contextualSpace = true;
        break;
    default:
        break;
    }
}

namespace {

// A section's page word: it counts only before the body begins, and then wins over the
// document's.
void sectionValue(int &field, bool &sectionSeen, bool bodyStarted, int param)
{
    if (param >= 0 && !bodyStarted) {
        field = param;
        sectionSeen = true;
    }
}

} // namespace

bool page(PageSetup &page, bool &sectionSeen, bool bodyStarted, int id, int param)
{
    const bool document = param >= 0 && !sectionSeen; // a document value not yet overridden
    const bool early = param >= 0 && !bodyStarted;
    switch (id) {
    case GPaperW:
        if (document)
            page.paperWidth = param;
        break;
    case GPaperH:
        if (document)
            page.paperHeight = param;
        break;
    case GMargL:
        if (document)
            page.marginLeft = param;
        break;
    case GMargR:
        if (document)
            page.marginRight = param;
        break;
    case GMargT:
        if (document)
            page.marginTop = param;
        break;
    case GMargB:
        if (document)
            page.marginBottom = param;
        break;
    case GLandscape:
    case GLndscpsxn:
        if (!bodyStarted && page.paperWidth < page.paperHeight)
            std::swap(page.paperWidth, page.paperHeight);
        break;
    case GHeaderY:
        if (early)
            page.headerY = param;
        break;
    case GFooterY:
        if (early)
            page.footerY = param;
        break;
    case GPgWsxn:
        sectionValue(page.paperWidth, sectionSeen, bodyStarted, param);
        break;
    case GPgHsxn:
        sectionValue(page.paperHeight, sectionSeen, bodyStarted, param);
        break;
    case GMargLsxn:
        sectionValue(page.marginLeft, sectionSeen, bodyStarted, param);
        break;
    case GMargRsxn:
        sectionValue(page.marginRight, sectionSeen, bodyStarted, param);
        break;
    case GMargTsxn:
        sectionValue(page.marginTop, sectionSeen, bodyStarted, param);
        break;
    case GMargBsxn:
        sectionValue(page.marginBottom, sectionSeen, bodyStarted, param);
        break;
    default:
        return false;
    }
    return true;
}

} // namespace RtfFormatWords
