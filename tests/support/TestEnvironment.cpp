
#include "tests/support/TestEnvironment.h"
#include "platform/SettingsStore.h"
#include "platform/ShellFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

void TestEnvironment::enterTestMode()
{
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(russian());
}

TestEnvironment::TestEnvironment(Option option)
{
    enterTestMode();
    if (option == TemporaryHome) {
        m_home = std::make_unique<QTemporaryDir>();
        m_hadHome = qEnvironmentVariableIsSet("HOME");
        m_oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(m_home->path()));
        SettingsStore::setFileOverride(settingsFile());
        ShellFolders::setAppDataOverride(appDataFolder(m_home->path()));
    }
}

TestEnvironment::~TestEnvironment()
{
    if (m_home) {
        SettingsStore::setFileOverride(QString());
        ShellFolders::setAppDataOverride(QString());
        if (m_hadHome)
            qputenv("HOME", m_oldHome);
        else
            qunsetenv("HOME");
    }
    QLocale::setDefault(QLocale::c());
}

QString TestEnvironment::appDataFolder(const QString &home)
{
    return home + QStringLiteral("/AppData/Roaming");
}

QString TestEnvironment::home() const
{
    return m_home ? m_home->path() : QString();
}

QString TestEnvironment::settingsFile() const
{
    return m_home ? m_home->filePath(QStringLiteral("settings.ini")) : QString();
}

QString TestEnvironment::filePath(const QString &name) const
{
    return m_home ? m_home->filePath(name) : QString();
}
