#include "richtext/RtfReader.h"

#include "platform/VeldoraError.h"
#include "richtext/LayoutUnits.h"
#include "richtext/RtfBlockStream.h"
#include "richtext/RtfDocumentBuilder.h"
#include "richtext/RtfParser.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

#include <future>
#include <iterator>
#include <optional>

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
    document->setPageSize(QSizeF(0, 0));
    document->documentLayout()->setPaintDevice(LayoutUnits::device());
    return document;
}

} // namespace

RtfContent RtfContent::copy() const
{
    return RtfSnapshot(*this).copy();
}

RtfSnapshot::RtfSnapshot(const RtfContent &content)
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

bool RtfSnapshot::bodyContains(const QString &text) const
{
    return m_body.text.toRawText().contains(text, Qt::CaseInsensitive);
}

RtfSnapshot::Part RtfSnapshot::keep(const QTextDocument &document)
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
std::unique_ptr<QTextDocument> RtfSnapshot::make(const Part &part)
{
    auto copy = makeEmpty(part);
    insertText(*copy, part);
    return copy;
}

std::unique_ptr<QTextDocument> RtfSnapshot::makeEmpty(const Part &part)
{
    auto copy = newDocument();
    copy->setDefaultFont(part.defaultFont);
    copy->setDefaultTextOption(part.defaultTextOption);
    for (const auto &[name, picture] : part.pictures)
        copy->addResource(QTextDocument::ImageResource, name, picture);
    return copy;
}

void RtfSnapshot::insertText(QTextDocument &copy, const Part &part)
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

RtfContent RtfSnapshot::copy() const
{
    return copy({});
}

RtfContent RtfSnapshot::copy(const std::function<void(RtfContent &)> &beforeBodyText) const
{
    RtfContent result;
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

bool RtfReader::looksLikeRtf(const QByteArray &bytes)
{
    // "{\rtf1" as it should be, but also what writers really produce: white space or a byte
    // order mark first, white space after the brace, or a fragment that starts with another
    // control word. Anything else is no RTF.
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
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

namespace {

// The parts of the file besides the body.
void buildParts(RtfContent &content, RtfDocumentBuilder &builder, const rtf::Model &model)
{
    content.header = newDocument();
    builder.build(*content.header, model.header);
    content.footer = newDocument();
    builder.build(*content.footer, model.footer);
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
}

// Blocks written go back to the parsing thread at least this many at a time: the vector that
// holds them is this thread's, and one this small would stay in that thread's cache of small
// blocks (RtfBlockStream).
constexpr size_t DiscardAtLeast = 16;

// The body built as the stream hands it over while the rest of the file is parsed, then the
// other parts. Nothing when the file changed what the builder had read of it after the first
// blocks (a font or colour table, a default or the page width late in the file): then the
// file is to be read again in one pass. Everything the parse made (the blocks written, the
// vectors they came in, the parser and its model) is freed on the parsing thread.
std::optional<RtfContent> readWhileParsing(const QByteArray &rtf, RtfFaces faces)
{
    auto parser = std::make_unique<RtfParser>();
    auto shown = std::make_unique<rtf::Model>(); // what the builder of the body saw
    RtfBlockStream stream;
    parser->handBodyTo(&stream);
    auto parsing = std::async(std::launch::async, [&parser, &shown, &rtf, &stream] {
        {
            struct Closing {
                RtfBlockStream &stream;
                ~Closing() { stream.close(); }
            } closing{stream};
            parser->parse(rtf);
        }
        stream.freeDiscarded();
        // The reading ends its discards when it is done with both.
        parser.reset();
        shown.reset();
    });
    // Before the parsing thread is waited for, whatever happens here.
    struct EndingDiscards {
        RtfBlockStream &stream;
        ~EndingDiscards() { stream.endDiscards(); }
    } endingDiscards{stream};

    RtfContent content;
    content.body = newDocument();
    std::optional<RtfDocumentBuilder> builder;
    // The blocks not given back yet: the one before `written` first once any went back.
    std::vector<rtf::Block> &body = shown->body;
    size_t written = 0;
    bool begun = false;
    RtfBlockStream::Chunk chunk;
    while (stream.take(chunk)) {
        if (!builder) {
            stream.start().applyTo(*shown);
            builder.emplace(*shown, stream.start().textWidth, faces);
        }
        std::move(chunk.pictures.begin(), chunk.pictures.end(), std::back_inserter(shown->pictures));
        std::move(chunk.blocks.begin(), chunk.blocks.end(), std::back_inserter(body));
        stream.discard(std::exchange(chunk, {}));
        if (!begun && !body.empty()) {
            builder->begin(*content.body, &body.front());
            begun = true;
        }
        // The last block waits for the one after it. Written a slice at a time, each given
        // back soon but for the last (the next looks back at it), so that the parsing thread
        // frees them as the building goes, and the blocks held here stay few.
        while (body.size() > written + 1) {
            const size_t to = std::min(written + RtfParser::HandOverBlocks, body.size() - 1);
            builder->write(body, written, to);
            written = to;
            if (written - 1 >= DiscardAtLeast) {
                const auto end = body.begin() + qsizetype(written - 1);
                RtfBlockStream::Chunk done;
                done.blocks.assign(std::make_move_iterator(body.begin()), std::make_move_iterator(end));
                stream.discard(std::move(done));
                body.erase(body.begin(), end);
                written = 1;
            }
        }
    }
    // The stream is closed: the parse is over and its model whole.
    if (!builder || !(stream.start() == RtfBlockStream::Start::of(parser->model(), parser->pageSetup().textWidth())))
        return std::nullopt;
    if (!begun)
        builder->begin(*content.body, nullptr);
    builder->write(body, written, body.size());
    builder->end();
    content.pageSetup = parser->pageSetup();
    buildParts(content, *builder, parser->model());
    builder.reset();
    RtfBlockStream::Chunk rest;
    rest.blocks = std::move(body);
    stream.discard(std::move(rest));
    stream.endDiscards();
    parsing.get(); // what went wrong in the parsing, if anything
    return content;
}

} // namespace

RtfContent RtfReader::read(const QByteArray &rtf, RtfFaces faces, Threads threads)
{
    if (!looksLikeRtf(rtf))
        throw VeldoraError(QCoreApplication::translate("RtfReader", "это не документ RTF"));
    if (threads == Threads::Two || (threads == Threads::BySize && rtf.size() >= TwoThreadsFrom)) {
        if (std::optional<RtfContent> content = readWhileParsing(rtf, faces))
            return std::move(*content);
        // Built with what the file changed later: read again, in one pass.
    }
    RtfParser parser;
    parser.parse(rtf);
    RtfContent content;
    content.pageSetup = parser.pageSetup();
    RtfDocumentBuilder builder(parser.model(), content.pageSetup.textWidth(), faces);
    content.body = newDocument();
    builder.build(*content.body, parser.model().body);
    buildParts(content, builder, parser.model());
    return content;
}
