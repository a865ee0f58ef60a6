#include "richtext/PdfDocumentInfo.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <optional>

namespace {

// A text string of the PDF: UTF-16BE with its byte order mark, written in hexadecimal, which
// needs no escapes whatever the text holds.
QByteArray textString(const QString &text)
{
    QByteArray out = "<FEFF";
    for (const QChar c : text)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

struct Trailer {
    qint64 size = 0;
    QByteArray root;       // "2 0 R"
    QByteArray info;       // "1 0 R", empty when there is none
    qint64 startXref = -1; // where the last cross-reference section begins
};

std::optional<Trailer> lastTrailer(const QByteArray &pdf)
{
    const qsizetype at = pdf.lastIndexOf("trailer");
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (at < 0 || start < at)
        return std::nullopt;
    const QString dictionary = QString::fromLatin1(pdf.mid(at, start - at));
    Trailer t;
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("/Size\\s+(\\d+)")).match(dictionary);
    const QRegularExpressionMatch root =
        QRegularExpression(QStringLiteral("/Root\\s+(\\d+\\s+\\d+\\s+R)")).match(dictionary);
    const QRegularExpressionMatch info =
        QRegularExpression(QStringLiteral("/Info\\s+(\\d+\\s+\\d+\\s+R)")).match(dictionary);
    const QRegularExpressionMatch xref =
        QRegularExpression(QStringLiteral("^startxref\\s+(\\d+)")).match(QString::fromLatin1(pdf.mid(start, 40)));
    if (!size.hasMatch() || !root.hasMatch() || !xref.hasMatch())
        return std::nullopt;
    t.size = size.captured(1).toLongLong();
    t.root = root.captured(1).toLatin1();
    t.info = info.hasMatch() ? info.captured(1).toLatin1() : QByteArray();
    t.startXref = xref.captured(1).toLongLong();
    return t;
}

// The value of `key` in the old information dictionary, as it was written.
QByteArray oldEntry(const QByteArray &pdf, const QByteArray &infoRef, const char *key)
{
    if (infoRef.isEmpty())
        return {};
    const QByteArray head = infoRef.chopped(1).trimmed() + " obj"; // "1 0 obj"
    const qsizetype at = pdf.indexOf("\n" + head);
    if (at < 0)
        return {};
    const qsizetype end = pdf.indexOf("endobj", at);
    const QByteArray object = pdf.mid(at, end < 0 ? -1 : end - at);
    const QByteArray name = QByteArray("/") + key;
    const qsizetype k = object.indexOf(name);
    if (k < 0)
        return {};
    const qsizetype line = object.indexOf('\n', k);
    return object.mid(k + name.size(), line < 0 ? -1 : line - k - name.size()).trimmed();
}

} // namespace

QByteArray withDocumentInfo(const QByteArray &pdf, const PdfDocumentInfo &info)
{
    if (info.isEmpty())
        return pdf;
    const std::optional<Trailer> trailer = lastTrailer(pdf);
    if (!trailer)
        return pdf;

    QByteArray dictionary = "<<\n";
    const auto add = [&dictionary](const char *key, const QByteArray &value) {
        if (!value.isEmpty())
            dictionary += QByteArray("/") + key + ' ' + value + '\n';
    };
    if (!info.title.isEmpty())
        add("Title", textString(info.title));
    if (!info.author.isEmpty())
        add("Author", textString(info.author));
    if (!info.subject.isEmpty())
        add("Subject", textString(info.subject));
    if (!info.keywords.isEmpty())
        add("Keywords", textString(info.keywords));
    add("Creator", textString(QCoreApplication::applicationName()));
    add("Producer", textString(QStringLiteral("Qt " QT_VERSION_STR)));
    // The date as the writer put it: "(D:20270104093005Z)", digits and signs only.
    const QByteArray date = oldEntry(pdf, trailer->info, "CreationDate");
    if (QRegularExpression(QStringLiteral("^\\(D:[0-9Z+'-]+\\)$")).match(QString::fromLatin1(date)).hasMatch())
        add("CreationDate", date);
    dictionary += ">>";

    QByteArray out = pdf;
    if (!out.endsWith('\n'))
        out += '\n';
    const qint64 object = trailer->size;
    const qint64 objectAt = out.size();
    out += QByteArray::number(object) + " 0 obj\n" + dictionary + "\nendobj\n";
    const qint64 xrefAt = out.size();
    // Entries of the cross-reference table are exactly 20 bytes, their line end included.
    out += "xref\n" + QByteArray::number(object) + " 1\n" + QByteArray::number(objectAt).rightJustified(10, '0')
        + " 00000 n \n";
    out += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + trailer->root + "\n/Info "
        + QByteArray::number(object) + " 0 R\n/Prev " + QByteArray::number(trailer->startXref) + "\n>>\nstartxref\n"
        + QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}
