#pragma once

#include <QString>

#include <memory>

class QSettings;

// The program's settings in place of the registry key
// HKEY_CURRENT_USER\SOFTWARE\Quorvel\Veldora\4.3\Settings. On Windows that is the key itself;
// elsewhere the same key path inside the user's settings file. Tests point it at a file of
// their own with setFileOverride.
class SettingsStore
{
public:
    SettingsStore();
    explicit SettingsStore(const QString &iniFile);
    ~SettingsStore();
    SettingsStore(const SettingsStore &) = delete;
    SettingsStore &operator=(const SettingsStore &) = delete;

    bool contains(const QString &name) const;
    QString readString(const QString &name, const QString &fallback = {}) const;
    int readInteger(const QString &name, int fallback = 0) const;
    void writeString(const QString &name, const QString &value);
    void writeInteger(const QString &name, int value);

    // The file every default-constructed store uses from now on; empty restores the user's
    // own settings.
    static void setFileOverride(const QString &iniFile);

private:
    QString key(const QString &name) const;
    void check() const;
    // Whether the INI file at `file` holds exactly what the settings hold.
    bool landed(const QString &file) const;

    std::unique_ptr<QSettings> m_settings;
};
