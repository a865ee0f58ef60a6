#include "richtext/PdfSplit.h"

#include "platform/VeldoraError.h"

#include <QByteArrayMatcher>
#include <QByteArrayView>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <map>
#include <optional>

namespace {

[[noreturn]] void unreadable(const char *what)
{
    throw VeldoraError(QStringLiteral("PDF не разбирается на страницы: %1.").arg(QLatin1String(what)));
}

// One object of the file: its dictionary (or whole value) and, for a stream, the bytes from
// the keyword "stream" to "endstream" as they are.
struct PdfObject {
    QByteArray value;
    QByteArray stream;
};

const QRegularExpression &referencePattern()
{
    static const QRegularExpression pattern(QStringLiteral("(\\d+)\\s+(\\d+)\\s+R\\b"));
    return pattern;
}

QList<int> references(const QByteArray &value)
{
    QList<int> found;
    QRegularExpressionMatchIterator it = referencePattern().globalMatch(QString::fromLatin1(value));
    while (it.hasNext())
        found.append(it.next().captured(1).toInt());
    return found;
}

std::optional<int> referenceAfter(const QByteArray &value, const char *key)
{
    static QHash<QByteArray, QRegularExpression> patterns;
    auto pattern = patterns.find(key);
    if (pattern == patterns.end())
        pattern = patterns.insert(
            key, QRegularExpression(QLatin1String(key) + QStringLiteral("\\s+(\\d+)\\s+(\\d+)\\s+R\\b")));
    const QRegularExpressionMatch match = pattern->match(QString::fromLatin1(value));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toInt();
}

class PdfFile
{
public:
    explicit PdfFile(const QByteArray &pdf) : m_pdf(pdf)
    {
        const qsizetype startxref = pdf.lastIndexOf("startxref");
        if (startxref < 0)
            unreadable("нет таблицы ссылок");
        bool ok = false;
        const qsizetype xref = pdf.mid(startxref + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
        if (!ok || xref <= 0 || xref >= pdf.size() || !pdf.mid(xref, 4).startsWith("xref"))
            unreadable("таблица ссылок не на месте");
        const qsizetype trailer = pdf.indexOf("trailer", xref);
        if (trailer < 0)
            unreadable("нет trailer");
        const QList<QByteArray> tokens = pdf.mid(xref + 4, trailer - xref - 4).simplified().split(' ');
        std::map<qsizetype, int> byOffset;
        for (qsizetype t = 0; t + 1 < tokens.size();) {
            const int first = tokens.at(t).toInt();
            const int count = tokens.at(t + 1).toInt();
            t += 2;
            if (count < 0 || t + 3 * qsizetype(count) > tokens.size())
                unreadable("таблица ссылок повреждена");
            for (int i = 0; i < count; ++i, t += 3) {
                if (tokens.at(t + 2) == "n")
                    byOffset.emplace(tokens.at(t).toLongLong(), first + i);
            }
        }
        // An object runs from its offset to the next one's (or to the table).
        for (auto it = byOffset.begin(); it != byOffset.end(); ++it) {
            const auto next = std::next(it);
            const qsizetype end = next == byOffset.end() ? xref : next->first;
            if (it->first <= 0 || end > pdf.size() || end <= it->first)
                unreadable("ссылка за пределами файла");
            m_extents.insert(it->second, {it->first, end});
        }
        const QByteArray trailerText = pdf.mid(trailer, startxref - trailer);
        m_info = referenceAfter(trailerText, "/Info");
        const std::optional<int> root = referenceAfter(trailerText, "/Root");
        if (!root)
            unreadable("нет каталога");
        const std::optional<int> pages = referenceAfter(object(*root).value, "/Pages");
        if (!pages)
            unreadable("нет дерева страниц");
        const QByteArray tree = object(*pages).value;
        const qsizetype kids = tree.indexOf("/Kids");
        const qsizetype open = tree.indexOf('[', kids);
        const qsizetype close = tree.indexOf(']', open);
        if (kids < 0 || open < 0 || close < 0)
            unreadable("нет списка страниц");
        m_pages = references(tree.mid(open, close - open));
    }

    PdfObject object(int number) const
    {
        const auto extent = m_extents.constFind(number);
        if (extent == m_extents.constEnd())
            unreadable("ссылка на объект, которого нет");
        const QByteArrayView bytes = QByteArrayView(m_pdf).sliced(extent->first, extent->second - extent->first);
        const qsizetype begin = bytes.indexOf("obj");
        const qsizetype end = bytes.lastIndexOf("endobj");
        if (begin < 0 || end < begin)
            unreadable("объект без obj и endobj");
        const QByteArrayView body = bytes.sliced(begin + 3, end - begin - 3);
        static const QByteArrayMatcher keyword("stream");
        // The dictionary of a stream comes first and holds no "stream" of its own.
        for (qsizetype at = keyword.indexIn(body); at >= 0; at = keyword.indexIn(body, at + 1)) {
            const bool atLineEnd = at + 6 < body.size() && (body.at(at + 6) == '\n' || body.at(at + 6) == '\r');
            const bool wordStart = at == 0 || body.at(at - 1) == '\n' || body.at(at - 1) == '\r'
                || body.at(at - 1) == '>' || body.at(at - 1) == ' ';
            if (atLineEnd && wordStart && !(at >= 3 && body.sliced(at - 3, 3) == "end"))
                return {body.first(at).toByteArray(), body.sliced(at).toByteArray()};
        }
        return {body.toByteArray(), {}};
    }

    const QList<int> &pages() const { return m_pages; }
    std::optional<int> info() const { return m_info; }

private:
    const QByteArray &m_pdf;
    QHash<int, std::pair<qsizetype, qsizetype>> m_extents;
    QList<int> m_pages;
    std::optional<int> m_info;
};

QByteArray renumbered(const QByteArray &value, const QHash<int, int> &numbers)
{
    QByteArray out;
    qsizetype last = 0;
    const QString text = QString::fromLatin1(value);
    QRegularExpressionMatchIterator it = referencePattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        out += value.mid(last, match.capturedStart() - last);
        out += QByteArray::number(numbers.value(match.captured(1).toInt())) + " 0 R";
        last = match.capturedEnd();
    }
    out += value.mid(last);
    return out;
}

const QRegularExpression &parentPattern()
{
    static const QRegularExpression pattern(QStringLiteral("/Parent\\s+\\d+\\s+\\d+\\s+R"));
    return pattern;
}

QByteArray withoutParent(const QByteArray &value)
{
    return QString::fromLatin1(value).remove(parentPattern()).toLatin1();
}

} // namespace

namespace PdfSplit {

int pageCount(const QByteArray &pdf)
{
    return int(PdfFile(pdf).pages().size());
}

QList<QByteArray> split(const QByteArray &pdf, const QList<std::pair<int, int>> &ranges)
{
    const PdfFile file(pdf);
    QList<QByteArray> documents;
    for (const auto &[first, last] : ranges) {
        if (first < 1 || last < first || last > file.pages().size())
            unreadable("нет таких страниц");
        // 1 the catalogue, 2 the page tree, 3 the information, then what the pages use.
        QHash<int, int> numbers;
        QList<int> order;
        QList<int> pending;
        auto take = [&](int number) {
            if (!numbers.contains(number)) {
                numbers.insert(number, int(order.size()) + 4);
                order.append(number);
                pending.append(number);
            }
        };
        for (int page = first; page <= last; ++page)
            take(file.pages().at(page - 1));
        const qsizetype pagesTaken = order.size();
        QHash<int, PdfObject> objects;
        while (!pending.isEmpty()) {
            const int number = pending.takeFirst();
            PdfObject object = file.object(number);
            if (order.indexOf(number) < pagesTaken)
                object.value = withoutParent(object.value);
            for (const int referenced : references(object.value))
                take(referenced);
            objects.insert(number, std::move(object));
        }

        QByteArray out("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        QList<qsizetype> offsets;
        auto write = [&](const QByteArray &value, const QByteArray &stream) {
            offsets.append(out.size());
            out += QByteArray::number(offsets.size()) + " 0 obj\n" + value + stream + "endobj\n";
        };
        write("<<\n/Type /Catalog\n/Pages 2 0 R\n>>\n", {});
        QByteArray kids;
        for (qsizetype p = 0; p < pagesTaken; ++p)
            kids += QByteArray::number(p + 4) + " 0 R\n";
        write("<<\n/Type /Pages\n/Kids\n[\n" + kids + "]\n/Count " + QByteArray::number(pagesTaken)
                + "\n/ProcSet [/PDF /Text /ImageB /ImageC]\n>>\n",
            {});
        // The book's information (its title, creator and producer) goes to every part.
        QByteArray info = "<<\n>>\n";
        if (file.info()) {
            info = file.object(*file.info()).value;
            if (!references(info).isEmpty())
                info = "<<\n>>\n";
        }
        write(info, {});
        for (qsizetype i = 0; i < order.size(); ++i) {
            const PdfObject &object = objects.value(order.at(i));
            QByteArray value = renumbered(object.value, numbers);
            if (i < pagesTaken) {
                const qsizetype open = value.indexOf("<<");
                if (open < 0)
                    unreadable("страница без словаря");
                value.insert(open + 2, "\n/Parent 2 0 R");
            }
            write(value, object.stream);
        }
        const qsizetype xref = out.size();
        out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
        for (const qsizetype offset : std::as_const(offsets))
            out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        out += "trailer\n<<\n/Size " + QByteArray::number(offsets.size() + 1)
            + "\n/Info 3 0 R\n/Root 1 0 R\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        documents.append(out);
    }
    return documents;
}

} // namespace PdfSplit
