#pragma once

#include <QByteArray>
#include <QString>

// The one way the program replaces a file's content. Afterwards the file holds exactly the
// new bytes, or it is as it was before, byte for byte: a full disk, a quota, a file size limit
// or a missing folder never leaves an empty or cut file behind.
//
// The bytes go to a temporary file beside the target, unbuffered, with every write and the
// flush checked, and only a temporary file that took all of them is renamed over the target.
// (A buffered QSaveFile on Qt 6.4 renames even when the buffer's last flush failed.)
class SafeFile
{
public:
    // Writes `bytes` as the whole content of `path`. On failure returns false and puts the
    // system's reason into `reason`.
    [[nodiscard]] static bool tryWrite(const QString &path, const QByteArray &bytes, QString *reason);

    // The same; on failure throws VeldoraError with failureText(path, reason).
    static void write(const QString &path, const QByteArray &bytes);

    // Why `path` may not be replaced (it exists and is a folder, a device or a FIFO), in
    // Russian; empty when it may. tryWrite refuses such a target before it writes anything.
    static QString targetRefusal(const QString &path);

    // "Не удалось сохранить файл «PATH»: REASON"
    static QString failureText(const QString &path, const QString &reason);
};
