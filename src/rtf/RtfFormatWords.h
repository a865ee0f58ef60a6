#pragma once

#include "richtext/PageSetup.h"
#include "rtf/RtfModel.h"

// What the formatting control words (RtfControlWords::C..., P... and the page words) do to
// the state they change. Numbers from the file are clamped to sensible ranges here.
namespace RtfFormatWords {

// A character word; \f in the font table and \uc are the reader's own business.
void character(rtf::CharState &state, int id, bool hasParam, int param);

// A paragraph word. A tab stop's kind (\tqr, \tqc, \tqdec) comes before its position (\tx):
// `pendingTabKind` carries it.
void paragraph(rtf::ParaState &state, int id, int param, qint8 &pendingTabKind);

// The page set-up of the file: paper, margins, orientation, header and footer distances.
// `param` is -1 when the word had none. The first section's own settings win over the
// document's (`sectionSeen` records that); once the body has begun (`bodyStarted`) the
// page is settled, as one page set-up serves the whole document. False for other words.
bool page(PageSetup &page, bool &sectionSeen, bool bodyStarted, int id, int param);

} // namespace RtfFormatWords
