#include "richtext/RtfReader.h"

#include "platform/VeldoraError.h"
#include "richtext/LayoutUnits.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfParser.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTextDocument>

// These are defined here because the header only forward-declares QTextDocument, and destroying
// the unique_ptr members needs the complete type.
RtfContent::RtfContent() = default;
RtfContent::RtfContent(RtfContent &&) noexcept = default;
RtfContent &RtfContent::operator=(RtfContent &&) noexcept = default;
RtfContent::~RtfContent() = default;

namespace {

// The layout is set up while the document is still empty, on the twips device and with a
// null page size, which keeps it from laying anything out: RichDocument sets the page size
// when the pages are first needed, so a document is laid out once however many edits it gets.
std::unique_ptr<QTextDocument> newDocument()
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    document->setPageSize(QSizeF(0, 0));
    document->documentLayout()->setPaintDevice(LayoutUnits::device());
    return document;
}

} // namespace

bool RtfReader::looksLikeRtf(const QByteArray &bytes)
{
    // "{\rtf1" as it should be, but also what writers really produce: white space or a byte
    // order mark first, white space after the brace, or a fragment that starts with another
    // control word. Anything else is no RTF.
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // For example, a byte order mark followed by "{ \rtf1" starts at index 3, passes the brace and
    // the space, and is accepted on the letter r. "{\*" is refused, since an asterisk is no
    // letter.
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && isSpace(bytes[i]))
        ++i;
    if (i >= bytes.size() || bytes[i] != '{')
        return false;
    ++i;
    while (i < bytes.size() && isSpace(bytes[i]))
        ++i;
    if (i + 1 >= bytes.size() || bytes[i] != '\\')
        return false;
    const char c = bytes[i + 1];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

RtfContent RtfReader::read(const QByteArray &rtf)
{
    if (!looksLikeRtf(rtf))
        throw VeldoraError(QCoreApplication::translate("RtfReader", "это не документ RTF"));
    RtfParser parser;
    parser.parse(rtf);

    RtfContent content;
    content.pageSetup = parser.pageSetup();
    const int textWidth = content.pageSetup.textWidth();
    RtfDocumentBuilder builder(parser.model(), textWidth);
    content.body = newDocument();
    builder.build(*content.body, parser.model().body);
    content.header = newDocument();
    builder.build(*content.header, parser.model().header);
    content.footer = newDocument();
    builder.build(*content.footer, parser.model().footer);
    const rtf::Model &model = parser.model();
    content.titlePage = model.titlePage;
    content.facingPages = model.facingPages;
    content.headerFirst = newDocument();
    builder.build(*content.headerFirst, model.headerFirst);
    content.footerFirst = newDocument();
    builder.build(*content.footerFirst, model.footerFirst);
    content.headerLeft = newDocument();
    builder.build(*content.headerLeft, model.headerLeft);
    content.footerLeft = newDocument();
    builder.build(*content.footerLeft, model.footerLeft);
    return content;
}
