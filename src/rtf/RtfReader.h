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
    // A large file is parsed on a second thread while its document is built from the blocks
    // parsed so far; the result is the same either way.
    enum class Threads : quint8 {
        BySize,
        One,
        Two
    };
    static RichContent read(
        const QByteArray &rtf, RtfFaces faces = RtfFaces::Available, Threads threads = Threads::BySize);
    // From this size on, BySize takes two threads: below, starting one and handing the blocks
    // over cost about what it saves (bench_rtf, BM_RtfReadThreads).
    static constexpr qsizetype TwoThreadsFrom = 512 * 1024;
    // Reads an RTF file: an error naming the file when it cannot be read or is no RTF.
    static RichContent readFile(const QString &path, RtfFaces faces = RtfFaces::Available);
    // True when the bytes start as an RTF file does.
    static bool looksLikeRtf(const QByteArray &bytes);
};
