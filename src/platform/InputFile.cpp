#include "platform/InputFile.h"

#include "platform/QtTranslations.h"

#include <QFile>
#include <QFileInfo>

QString InputFile::tooLargeText(qint64 limit)
{
    constexpr qint64 MiB = 1024 * 1024;
    if (limit >= MiB)
        return QStringLiteral("файл больше %1 МБ").arg(limit / MiB);
    return QStringLiteral("файл больше %1 байт").arg(limit);
}

QString InputFile::refusal(const QString &path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.isDir())
        return QStringLiteral("это папка, а не файл");
    if (!info.isFile())
        return QStringLiteral("это не обычный файл, а устройство или канал");
    if (info.size() > limit)
        return tooLargeText(limit);
    return {};
}

bool InputFile::read(const QString &path, qint64 limit, QByteArray *bytes, QString *reason)
{
    *reason = refusal(path, limit);
    if (!reason->isEmpty())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = QtTranslations::systemMessage(file.errorString());
        return false;
    }
    *bytes = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        *reason = QtTranslations::systemMessage(file.errorString());
        bytes->clear();
        return false;
    }
    if (bytes->size() > limit) {
        *reason = tooLargeText(limit);
        bytes->clear();
        return false;
    }
    return true;
}
