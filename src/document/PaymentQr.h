#pragma once

#include "document/FillInput.h"
#include "document/FillValues.h"
#include "platform/Currency.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>
#include <utility>

class RichDocument;

// The payment QR code that banking apps scan from a receipt: the payload of ГОСТ Р 56042-2014
// built from the values the fill writes, and its symbol drawn by libqrencode.
struct PaymentQrPayload {
    QString text;     // header and pairs as text; empty when there is no code
    QByteArray bytes; // what the symbol carries: the text in the character set the header names
    QString reason;   // why there is no code, for the user; empty when there is one

    bool isEmpty() const { return bytes.isEmpty(); }
};

namespace PaymentQr {

// The payload for one fill, from the values the document shows (fillValues), the sum the
// fill's amount (0 or less: no sum in the code). No code when the recipient is omitted or one
// of the five mandatory pairs has no sound value.
//
// The header is "ST00011" (Windows-1251) when every character has a byte there, which keeps the
// symbol a few versions smaller than UTF-8 would, and "ST00012" (UTF-8) otherwise. The
// separator is "|" unless a value holds it; then the first of "#;:^_~{}!$%&()*+,/@" that no
// value holds, and no code when every one occurs.
PaymentQrPayload payload(const FillInput &input, const QList<FillValue> &values);
// The same, with the values made here.
PaymentQrPayload payload(const FillInput &input);

// Pixels per module of symbol(): enough for 600 dpi at the printed size where the picture is
// used as an image. In a document it is drawn as the squares of its modules instead.
inline constexpr int PixelsPerModule = 8;
// The printed symbol is SideMillimetres square, quiet zone included, unless its modules would
// come out narrower than MinModuleMillimetres; then it grows, up to MaxSideMillimetres.
inline constexpr double SideMillimetres = 30.0;
inline constexpr double MinModuleMillimetres = 0.25;
inline constexpr double MaxSideMillimetres = 40.0;

// The symbol at error correction level M: black modules on white, with a quiet zone of four
// modules, PixelsPerModule pixels per module, one bit per pixel. Null when `bytes` is empty or
// does not fit a symbol.
QImage symbol(const QByteArray &bytes);

// The side of the printed symbol in millimetres (see SideMillimetres).
double printedSide(const QImage &symbol);

// The symbol of `bytes` and its printed size in twips, as the document shows it; a null
// picture when there is no code.
std::pair<QImage, QSizeF> picture(const QByteArray &bytes);

// Replaces every "#QR#" of the document by the symbol of `payload` at its printed size, or
// removes it when there is no code. Returns the number of placeholders replaced. The symbol
// is encoded only when the document holds the placeholder: a template without it costs none.
int replacePlaceholder(RichDocument &document, const PaymentQrPayload &payload);
// The same with the picture `made` gives (picture() of the payload, perhaps encoded
// elsewhere), asked for at the first placeholder.
int replacePlaceholder(RichDocument &document, const std::function<std::pair<QImage, QSizeF>()> &made);

} // namespace PaymentQr
