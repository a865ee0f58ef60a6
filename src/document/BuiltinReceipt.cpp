#include "document/BuiltinReceipt.h"

#include "platform/VeldoraError.h"
#include "richtext/RichDocument.h"
#include "rtf/RtfReader.h"

#include <QFile>

QByteArray builtinReceiptRtf()
{
    QFile file(QStringLiteral(":/document/BuiltinReceipt.rtf"));
    if (!file.open(QIODevice::ReadOnly))
        throw VeldoraError(QStringLiteral("Встроенный образец квитанции недоступен"));
    return file.readAll();
}

void loadBuiltinReceipt(RichDocument &document)
{
    document.load(RtfReader::read(builtinReceiptRtf()));
}
