#pragma once

#include "richtext/RichContent.h"
#include "rtf/RtfFaces.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QTextDocumentFragment>
#include <QTextFormat>
#include <QTextOption>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>

// Reads RTF in one pass. Real-world files are full of things nobody planned for, so the reader
// recovers what text it can from malformed input and only refuses bytes that do not start as
// RTF at all (VeldoraError, with a message that the caller completes with the file's name).
class RtfReader
{
public:
    static RichContent read(const QByteArray &rtf, RtfFaces faces = RtfFaces::Available);
    // Reads an RTF file: an error naming the file when it cannot be read or is no RTF.
    static RichContent readFile(const QString &path, RtfFaces faces = RtfFaces::Available);
    // True when the bytes start as an RTF file does.
    static bool looksLikeRtf(const QByteArray &bytes);
};
