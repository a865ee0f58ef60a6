#include "document/PaymentQr.h"

#include "document/BankFields.h"
#include "document/SUmmPROP.h"
#include "richtext/RichDocument.h"

#include <QRegularExpression>
#include <QSizeF>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>

#include <qrencode.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Every placeholder in the order of the fill with the value it receives. A value that holds the
// text of a later placeholder shows that placeholder's value in the document; effective() does
// the same, so the code says what the paper says.
struct Slot {
    QString placeholder;
    QString value;
};

std::vector<Slot> slotsOf(const FillInput &input, const QString &amountText, Currency amount)
{
    const RecipientFillText &r = input.recipient;
    const PayerFillText &p = input.payer;
    std::vector<Slot> slots;
    auto add = [&slots](const char *placeholder, const QString &value, bool omitted) {
        slots.push_back({QLatin1String(placeholder), omitted ? QString() : value});
    };
    const bool noR = input.omitRecipient;
    add("#1#", r.name_court, noR);
    add("#2#", r.instant, noR);
    add("#3#", r.dest, noR);
    add("#4#", r.bank_name, noR);
    add("#5#", r.numer, noR);
    add("#6#", r.ks, noR);
    add("#7#", r.bik, noR);
    add("#8#", r.destINN, noR);
    add("#9#", r.destKPP, noR);
    add("#10#", r.kbk, noR);
    add("#11#", r.OKATO, noR);
    add("#12#", r.purpose, noR);
    add("#13#", r.date_actual, noR);
    add("#14#", r.autor, noR);
    const bool noP = input.omitPayer;
    add("#101#", p.FIOplt, noP);
    add("#102#", p.Adres, noP);
    add("#103#", p.INN, noP);
    add("#104#", p.numer, noP);
    add("#105#", p.bik, noP);
    add("#106#", p.KPP, noP);
    add("#SUM#", amountText, false);
    add("#SOMPR#", amount > 0 ? AmountInWords(amount) : QString(), false);
    for (const BankFields::Placeholder &bank : BankFields::placeholders(input, amount))
        slots.push_back({bank.text, bank.value});
    return slots;
}

// The text a placeholder's value shows after the passes that follow it.
QString effective(const std::vector<Slot> &slots, const char *placeholder)
{
    const QLatin1String name(placeholder);
    auto it = std::find_if(slots.begin(), slots.end(), [&](const Slot &s) { return s.placeholder == name; });
    if (it == slots.end())
        return {};
    QString text = it->value;
    for (++it; it != slots.end(); ++it)
        text.replace(it->placeholder, it->value, Qt::CaseInsensitive);
    // Line breaks and runs of blanks mean nothing to a reader of the code.
    return text.simplified();
}

bool matches(const QString &text, const char *pattern)
{
    // The patterns are a few constants: each is compiled once per thread, not at every fill.
    thread_local std::map<std::string, QRegularExpression, std::less<>> compiled;
    auto it = compiled.find(std::string_view(pattern));
    if (it == compiled.end())
        it = compiled.emplace(pattern, QRegularExpression::anchoredPattern(QLatin1String(pattern))).first;
    return it->second.match(text).hasMatch();
}

// A text cut to `limit` characters, without blanks at the cut.
QString cut(const QString &text, qsizetype limit)
{
    return text.size() <= limit ? text : text.left(limit).trimmed();
}

// The recipient's bank in the 45 characters the standard allows. A treasury office's bank reads
// "<division of the Bank of Russia>//<treasury office>, <town>"; the division alone is the bank
// that the BIC names, so it is kept when the whole does not fit.
QString shortBankName(const QString &name)
{
    constexpr qsizetype limit = 45;
    if (name.size() <= limit)
        return name;
    const qsizetype slashes = name.indexOf(QLatin1String("//"));
    if (slashes > 0 && slashes <= limit)
        return name.left(slashes).trimmed();
    return cut(name, limit);
}

struct Pair {
    const char *alias;
    QString value;
};

// The separator: "|" unless a value holds it, then the first candidate no value holds.
QChar separatorFor(const std::vector<Pair> &pairs)
{
    static const QString candidates = QStringLiteral("|#;:^_~{}!$%&()*+,/@");
    for (const QChar c : candidates) {
        if (std::none_of(pairs.begin(), pairs.end(), [c](const Pair &p) { return p.value.contains(c); }))
            return c;
    }
    return {};
}

// The text in Windows-1251 when every character has a byte there; empty otherwise.
QByteArray inWindows1251(const QString &text)
{
    QStringEncoder encoder("windows-1251");
    QStringDecoder decoder("windows-1251");
    if (!encoder.isValid() || !decoder.isValid())
        return {};
    const QByteArray bytes = encoder.encode(text);
    const QString back = decoder.decode(bytes);
    return !encoder.hasError() && back == text ? bytes : QByteArray();
}

} // namespace

namespace PaymentQr {

PaymentQrPayload payload(const FillInput &input, const QString &amountText, Currency amount)
{
    PaymentQrPayload result;
    if (input.omitRecipient) {
        result.reason = QStringLiteral("получатель не указывается в документе");
        return result;
    }
    const std::vector<Slot> slots = slotsOf(input, amountText, amount);
    auto value = [&slots](const char *placeholder) { return effective(slots, placeholder); };

    // The five mandatory pairs, in their fixed order; none may be empty or malformed.
    struct Mandatory {
        const char *alias;
        QString value;
        const char *pattern;
        const char *what;
    };
    const Mandatory mandatory[] = {
        {"Name", cut(value("#3#"), 160), ".+", "наименование получателя"},
        {"PersonalAcc", value("#5#"), "\\d{20}", "счет получателя (20 цифр)"},
        {"BankName", shortBankName(value("#4#")), ".+", "наименование банка получателя"},
        {"BIC", value("#7#"), "\\d{9}", "БИК (9 цифр)"},
        {"CorrespAcc", value("#6#"), "\\d{1,20}", "кор. счет банка получателя (ЕКС)"},
    };
    std::vector<Pair> pairs;
    for (const Mandatory &m : mandatory) {
        if (!matches(m.value, m.pattern)) {
            result.reason =
                (m.value.isEmpty() ? QStringLiteral("не указан реквизит: ") : QStringLiteral("неверен реквизит: "))
                + QString::fromUtf8(m.what);
            return result;
        }
        pairs.push_back({m.alias, m.value});
    }

    // Further pairs: a code only when it has the shape of one, a text when it is not empty.
    auto code = [&pairs](const char *alias, const QString &text, const char *pattern) {
        if (matches(text, pattern))
            pairs.push_back({alias, text});
    };
    auto text = [&pairs](const char *alias, const QString &t) {
        if (!t.isEmpty())
            pairs.push_back({alias, t});
    };
    code("PayeeINN", value("#8#"), "\\d{10}|\\d{12}");
    code("KPP", value("#9#"), "\\d{4}[0-9A-Z]{2}\\d{3}");
    code("CBC", value("#10#"), "\\d{20}");
    code("OKTMO", value("#11#"), "\\d{8}|\\d{11}");
    text("Purpose", cut(value("#12#"), 210));
    if (amount > 0)
        pairs.push_back({"Sum", QString::number(BankFields::kopecksOf(amount))});
    if (!input.omitPayer)
        text("DrawerStatus", value("#STATUS#"));
    text("PaytReason", QStringLiteral("0"));
    text("TaxPeriod", QStringLiteral("0"));
    text("DocNo", QStringLiteral("0"));
    text("DocDate", QStringLiteral("0"));
    if (!input.omitPayer) {
        code("PayerINN", value("#103#"), "\\d{10}|\\d{12}");
        const QString name = value("#101#");
        const QStringList parts = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 3) {
            text("LastName", parts.at(0));
            text("FirstName", parts.at(1));
            text("MiddleName", parts.at(2));
        } else {
            text("LastName", name);
        }
        text("PayerAddress", value("#102#"));
    }
    text("UIN", QStringLiteral("0"));

    const QChar separator = separatorFor(pairs);
    if (separator.isNull()) {
        result.reason = QStringLiteral("реквизиты содержат все допустимые разделители");
        return result;
    }
    QStringList body;
    for (const Pair &p : pairs)
        body << QLatin1String(p.alias) + QLatin1Char('=') + p.value;
    const QString joined = body.join(separator);

    const QByteArray cp1251 = inWindows1251(joined);
    const bool utf8 = cp1251.isEmpty();
    const QString header = QStringLiteral("ST0001") + (utf8 ? QLatin1Char('2') : QLatin1Char('1')) + separator;
    result.text = header + joined;
    result.bytes = header.toLatin1() + (utf8 ? joined.toUtf8() : cp1251);
    return result;
}

QImage symbol(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    // Version 0: the smallest symbol that holds the data.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(
            int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0, QR_ECLEVEL_M),
        &QRcode_free);
    if (!code)
        return {};
    constexpr int quiet = 4;
    const int width = code->width;
    const int side = (width + 2 * quiet) * PixelsPerModule;
    // Drawn at its final size in 32 bits, each module a square of whole pixels so every edge
    // stays sharp; the document shows the image as it is, without converting it.
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < width; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine((y + quiet) * PixelsPerModule));
        for (int x = 0; x < width; ++x) {
            // Bit 0 of each byte: the module is dark.
            if ((code->data[y * width + x] & 1) != 0)
                std::fill_n(line + (x + quiet) * PixelsPerModule, PixelsPerModule, black);
        }
        // The module's other pixel rows repeat its first.
        for (int r = 1; r < PixelsPerModule; ++r)
            std::copy_n(line, side, reinterpret_cast<QRgb *>(image.scanLine((y + quiet) * PixelsPerModule + r)));
    }
    return image;
}

double printedSide(const QImage &symbol)
{
    const double modules = double(symbol.width()) / PixelsPerModule;
    return std::min(std::max(SideMillimetres, modules * MinModuleMillimetres), MaxSideMillimetres);
}

int replacePlaceholder(RichDocument &document, const PaymentQrPayload &payload)
{
    return replacePlaceholder(document, [&payload] { return symbol(payload.bytes); });
}

int replacePlaceholder(RichDocument &document, const std::function<QImage()> &makeSymbol)
{
    return document.replaceAllWithImage(QStringLiteral("#QR#"), [&makeSymbol] {
        QImage image = makeSymbol();
        const double twips = image.isNull() ? 0 : printedSide(image) * 1440.0 / 25.4;
        return std::pair(std::move(image), QSizeF(twips, twips));
    });
}

} // namespace PaymentQr
