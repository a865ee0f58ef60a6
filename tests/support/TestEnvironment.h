#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// What every test sets up before it touches the program's code: the standard paths in test
// mode, a Russian default locale and, when asked, a temporary home folder with its own
// settings file, so that no test depends on the machine's home folder or language. Everything
// is put back when the object goes.
class TestEnvironment
{
public:
    enum Option {
        LocaleOnly = 0,
        TemporaryHome = 1
    };

    explicit TestEnvironment(Option option = LocaleOnly);
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    // The temporary home (empty without TemporaryHome) and the settings file in it.
    QString home() const;
    QString settingsFile() const;
    QString filePath(const QString &name) const;

    // The application-data folder inside a temporary home, which TemporaryHome points the
    // program at (on Windows nothing in the environment moves it).
    static QString appDataFolder(const QString &home);

    static QLocale russian() { return QLocale(QLocale::Russian, QLocale::Russia); }
    // The standard paths in test mode and the Russian locale, for the whole test program.
    static void enterTestMode();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    QByteArray m_oldHome;
    bool m_hadHome = false;
};
