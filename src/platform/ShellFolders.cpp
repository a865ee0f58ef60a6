#include "platform/ShellFolders.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <shlobj.h>
#endif

namespace {
QString &appDataOverride()
{
    static QString folder;
    return folder;
}

QString systemAppData()
{
#ifdef Q_OS_WIN
    wchar_t path[MAX_PATH] = {};
    const HRESULT result = SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path);
    if (result < 0)
        return {};
    return QString::fromWCharArray(path);
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}
} // namespace

QString GetSpecialFolderPath(int folder)
{
    if (folder != CSIDL_APPDATA)
        return {};
    QString path = appDataOverride().isEmpty() ? systemAppData() : appDataOverride();
    if (path.isEmpty())
        return {};
    path = QDir::cleanPath(QDir::fromNativeSeparators(path));
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return QDir::toNativeSeparators(path);
}

void ShellFolders::setAppDataOverride(const QString &folder)
{
    appDataOverride() = folder;
}
