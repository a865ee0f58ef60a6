#include "document/DocumentFill.h"

#include "document/BankFields.h"
#include "document/PaymentQr.h"
#include "document/SUmmPROP.h"
#include "platform/VeldoraError.h"
#include "richtext/RichDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <future>
#include <memory>
#include <utility>

namespace {

template <typename Record>
struct Placeholder {
    const char *text;
    QString Record::*field;
};

// The placeholders in the order of the fill. No placeholder occurs inside another ("#1#" is
// not part of "#10#" or "#101#"), so the order never changes what a placeholder matches; it
// matters only when a value holds the text of a later placeholder, which is then replaced too.
const std::array<Placeholder<RecipientFillText>, 14> recipientPlaceholders = {{
    {"#1#", &RecipientFillText::name_court},
    {"#2#", &RecipientFillText::instant},
    {"#3#", &RecipientFillText::dest},
    {"#4#", &RecipientFillText::bank_name},
    {"#5#", &RecipientFillText::numer},
    {"#6#", &RecipientFillText::ks},
    {"#7#", &RecipientFillText::bik},
    {"#8#", &RecipientFillText::destINN},
    {"#9#", &RecipientFillText::destKPP},
    {"#10#", &RecipientFillText::kbk},
    {"#11#", &RecipientFillText::OKATO},
    {"#12#", &RecipientFillText::purpose},
    {"#13#", &RecipientFillText::date_actual},
    {"#14#", &RecipientFillText::autor},
}};

const std::array<Placeholder<PayerFillText>, 6> payerPlaceholders = {{
    {"#101#", &PayerFillText::FIOplt},
    {"#102#", &PayerFillText::Adres},
    {"#103#", &PayerFillText::INN},
    {"#104#", &PayerFillText::numer},
    {"#105#", &PayerFillText::bik},
    {"#106#", &PayerFillText::KPP},
}};

// A symbol encoded on a pool thread while the fill goes on. Whoever comes first does the
// work: when the fill needs the symbol before a thread took the job (all of them busy, or a
// loaded machine), it encodes the symbol itself instead of waiting for one.
class SymbolJob
{
public:
    static std::shared_ptr<SymbolJob> start(const QByteArray &bytes)
    {
        auto job = std::make_shared<SymbolJob>(bytes);
        QThreadPool::globalInstance()->start([job] {
            if (job->m_taken.exchange(true))
                return;
            try {
                job->m_done.set_value(PaymentQr::symbol(job->m_bytes));
            } catch (...) {
                job->m_done.set_exception(std::current_exception());
            }
        });
        return job;
    }

    explicit SymbolJob(const QByteArray &bytes) : m_bytes(bytes), m_symbol(m_done.get_future()) { }

    // The symbol: this thread's own encoding, or the pool thread's when that one has begun.
    QImage take()
    {
        if (!m_taken.exchange(true))
            return PaymentQr::symbol(m_bytes);
        return m_symbol.get();
    }

private:
    const QByteArray m_bytes;
    std::atomic<bool> m_taken{false};
    std::promise<QImage> m_done;
    std::future<QImage> m_symbol;
};

} // namespace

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
    const QString path = templatePath(input.documentKind);
    // What banks read: the budget fields of the order and the receipt's payment QR code. The
    // symbol takes as long as the copy and the other replacements together; when the template
    // held the code last time, a pool thread encodes it meanwhile, otherwise only a filled
    // document that asks for it costs an encoding.
    const Currency bankAmount = BankFields::amountOf(input.amount.value);
    const PaymentQrPayload qr = PaymentQr::payload(input, input.amount.text, bankAmount);
    std::shared_ptr<SymbolJob> early;
    if (!qr.isEmpty() && m_templatesWithQr.contains(path))
        early = SymbolJob::start(qr.bytes);

    if (!path.isEmpty()) {
        if (!QFileInfo(path).isFile())
            throw VeldoraError(
                QStringLiteral("Не найден шаблон платежного документа %1").arg(QDir::toNativeSeparators(path)));
        m_document.loadCopy(templateContent(path));
    }

    QList<std::pair<QString, QString>> replacements;
    for (const auto &placeholder : recipientPlaceholders)
        replacements.append(
            {QLatin1String(placeholder.text), input.omitRecipient ? QString() : input.recipient.*placeholder.field});
    for (const auto &placeholder : payerPlaceholders)
        replacements.append(
            {QLatin1String(placeholder.text), input.omitPayer ? QString() : input.payer.*placeholder.field});
    m_amount = input.amount;
    replacements.append({QStringLiteral("#SUM#"), m_amount.text});
    replacements.append({QStringLiteral("#SOMPR#"), amountInWordsText(m_amount.value)});
    for (const BankFields::Placeholder &bank : BankFields::placeholders(input, bankAmount))
        replacements.append({bank.text, bank.value});
    // All passes in one edit: the document is laid out once, not after every replacement.
    m_document.replaceAll(replacements);
    const int codes =
        PaymentQr::replacePlaceholder(m_document, [&] { return early ? early->take() : PaymentQr::symbol(qr.bytes); });
    if (codes > 0)
        m_templatesWithQr.insert(path);
    else
        m_templatesWithQr.remove(path);

    return shownNames(input);
}

const RtfSnapshot &DocumentFill::templateContent(const QString &path)
{
    // A file is taken as unchanged while its size and both of its times are.
    const QFileInfo info(path);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    const QDateTime metadataChanged = info.metadataChangeTime();
    auto kept =
        std::find_if(m_templates.begin(), m_templates.end(), [&path](const ReadTemplate &t) { return t.path == path; });
    if (kept != m_templates.end() && kept->size == size && kept->modified == modified
        && kept->metadataChanged == metadataChanged)
        return *kept->content;

    // Throws before anything is kept.
    auto content = std::make_shared<const RtfSnapshot>(RichDocument::readRtfFile(path));
    ++m_templateReads;
    if (kept == m_templates.end()) {
        m_templates.push_back({path, size, modified, metadataChanged, std::move(content)});
        return *m_templates.back().content;
    }
    *kept = {path, size, modified, metadataChanged, std::move(content)};
    return *kept->content;
}

void DocumentFill::tw(const QString &dest, const QString &src)
{
    m_document.replaceAll(dest, src);
}
