#pragma once

#include "richtext/PageSetup.h"

#include <QByteArray>

#include <memory>

class QTextDocument;

// What an RTF file holds, ready to be shown: the body, the header and the footer as separate
// documents (laid out in twips on LayoutUnits::device()) and the page set-up.
struct RtfContent {
    std::unique_ptr<QTextDocument> body;
    std::unique_ptr<QTextDocument> header; // every page, or the right-hand ones
    std::unique_ptr<QTextDocument> footer;
    std::unique_ptr<QTextDocument> headerFirst; // page 1, with titlePage
    std::unique_ptr<QTextDocument> footerFirst;
    std::unique_ptr<QTextDocument> headerLeft; // left-hand pages, with facingPages
    std::unique_ptr<QTextDocument> footerLeft;
    bool titlePage = false;
    bool facingPages = false;
    PageSetup pageSetup;

    RtfContent();
    RtfContent(RtfContent &&) noexcept;
    RtfContent &operator=(RtfContent &&) noexcept;
    ~RtfContent();
};

// Reads RTF in one pass. Real-world files are full of things nobody planned for, so the reader
// recovers what text it can from malformed input and only refuses bytes that do not start as
// RTF at all (VeldoraError, with a message that the caller completes with the file's name).
class RtfReader
{
public:
    static RtfContent read(const QByteArray &rtf);
    // True when the bytes start as an RTF file does.
    static bool looksLikeRtf(const QByteArray &bytes);
};
