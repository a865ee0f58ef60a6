#pragma once

#include <QCoreApplication>
#include <QString>

// Who the program is: written once here and used by the settings key, the application object,
// the about window and every place that looks for the calculator plug-ins.
namespace VeldoraIdentity {

inline QString maker()
{
    return QStringLiteral("Quorvel");
}
inline QString product()
{
    return QStringLiteral("Veldora");
}
inline QString version()
{
    return QStringLiteral("4.3");
}
// The folder of calculator plug-ins inside the program folder.
inline QString pluginFolderName()
{
    return QStringLiteral("Plugins");
}

// The plug-in folder inside `programFolder` (by default this program's), with a trailing
// separator.
inline QString pluginFolder(const QString &programFolder = QCoreApplication::applicationDirPath())
{
    return programFolder + QLatin1Char('/') + pluginFolderName() + QLatin1Char('/');
}

// The file name of one of the program's own executables beside it ("veldora-plugcheck"),
// with the system's suffix for programs.
inline QString programFileName(const QString &baseName)
{
#ifdef Q_OS_WIN
    return baseName + QStringLiteral(".exe");
#else
    return baseName;
#endif
}

// The file name of the print module beside the program.
inline QString printModuleFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("libveldora-print.dll");
#else
    return QStringLiteral("libveldora-print.so");
#endif
}

// Names the application object for settings and folders.
inline void nameApplication()
{
    QCoreApplication::setOrganizationName(maker());
    QCoreApplication::setApplicationName(product());
    QCoreApplication::setApplicationVersion(version());
}

} // namespace VeldoraIdentity
