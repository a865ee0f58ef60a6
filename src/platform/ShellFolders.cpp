#include "platform/ShellFolders.h"

#include <QDir>
#include <QStandardPaths>

QString GetSpecialFolderPath(int folder)
{
    if (folder != CSIDL_APPDATA)
        return {};
    QString path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (path.isEmpty())
        return {};
    path = QDir::cleanPath(path);
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QDir::toNativeSeparators(path);
}
