#include "batch/BatchFileNames.h"

#include <QRegularExpression>

namespace BatchFileNames {

namespace {

bool isDeviceName(const QString &stem)
{
    static const QRegularExpression devices(
        QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])$"), QRegularExpression::CaseInsensitiveOption);
    return devices.match(stem).hasMatch();
}

// At most `maxBytes` bytes of UTF-8, cut between characters.
QString cutToBytes(const QString &text, int maxBytes)
{
    if (text.toUtf8().size() <= maxBytes)
        return text;
    QString cut;
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size();
        const QString character = text.mid(i, pair ? 2 : 1);
        const int size = int(character.toUtf8().size());
        if (bytes + size > maxBytes)
            break;
        cut += character;
        bytes += size;
        if (pair)
            ++i;
    }
    return cut;
}

QString trimEnds(QString text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'.'))
        text.chop(1);
    while (!text.isEmpty() && text.front() == u' ')
        text.remove(0, 1);
    return text;
}

} // namespace

QString safe(const QString &text, int maxBytes)
{
    QString result;
    bool blank = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Quotation marks are dropped rather than marked: «ООО "Ромашка"» reads "ООО Ромашка".
        if (u == u'"')
            continue;
        QChar out = c;
        if (u < 0x20 || u == 0x7F || QStringView(u"<>:/\\|?*").contains(c))
            out = u'_';
        if (out.isSpace()) {
            if (!blank && !result.isEmpty())
                result.append(u' ');
            blank = true;
            continue;
        }
        blank = false;
        result.append(out);
    }
    result = trimEnds(cutToBytes(trimEnds(result), maxBytes));
    if (result.isEmpty())
        return QStringLiteral("документ");
    const qsizetype dot = result.indexOf(u'.');
    if (isDeviceName(dot < 0 ? result : result.left(dot)))
        result.prepend(u'_');
    return result;
}

QString expand(const QString &pattern, const QMap<QString, QString> &fields)
{
    static const QRegularExpression field(QStringLiteral("\\{([^{}]*)\\}"));
    QString name;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = field.globalMatch(pattern);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        name += pattern.mid(last, match.capturedStart() - last);
        const QString key = match.captured(1).trimmed().toLower();
        const auto value = fields.constFind(key);
        // A value is a part of the name: its own slashes must not make folders.
        name += value != fields.constEnd() ? safe(*value, 80) : match.captured(0);
        last = match.capturedEnd();
    }
    name += pattern.mid(last);
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name.chop(4);
    return safe(name) + QStringLiteral(".pdf");
}

QString Distinct::take(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    QString candidate = name;
    for (int n = 2; m_taken.contains(candidate.toLower()); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
    m_taken.insert(candidate.toLower());
    return candidate;
}

} // namespace BatchFileNames
