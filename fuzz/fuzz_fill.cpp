// Feeds arbitrary details values and amounts to the fill over the built-in receipt: whatever a
// details file or the directory holds, the fill ends, and the amount in words keeps its shape.
// Run it with ASAN_OPTIONS=detect_leaks=0: fontconfig keeps its font caches until the end,
// which the leak check at exit reports.
#include "document/BuiltinReceipt.h"
#include "document/DocumentFill.h"
#include "document/PaymentAmount.h"
#include "document/SUmmPROP.h"
#include "richtext/RichDocument.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The first eight bytes are an amount in ten-thousandths.
    qint64 amount = 0;
    if (size >= sizeof amount) {
        std::memcpy(&amount, data, sizeof amount);
        data += sizeof amount;
        size -= sizeof amount;
    }
    const QString words = AmountInWords(amount);
    if (!words.isEmpty()
        && (!words.contains(QStringLiteral(" ) рубл")) || words.contains(QStringLiteral("  "))
            || words != words.trimmed()))
        __builtin_trap();
    if (words.isEmpty() != (amount < 50 || amount >= Q_INT64_C(10000000000000)))
        __builtin_trap();

    // The rest: one value per line for the placeholders, in their order (the payer's bank, the
    // last, after the amount's text). The receipt's payment QR code is built from them too.
    const QStringList values = QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size))
                                   .left(4000)
                                   .split(QLatin1Char('\n'));
    auto value = [&](int i) { return i < values.size() ? values.at(i) : QString(); };
    FillInput input;
    input.documentKind = -1; // fill the document as it stands: the built-in receipt
    input.recipient = {value(0), value(1), value(2), value(3), value(4), value(5), value(6), value(7), value(8),
        value(9), value(10), value(11), value(12), value(13)};
    input.payer = {value(14), value(15), value(16), value(17), value(18), value(19), value(21)};

    RichDocument document;
    loadBuiltinReceipt(document);
    DocumentFill fill(document, QString());
    input.amount = {value(20), static_cast<Currency>(amount)};
    fill.ReplaceAll(input);
    return 0;
}
