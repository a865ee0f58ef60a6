#pragma once

#include "richtext/PageSetup.h"
#include "richtext/RtfFaces.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <QTextOption>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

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

    // An independent copy, unlaid like what the reader returns: formats, tables, pictures and
    // the page set-up as they are here. Cheaper than reading the RTF again.
    RtfContent copy() const;
};

// Content kept to be copied again and again (a template filled many times): each copy costs
// one insertion of the kept text, not a reading of the RTF.
class RtfSnapshot
{
public:
    explicit RtfSnapshot(const RtfContent &content);
    RtfContent copy() const;
    // The same, but `beforeBodyText` is called once every other part is made and the body is
    // still empty (its default font, text option and pictures set): there the caller can set the
    // body up before its text goes in, e.g. lay it out empty and open an edit block, so that the
    // text costs no layout until the block is closed.
    RtfContent copy(const std::function<void(RtfContent &)> &beforeBodyText) const;
    // Whether the body's text holds `text`, letter case not counting.
    bool bodyContains(const QString &text) const;

private:
    struct Part {
        QTextDocumentFragment text;   // empty for a part without text
        QTextBlockFormat blockFormat; // of the first block
        QTextCharFormat blockCharFormat;
        QFont defaultFont;
        QTextOption defaultTextOption;
        QTextFrameFormat rootFormat;
        QList<std::pair<QUrl, QVariant>> pictures;
    };
    static Part keep(const QTextDocument &document);
    static std::unique_ptr<QTextDocument> make(const Part &part);
    static std::unique_ptr<QTextDocument> makeEmpty(const Part &part);
    static void insertText(QTextDocument &copy, const Part &part);

    Part m_body;
    Part m_header;
    Part m_footer;
    Part m_headerFirst;
    Part m_footerFirst;
    Part m_headerLeft;
    Part m_footerLeft;
    bool m_titlePage;
    bool m_facingPages;
    PageSetup m_pageSetup;
};

// Reads RTF in one pass. Real-world files are full of things nobody planned for, so the reader
// recovers what text it can from malformed input and only refuses bytes that do not start as
// RTF at all (VeldoraError, with a message that the caller completes with the file's name).
class RtfReader
{
public:
    // A large file is parsed on a second thread while its document is built from the blocks
    // parsed so far; the result is the same either way.
    enum class Threads : quint8 {
        BySize,
        One,
        Two
    };
    static RtfContent read(
        const QByteArray &rtf, RtfFaces faces = RtfFaces::Available, Threads threads = Threads::BySize);
    // From this size on, BySize takes two threads: below, starting one and handing the blocks
    // over cost about what it saves (bench_rtf, BM_RtfReadThreads).
    static constexpr qsizetype TwoThreadsFrom = 512 * 1024;
    // True when the bytes start as an RTF file does.
    static bool looksLikeRtf(const QByteArray &bytes);
};
