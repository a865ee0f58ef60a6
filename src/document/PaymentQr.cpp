#include "document/PaymentQr.h"

#include "document/BankFields.h"
#include "document/SUmmPROP.h"
#include "platform/TextEncoding.h"
#include "richtext/RichDocument.h"

#include <QSizeF>
#include <QStringList>

#include <qrencode.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The shapes of the values. Written out rather than as regular expressions: the payload is
// made at every fill, the first one before the main window shows.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

// Some text, on one line.
bool someText(const QString &text)
{
    return !text.isEmpty() && !text.contains(QLatin1Char('\n'));
}

template <int Count>
bool digits(const QString &text)
{
    return text.size() == Count && allDigits(text);
}

template <int First, int Second>
bool digitsEither(const QString &text)
{
    return (text.size() == First || text.size() == Second) && allDigits(text);
}

// One to twenty digits.
bool account(const QString &text)
{
    return !text.isEmpty() && text.size() <= 20 && allDigits(text);
}

// Four digits, two digits or capital Latin letters, three digits.
bool kpp(const QString &text)
{
    auto digitOrCapital = [](QChar c) { return isDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); };
    return text.size() == 9 && allDigits(QStringView(text).first(4)) && digitOrCapital(text.at(4))
        && digitOrCapital(text.at(5)) && allDigits(QStringView(text).sliced(6));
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
    return encodeWindows1251Exactly(text).value_or(QByteArray());
}

} // namespace

namespace PaymentQr {

PaymentQrPayload payload(const FillInput &input)
{
    return payload(input, fillValues(input));
}

PaymentQrPayload payload(const FillInput &input, const QList<FillValue> &values)
{
    const Currency amount = BankFields::amountOf(input.amount.value);
    PaymentQrPayload result;
    if (input.omitRecipient) {
        result.reason = QStringLiteral("получатель не указывается в документе");
        return result;
    }
    auto value = [&values](const char *placeholder) { return effectiveValue(values, QLatin1String(placeholder)); };

    // The five mandatory pairs, in their fixed order; none may be empty or malformed.
    struct Mandatory {
        const char *alias;
        QString value;
        bool (*shaped)(const QString &);
        const char *what;
    };
    const Mandatory mandatory[] = {
        {"Name", cut(value("#3#"), 160), someText, "наименование получателя"},
        {"PersonalAcc", value("#5#"), digits<20>, "счет получателя (20 цифр)"},
        {"BankName", shortBankName(value("#4#")), someText, "наименование банка получателя"},
        {"BIC", value("#7#"), digits<9>, "БИК (9 цифр)"},
        {"CorrespAcc", value("#6#"), account, "кор. счет банка получателя (ЕКС)"},
    };
    std::vector<Pair> pairs;
    for (const Mandatory &m : mandatory) {
        if (!m.shaped(m.value)) {
            result.reason =
                (m.value.isEmpty() ? QStringLiteral("не указан реквизит: ") : QStringLiteral("неверен реквизит: "))
                + QString::fromUtf8(m.what);
            return result;
        }
        pairs.push_back({m.alias, m.value});
    }

    // Further pairs: a code only when it has the shape of one, a text when it is not empty.
    auto code = [&pairs](const char *alias, const QString &text, bool (*shaped)(const QString &)) {
        if (shaped(text))
            pairs.push_back({alias, text});
    };
    auto text = [&pairs](const char *alias, const QString &t) {
        if (!t.isEmpty())
            pairs.push_back({alias, t});
    };
    code("PayeeINN", value("#8#"), digitsEither<10, 12>);
    code("KPP", value("#9#"), kpp);
    code("CBC", value("#10#"), digits<20>);
    // The Bank of Russia's checks take 8 digits only from 21.09.2026: of an 11-digit code the
    // code carries the first 8, the municipality's, as the order must.
    const QString oktmo = value("#11#");
    code("OKTMO", digits<11>(oktmo) ? oktmo.left(8) : oktmo, digits<8>);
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
        code("PayerINN", value("#103#"), digitsEither<10, 12>);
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
    // The accrual's identifier when the payer has one (a payer without ИНН needs it), else "0".
    const QString uin = input.omitPayer ? QString() : value("#DOCIDX#");
    text("UIN", uin.isEmpty() ? QStringLiteral("0") : uin);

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

namespace {

constexpr int QuietModules = 4;

// `modules`: across the symbol, quiet zone included.
double sideForModules(int modules)
{
    return std::min(std::max(SideMillimetres, modules * MinModuleMillimetres), MaxSideMillimetres);
}

double twipsOf(double millimetres)
{
    return millimetres * 1440.0 / 25.4;
}

// One bit per pixel, white where the bit is 0, all white.
QImage blank(int side)
{
    QImage image(side, side, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    return image;
}

} // namespace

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
    constexpr int quiet = QuietModules;
    const int width = code->width;
    const int side = (width + 2 * quiet) * PixelsPerModule;
    // One bit per pixel, each module a square of whole pixels so every edge stays sharp. In
    // 32 bits the symbol held 1.8 MB for as long as the document showed it; the document keeps
    // it in this form and converts it only where it draws it.
    QImage image = blank(side);
    for (int y = 0; y < width; ++y) {
        uchar *line = image.scanLine((y + quiet) * PixelsPerModule);
        for (int x = 0; x < width; ++x) {
            // Bit 0 of each byte: the module is dark.
            if ((code->data[y * width + x] & 1) == 0)
                continue;
            // The most significant bit of a byte is its leftmost pixel.
            for (int px = (x + quiet) * PixelsPerModule, end = px + PixelsPerModule; px < end; ++px)
                line[px >> 3] |= uchar(0x80 >> (px & 7));
        }
        // The module's other pixel rows repeat its first.
        for (int r = 1; r < PixelsPerModule; ++r)
            std::copy_n(line, image.bytesPerLine(), image.scanLine((y + quiet) * PixelsPerModule + r));
    }
    return image;
}

double printedSide(const QImage &symbol)
{
    return sideForModules(symbol.width() / PixelsPerModule);
}

std::pair<QImage, QSizeF> picture(const QByteArray &bytes)
{
    QImage image = symbol(bytes);
    const double twips = image.isNull() ? 0 : twipsOf(printedSide(image));
    return {std::move(image), QSizeF(twips, twips)};
}

int replacePlaceholder(RichDocument &document, const PaymentQrPayload &payload)
{
    return replacePlaceholder(document, [&payload] { return picture(payload.bytes); });
}

int replacePlaceholder(RichDocument &document, const std::function<std::pair<QImage, QSizeF>()> &made)
{
    return document.replaceAllWithImage(QStringLiteral("#QR#"), made);
}

} // namespace PaymentQr
