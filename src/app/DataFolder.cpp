#include "app/DataFolder.h"

#include "platform/SafeFile.h"
#include "platform/ShellFolders.h"
#include "platform/VeldoraError.h"
#include "platform/VeldoraIdentity.h"

#include <QDir>
#include <QFileInfo>

QString dataFolderPath()
{
    const QString appData = QDir::fromNativeSeparators(GetSpecialFolderPath(CSIDL_APPDATA));
    if (appData.isEmpty())
        return QDir::rootPath() + VeldoraIdentity::product() + QLatin1Char('/');
    return appData + QLatin1Char('/') + VeldoraIdentity::product() + QLatin1Char('/');
}

void ensureFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return;
    if (!QDir().mkpath(folder))
        throw VeldoraError(QStringLiteral("Не удалось создать папку «%1»").arg(QDir::toNativeSeparators(folder)));
}

void ensureListFile(const QString &path)
{
    const QFileInfo info(path);
    // A dangling link is not replaced by a new file: reading it tells the user what is wrong.
    if (info.exists() || info.isSymLink())
        return;
    ensureFolder(info.absolutePath());
    QString reason;
    if (!SafeFile::tryWrite(path, QByteArray(), &reason))
        throw VeldoraError(
            QStringLiteral("Не удалось создать файл списка «%1»: %2").arg(QDir::toNativeSeparators(path), reason));
}
