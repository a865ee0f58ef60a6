#include "platform/SafeFile.h"

#include "platform/InputFile.h"
#include "platform/QtTranslations.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace {
bool fail(QSaveFile &file, QString *reason)
{
    *reason = QtTranslations::systemMessage(file.errorString());
    file.cancelWriting();
    return false;
}
} // namespace

QString SafeFile::targetRefusal(const QString &path)
{
    // Renaming over a device node or a FIFO would put a regular file in its place (as root,
    // over /dev/full); a folder cannot be replaced by a file at all. What may be read may be
    // replaced: the same test, without a size limit.
    const QString refusal = InputFile::refusal(path, std::numeric_limits<qint64>::max());
    if (refusal.isEmpty() || QFileInfo(path).isDir())
        return refusal;
    return refusal + QStringLiteral("; он не заменяется");
}

bool SafeFile::tryWrite(const QString &path, const QByteArray &bytes, QString *reason)
{
    *reason = targetRefusal(path);
    if (!reason->isEmpty())
        return false;
    QSaveFile file(path);
    // Unbuffered: each write reaches the file at once, so its failure is seen by the write
    // itself and recorded by QSaveFile, which then refuses to commit.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file, reason);
    constexpr qint64 Chunk = 1 << 20;
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 size = std::min<qint64>(Chunk, bytes.size() - done);
        const qint64 written = file.write(bytes.constData() + done, size);
        if (written <= 0 || file.error() != QFileDevice::NoError)
            return fail(file, reason);
        done += written;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return fail(file, reason);
    if (!file.commit()) {
        *reason = QtTranslations::systemMessage(file.errorString());
        return false;
    }
    return true;
}

void SafeFile::write(const QString &path, const QByteArray &bytes)
{
    QString reason;
    if (!tryWrite(path, bytes, &reason))
        throw VeldoraError(failureText(path, reason));
}

QString SafeFile::failureText(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удалось сохранить файл «%1»: %2").arg(QDir::toNativeSeparators(path), reason);
}
