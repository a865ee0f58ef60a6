#include "richtext/RtfReader.h"

#include "platform/VeldoraError.h"
#include "richtext/LayoutUnits.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfParser.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QTextDocument>

RtfContent::RtfContent() = default;
RtfContent::RtfContent(RtfContent &&) noexcept = default;
RtfContent &RtfContent::operator=(RtfContent &&) noexcept = default;
RtfContent::~RtfContent() = default;

namespace {

std::unique_ptr<QTextDocument> newDocument()
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDocumentMargin(0);
    document->documentLayout()->setPaintDevice(LayoutUnits::device());
    return document;
}

} // namespace

bool RtfReader::looksLikeRtf(const QByteArray &bytes)
{
    // Some writers put white space or a byte order mark before the opening brace.
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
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
    return content;
}
