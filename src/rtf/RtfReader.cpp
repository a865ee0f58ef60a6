#include "rtf/RtfReader.h"

#include "platform/VeldoraError.h"
#include "richtext/LayoutUnits.h"
#include "rtf/RtfBlockStream.h"
#include "rtf/RtfDocumentBuilder.h"
#include "rtf/RtfParser.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
void buildParts(RichContent &content, RtfDocumentBuilder &builder, const rtf::Model &model)
{
    content.header = RichContent::newPart();
    builder.build(*content.header, model.header);
    content.footer = RichContent::newPart();
    builder.build(*content.footer, model.footer);
    content.titlePage = model.titlePage;
    content.facingPages = model.facingPages;
    content.headerFirst = RichContent::newPart();
    builder.build(*content.headerFirst, model.headerFirst);
    content.footerFirst = RichContent::newPart();
    builder.build(*content.footerFirst, model.footerFirst);
    content.headerLeft = RichContent::newPart();
    builder.build(*content.headerLeft, model.headerLeft);
    content.footerLeft = RichContent::newPart();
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
std::optional<RichContent> readWhileParsing(const QByteArray &rtf, RtfFaces faces)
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

    RichContent content;
    content.body = RichContent::newPart();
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

RichContent RtfReader::read(const QByteArray &rtf, RtfFaces faces, Threads threads)
{
    if (!looksLikeRtf(rtf))
        throw VeldoraError(QCoreApplication::translate("RtfReader", "это не документ RTF"));
    if (threads == Threads::Two || (threads == Threads::BySize && rtf.size() >= TwoThreadsFrom)) {
        if (std::optional<RichContent> content = readWhileParsing(rtf, faces))
            return std::move(*content);
        // Built with what the file changed later: read again, in one pass.
    }
    RtfParser parser;
    parser.parse(rtf);
    RichContent content;
    content.pageSetup = parser.pageSetup();
    RtfDocumentBuilder builder(parser.model(), content.pageSetup.textWidth(), faces);
    content.body = RichContent::newPart();
    builder.build(*content.body, parser.model().body);
    buildParts(content, builder, parser.model());
    return content;
}

RichContent RtfReader::readFile(const QString &path, RtfFaces faces)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VeldoraError(QCoreApplication::translate("RtfReader", "Не удалось открыть файл «%1»: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw VeldoraError(QCoreApplication::translate("RtfReader", "Не удалось прочитать файл «%1»: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
    if (!looksLikeRtf(bytes))
        throw VeldoraError(QCoreApplication::translate("RtfReader", "Файл «%1» не является документом RTF.")
                               .arg(QDir::toNativeSeparators(path)));
    return read(bytes, faces);
}
