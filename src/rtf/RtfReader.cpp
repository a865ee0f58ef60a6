#include "rtf/RtfReader.h"

#include "platform/InputFile.h"
#include "platform/VeldoraError.h"
#include "richtext/LayoutUnits.h"
#include "rtf/RtfDocumentBuilder.h"
#include "rtf/RtfParser.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>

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

} // namespace

RichContent RtfReader::read(const QByteArray &rtf, RtfFaces faces)
{
    if (!looksLikeRtf(rtf))
        throw VeldoraError(QCoreApplication::translate("RtfReader", "это не документ RTF"));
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
    // A template with pictures runs to a few megabytes; anything near the limit is no document.
    constexpr qint64 MaxRtfFileSize = 64 * 1024 * 1024;
    if (!QFileInfo::exists(path))
        throw VeldoraError(QCoreApplication::translate("RtfReader", "Не удалось открыть файл «%1»: файла нет")
                               .arg(QDir::toNativeSeparators(path)));
    QByteArray bytes;
    QString reason;
    if (!InputFile::read(path, MaxRtfFileSize, &bytes, &reason))
        throw VeldoraError(QCoreApplication::translate("RtfReader", "Не удалось прочитать файл «%1»: %2")
                               .arg(QDir::toNativeSeparators(path), reason));
    if (!looksLikeRtf(bytes))
        throw VeldoraError(QCoreApplication::translate("RtfReader", "Файл «%1» не является документом RTF.")
                               .arg(QDir::toNativeSeparators(path)));
    return read(bytes, faces);
}
