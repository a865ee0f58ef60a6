#include "document/DocumentNames.h"

namespace DocumentNames {

QString safeFileName(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const bool refused = c.unicode() < 0x20 || c == QChar(0x7f) || QStringLiteral("/\\:*?\"<>|").contains(c)
            || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
        // A case number's slash ("А40-1/2027") stays readable as an underscore.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            out += QLatin1Char('_');
        else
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

namespace DocumentNames {

QString documentTitle(const FillInput &input)
{
    switch (input.documentKind) {
    case PaymentOrderKind: {
        QString title = QStringLiteral("Платежное поручение");
        if (!input.orderNumber.trimmed().isEmpty())
            title += QStringLiteral(" № ") + input.orderNumber.trimmed();
        if (!input.orderDate.trimmed().isEmpty())
            title += QStringLiteral(" от ") + input.orderDate.trimmed();
        return title;
    }
    case CalculationSheetKind:
        return input.caseNumber.trimmed().isEmpty()
            ? QStringLiteral("Расчет госпошлины")
            : QStringLiteral("Расчет госпошлины по делу ") + input.caseNumber.trimmed();
    default:
        return QStringLiteral("Квитанция");
    }
}

namespace {
QString court(const FillInput &input)
{
    return input.omitRecipient ? QString() : input.recipient.name_court.simplified();
}
} // namespace

QString pdfFileName(const FillInput &input)
{
    QString name = documentTitle(input);
    if (const QString c = court(input); !c.isEmpty())
        name += QStringLiteral(" — ") + c;
    // Long names of courts: the whole name stays well inside what file systems take.
    return safeFileName(name.left(180)) + QStringLiteral(".pdf");
}

PdfDocumentInfo pdfInfo(const FillInput &input)
{
    PdfDocumentInfo info;
    info.title = documentTitle(input);
    info.author = input.omitPayer ? QString() : input.payer.FIOplt.simplified();
    info.subject = court(input);
    info.keywords = input.caseNumber.trimmed();
    return info;
}

} // namespace DocumentNames
