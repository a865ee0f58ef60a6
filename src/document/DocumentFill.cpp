#include "document/DocumentFill.h"

#include "document/FillValues.h"
#include "document/PaymentQr.h"
#include "document/SUmmPROP.h"
#include "platform/VeldoraError.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <utility>

DocumentFill::DocumentFill(RichDocument &document, QString programFolder)
    : m_document(document), m_programFolder(std::move(programFolder))
{
}

QString DocumentFill::templateFileName(int documentKind)
{
    switch (documentKind) {
    case ReceiptKind:
        return QStringLiteral("kvit3.rtf");
    case PaymentOrderKind:
        return QStringLiteral("plat.rtf");
    case CalculationSheetKind:
        return QStringLiteral("rasch.rtf");
    default:
        return {};
    }
}

QString DocumentFill::templatePath(int documentKind) const
{
    const QString name = templateFileName(documentKind);
    return name.isEmpty() ? QString() : QDir(m_programFolder).filePath(name);
}

QString DocumentFill::amountInWordsText(Currency value)
{
    return value > 0 ? AmountInWords(value) : QString();
}

FillResult DocumentFill::ReplaceAll(const FillInput &input)
{
    // What banks read: the budget fields of the order and the receipt's payment QR code.
    const QList<FillValue> values = fillValues(input);
    const PaymentQrPayload qr = PaymentQr::payload(input, values);
    const QString path = templatePath(input.documentKind);
    if (!path.isEmpty()) {
        if (!QFileInfo(path).isFile())
            throw VeldoraError(
                QStringLiteral("Не найден шаблон платежного документа %1").arg(QDir::toNativeSeparators(path)));
        loadTemplate(path);
    }

    m_amount = input.amount;
    QList<std::pair<QString, QString>> replacements;
    for (const FillValue &v : values)
        replacements.append({v.placeholder, v.value});
    // All passes in one edit: the document is laid out once, not after every replacement.
    m_document.replaceAll(replacements);
    PaymentQr::replacePlaceholder(m_document, qr);

    return shownNames(input);
}

DocumentFill::ReadTemplate DocumentFill::stamped(const QString &path)
{
    const QFileInfo info(path);
    return {path, info.size(), info.lastModified(), info.metadataChangeTime(), nullptr};
}

void DocumentFill::loadTemplate(const QString &path)
{
    auto kept =
        std::find_if(m_templates.begin(), m_templates.end(), [&path](const ReadTemplate &t) { return t.path == path; });
    // A file is taken as unchanged while its size and both of its times are.
    ReadTemplate now = stamped(path);
    if (kept != m_templates.end() && kept->size == now.size && kept->modified == now.modified
        && kept->metadataChanged == now.metadataChanged) {
        m_document.loadCopy(*kept->content);
        return;
    }

    RichContent read = RtfReader::readFile(path); // throws before keeping
    now.content = std::make_shared<const ContentSnapshot>(read);
    ++m_templateReads;
    if (kept == m_templates.end())
        m_templates.push_back(std::move(now));
    else
        *kept = std::move(now);
    // What was just read is the document itself; the kept copy serves the later fills. A copy
    // of it would be the same document and cost the first fill of the receipt 0.25 ms
    // (bench_startup store_ms, which holds the start's first fill: medians 2.18 -> 1.92 ms).
    m_document.load(std::move(read));
}

void DocumentFill::tw(const QString &dest, const QString &src)
{
    m_document.replaceAll(dest, src);
}
