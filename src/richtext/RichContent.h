#pragma once

#include "richtext/PageSetup.h"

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

// What a document holds, ready to be shown, as a reader of a file format makes it: the body,
// the header and the footer as separate documents (laid out in twips on LayoutUnits::device())
// and the page set-up.
struct RichContent {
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

    RichContent();
    RichContent(RichContent &&) noexcept;
    RichContent &operator=(RichContent &&) noexcept;
    ~RichContent();

    // A part as the engine lays it out: no undo, no margin, laid out in twips on
    // LayoutUnits::device(). Readers make every part they fill this way.
    static std::unique_ptr<QTextDocument> newPart();
    // Every part empty, on the given page.
    static RichContent blank(const PageSetup &pageSetup = {});

    // An independent copy, unlaid like what the reader returns: formats, tables, pictures and
    // the page set-up as they are here. Cheaper than reading the file again.
    RichContent copy() const;
};

// Content kept to be copied again and again (a template filled many times): each copy costs
// one insertion of the kept text, not a reading of the file.
class ContentSnapshot
{
public:
    explicit ContentSnapshot(const RichContent &content);
    RichContent copy() const;
    // The same, but `beforeBodyText` is called once every other part is made and the body is
    // still empty (its default font, text option and pictures set): there the caller can set the
    // body up before its text goes in, e.g. lay it out empty and open an edit block, so that the
    // text costs no layout until the block is closed.
    RichContent copy(const std::function<void(RichContent &)> &beforeBodyText) const;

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
