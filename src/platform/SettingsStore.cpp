#include "platform/SettingsStore.h"

#include "platform/VeldoraError.h"
#include "platform/VeldoraIdentity.h"

#include <QSettings>

namespace {
const QString KeyPath = QStringLiteral("SOFTWARE/%1/%2/%3/Settings")
                            .arg(VeldoraIdentity::maker(), VeldoraIdentity::product(), VeldoraIdentity::version());

QString &fileOverride()
{
    static QString file;
    return file;
}

std::unique_ptr<QSettings> openDefault()
{
    if (!fileOverride().isEmpty())
        return std::make_unique<QSettings>(fileOverride(), QSettings::IniFormat);
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
#else
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       VeldoraIdentity::maker(), VeldoraIdentity::product());
#endif
}
} // namespace

SettingsStore::SettingsStore() : m_settings(openDefault()) {}

SettingsStore::SettingsStore(const QString &iniFile)
    : m_settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::key(const QString &name) const
{
    return KeyPath + QLatin1Char('/') + name;
}

bool SettingsStore::contains(const QString &name) const
{
    return m_settings->contains(key(name));
}

QString SettingsStore::readString(const QString &name, const QString &fallback) const
{
    return m_settings->value(key(name), fallback).toString();
}

int SettingsStore::readInteger(const QString &name, int fallback) const
{
    bool ok = false;
    const int value = m_settings->value(key(name)).toInt(&ok);
    return ok ? value : fallback;
}

void SettingsStore::writeString(const QString &name, const QString &value)
{
    m_settings->setValue(key(name), value);
    check();
}

void SettingsStore::writeInteger(const QString &name, int value)
{
    m_settings->setValue(key(name), value);
    check();
}

void SettingsStore::check() const
{
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        throw VeldoraError(QStringLiteral("Не удалось сохранить настройки в %1")
                               .arg(m_settings->fileName()));
}

void SettingsStore::setFileOverride(const QString &iniFile)
{
    fileOverride() = iniFile;
}
