#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole file of outside input (a template, a list file, a details file) within a size
// limit. Only a regular file is read: a folder is refused, and so are a device and a FIFO,
// since reading one may never end (/dev/zero) or block the program until someone writes to it.
// The size is checked before the first byte is read and again while reading, for a file that
// grows in the meantime.
class InputFile
{
public:
    // Why `path` is not to be read, in Russian; empty when it may be. A missing file is for
    // the caller to handle and is not refused here.
    static QString refusal(const QString &path, qint64 limit);
    // The content of `path`; false with the reason in `reason` when it is refused or cannot
    // be read.
    [[nodiscard]] static bool read(const QString &path, qint64 limit, QByteArray *bytes, QString *reason);
    // "файл больше N МБ"
    static QString tooLargeText(qint64 limit);
};
