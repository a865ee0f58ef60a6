#include "richtext/RichContent.h"

#include "richtext/LayoutUnits.h"

#include <QAbstractTextDocumentLayout>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

RichContent::RichContent() = default;
RichContent::RichContent(RichContent &&) noexcept = default;
RichContent &RichContent::operator=(RichContent &&) noexcept = default;
RichContent::~RichContent() = default;

std::unique_ptr<QTextDocument> RichContent::newPart()
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    document->setPageSize(QSizeF(0, 0));
    document->documentLayout()->setPaintDevice(LayoutUnits::device());
    return document;
}

RichContent RichContent::blank(const PageSetup &pageSetup)
{
    RichContent content;
    for (std::unique_ptr<QTextDocument> *part : {&content.body, &content.header, &content.footer, &content.headerFirst,
             &content.footerFirst, &content.headerLeft, &content.footerLeft})
        *part = newPart();
    content.pageSetup = pageSetup;
    return content;
}

RichContent RichContent::copy() const
{
    return ContentSnapshot(*this).copy();
}

ContentSnapshot::ContentSnapshot(const RichContent &content)
    : m_body(keep(*content.body)),
      m_header(keep(*content.header)),
      m_footer(keep(*content.footer)),
      m_headerFirst(keep(*content.headerFirst)),
      m_footerFirst(keep(*content.footerFirst)),
      m_headerLeft(keep(*content.headerLeft)),
      m_footerLeft(keep(*content.footerLeft)),
      m_titlePage(content.titlePage),
      m_facingPages(content.facingPages),
      m_pageSetup(content.pageSetup)
{
}

ContentSnapshot::Part ContentSnapshot::keep(const QTextDocument &document)
{
    Part part;
    if (!document.isEmpty())
        part.text = QTextDocumentFragment(&document);
    const QTextCursor start(const_cast<QTextDocument *>(&document));
    part.blockFormat = start.blockFormat();
    part.blockCharFormat = start.blockCharFormat();
    part.defaultFont = document.defaultFont();
    part.defaultTextOption = document.defaultTextOption();
    part.rootFormat = document.rootFrame()->frameFormat();
    // The pictures the text shows, each once.
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            if (names.contains(name))
                continue;
            names.insert(name);
            const QVariant picture = document.resource(QTextDocument::ImageResource, QUrl(name));
            if (picture.isValid())
                part.pictures.append({QUrl(name), picture});
        }
    }
    return part;
}

// What QTextDocument::clone does, but into a document set up as the reader's are (no undo, no
// layout while filling).
std::unique_ptr<QTextDocument> ContentSnapshot::make(const Part &part)
{
    auto copy = makeEmpty(part);
    insertText(*copy, part);
    return copy;
}

std::unique_ptr<QTextDocument> ContentSnapshot::makeEmpty(const Part &part)
{
    auto copy = RichContent::newPart();
    copy->setDefaultFont(part.defaultFont);
    copy->setDefaultTextOption(part.defaultTextOption);
    for (const auto &[name, picture] : part.pictures)
        copy->addResource(QTextDocument::ImageResource, name, picture);
    return copy;
}

void ContentSnapshot::insertText(QTextDocument &copy, const Part &part)
{
    QTextCursor cursor(&copy);
    if (!part.text.isEmpty())
        cursor.insertFragment(part.text);
    // The inserted text keeps the formats of the block it went into, the copy's first: give
    // that block the formats of the original's (a document that starts with a table starts
    // with an empty block that must take no room).
    cursor.movePosition(QTextCursor::Start);
    cursor.setBlockFormat(part.blockFormat);
    cursor.setBlockCharFormat(part.blockCharFormat);
    copy.rootFrame()->setFrameFormat(part.rootFormat);
}

RichContent ContentSnapshot::copy() const
{
    return copy({});
}

RichContent ContentSnapshot::copy(const std::function<void(RichContent &)> &beforeBodyText) const
{
    RichContent result;
    result.header = make(m_header);
    result.footer = make(m_footer);
    result.headerFirst = make(m_headerFirst);
    result.footerFirst = make(m_footerFirst);
    result.headerLeft = make(m_headerLeft);
    result.footerLeft = make(m_footerLeft);
    result.titlePage = m_titlePage;
    result.facingPages = m_facingPages;
    result.pageSetup = m_pageSetup;
    result.body = makeEmpty(m_body);
    if (beforeBodyText)
        beforeBodyText(result);
    insertText(*result.body, m_body);
    return result;
}
