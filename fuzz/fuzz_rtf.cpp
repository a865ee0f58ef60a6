// The RTF reader on arbitrary bytes: it must never crash, hang or grow without bound, and the
// document it makes must survive replace-all, plain text and pagination.

#include "platform/VeldoraError.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

// Fontconfig keeps its font cache for the life of the process; that is no leak of ours.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv); // fonts and image readers
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    RichDocument document;
    try {
        document.load(RtfReader::read(bytes));
    } catch (const VeldoraError &) {
        return 0; // not RTF: refused with a message
    }
    document.replaceAll(QStringLiteral("#1#"), QStringLiteral("Значение #1#"));
    (void)document.plainText();
    (void)document.pageCount();
    return 0;
}
