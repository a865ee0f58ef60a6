#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

class QSettings;

// The program's settings in place of the registry key
// HKEY_CURRENT_USER\SOFTWARE\Quorvel\Veldora\4.3\Settings. On Windows that is the key itself;
// elsewhere the same key path inside the user's settings file, an INI file in the format
// QSettings reads. Tests point it at a file of their own with setFileOverride.
//
// The INI file is never written by QSettings' own writer, which on Qt 6.4 may put a cut file
// in place when the disk fills: every change rewrites the file whole through SafeFile, so it
// holds either all of the new settings or the old file byte for byte.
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
    // Throw VeldoraError "Не удалось сохранить настройки в FILE: REASON" when the settings
    // cannot be written; the file is then as it was.
    void writeString(const QString &name, const QString &value);
    void writeInteger(const QString &name, int value);

    // The file every default-constructed store uses from now on; empty restores the user's
    // own settings.
    static void setFileOverride(const QString &iniFile);

private:
    QString key(const QString &name) const;
    QVariant value(const QString &name) const;
    void write(const QString &name, const QVariant &value);

    // The registry on Windows; null for an INI file.
    std::unique_ptr<QSettings> m_native;
    QString m_iniFile;
    // The INI file's values as read at construction, by full key.
    QVariantMap m_values;
};
