#include "document/DocumentNames.h"

namespace DocumentNames {

QString safeFileName(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool refused = c.unicode() < 0x20 || c == QChar(0x7f) || QStringLiteral("/\\:*?\"<>|").contains(c)
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        out += refused ? QLatin1Char(' ') : c;
    }
    out = out.simplified();
    while (!out.isEmpty() && (out.endsWith(QLatin1Char('.')) || out.endsWith(QLatin1Char(' '))))
        out.chop(1);
    while (!out.isEmpty() && (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char(' '))))
        out.remove(0, 1);
    return out.isEmpty() ? QStringLiteral("Документ") : out;
}

} // namespace DocumentNames
