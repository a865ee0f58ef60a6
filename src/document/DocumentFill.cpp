#include "document/DocumentFill.h"

#include "document/BankFields.h"
#include "document/PaymentQr.h"
#include "document/SUmmPROP.h"
#include "platform/Currency.h"
#include "platform/VeldoraError.h"
#include "richtext/RichDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCursor>
#include <QTextDocument>

#include <array>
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

class EditBlock
{
public:
    explicit EditBlock(QTextDocument *document) : m_cursor(document) { m_cursor.beginEditBlock(); }
    ~EditBlock() { m_cursor.endEditBlock(); }
    EditBlock(const EditBlock &) = delete;
    EditBlock &operator=(const EditBlock &) = delete;

private:
    QTextCursor m_cursor;
};

} // namespace

DocumentFill::DocumentFill(RichDocument &document, QString programFolder)
    : m_document(document), m_programFolder(std::move(programFolder))
{
}

void DocumentFill::setInputProvider(InputProvider provider)
{
    m_inputProvider = std::move(provider);
}

void DocumentFill::setAmountSource(const AmountSource *source)
{
    m_amountSource = source;
}

void DocumentFill::setNamesCallback(NamesCallback callback)
{
    m_namesCallback = std::move(callback);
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

QString DocumentFill::amountInWordsText(double value)
{
    if (!(value > 0.0))
        return {};
    try {
        return AmountInWords(currencyFromDouble(value));
    } catch (const VeldoraError &) {
        // Far beyond anything AmountInWords spells; it would give the empty text as well.
        return {};
    }
}

void DocumentFill::ReplaceAll()
{
    const FillInput input = m_inputProvider ? m_inputProvider() : FillInput();

    // The names show whatever the omit flags say.
    if (m_namesCallback)
        m_namesCallback(input.payer.FIOplt, input.recipient.name_court);

    const QString path = templatePath(input.documentKind);
    if (!path.isEmpty()) {
        if (!QFileInfo(path).isFile())
            throw VeldoraError(QStringLiteral("Не найден шаблон платежного документа %1")
                                   .arg(QDir::toNativeSeparators(path)));
        m_document.loadRtfFile(path);
    }

    {
        // One edit block for all the passes: the document is laid out once at the end rather
        // than after every replacement, which in a large table costs far more than the
        // search (a tenfold difference on the shipped receipt).
        EditBlock block(m_document.body());
        replacePlaceholders(input);
    }
    // Whoever watches the document (the view's pages and scroll range) looked at it while
    // the block was open, before its layout was brought up to date; tell them again.
    Q_EMIT m_document.contentChanged();
}

void DocumentFill::replacePlaceholders(const FillInput &input)
{
    for (const auto &placeholder : recipientPlaceholders)
        tw(QLatin1String(placeholder.text),
           input.omitRecipient ? QString() : input.recipient.*placeholder.field);
    for (const auto &placeholder : payerPlaceholders)
        tw(QLatin1String(placeholder.text), input.omitPayer ? QString() : input.payer.*placeholder.field);

    const PaymentAmount amount = m_amountSource ? m_amountSource->paymentAmount() : PaymentAmount();
    m_paymentAmountText = amount.text;
    m_paymentAmountValue = amount.value;
    tw(QStringLiteral("#SUM#"), m_paymentAmountText);
    tw(QStringLiteral("#SOMPR#"), amountInWordsText(m_paymentAmountValue));

    // What banks read: the budget fields of the order and the receipt's payment QR code.
    const Currency bankAmount = BankFields::amountOf(m_paymentAmountValue);
    for (const BankFields::Placeholder &bank : BankFields::placeholders(input, bankAmount))
        tw(bank.text, bank.value);
    PaymentQr::replacePlaceholder(m_document, PaymentQr::payload(input, m_paymentAmountText, bankAmount));
}

void DocumentFill::tw(const QString &dest, const QString &src)
{
    m_document.replaceAll(dest, src);
}
