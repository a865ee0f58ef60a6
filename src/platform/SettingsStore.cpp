#include "platform/SettingsStore.h"

#include "platform/SafeFile.h"
#include "platform/VeldoraError.h"
#include "platform/VeldoraIdentity.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryFile>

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
    return std::make_unique<QSettings>(
        QSettings::IniFormat, QSettings::UserScope, VeldoraIdentity::maker(), VeldoraIdentity::product());
#endif
}
} // namespace

SettingsStore::SettingsStore() : m_settings(openDefault()) { }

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

// A value written again unchanged leaves the file alone: every start of the program writes
// back the version it activates, and a write is a synced file replaced whole.
void SettingsStore::writeString(const QString &name, const QString &value)
{
    if (contains(name) && m_settings->value(key(name)).toString() == value)
        return;
    m_settings->setValue(key(name), value);
    check();
}

void SettingsStore::writeInteger(const QString &name, int value)
{
    bool ok = false;
    if (contains(name) && m_settings->value(key(name)).toInt(&ok) == value && ok)
        return;
    m_settings->setValue(key(name), value);
    check();
}

void SettingsStore::check() const
{
    const QString file = m_settings->fileName();
    const bool iniFile = m_settings->format() == QSettings::IniFormat;
    QByteArray before;
    bool existed = false;
    if (iniFile) {
        QFile old(file);
        existed = old.open(QIODevice::ReadOnly);
        if (existed)
            before = old.readAll();
    }
    m_settings->sync();
    bool saved = m_settings->status() == QSettings::NoError;
    // Qt writes the file through a buffered QSaveFile, which on Qt 6.4 puts a cut file in
    // place and reports success when the disk fills up. So read back what landed, and put
    // the old file back when it is not what was written.
    if (saved && iniFile && !landed(file)) {
        saved = false;
        QString reason;
        if (existed)
            (void)SafeFile::tryWrite(file, before, &reason);
        else
            QFile::remove(file);
    }
    if (!saved)
        throw VeldoraError(QStringLiteral("Не удалось сохранить настройки в %1").arg(m_settings->fileName()));
}

bool SettingsStore::landed(const QString &file) const
{
    // QSettings keeps one parsed copy per file name for the whole process, so the file is
    // read back under another name to see what is really on the disk.
    QFile landedFile(file);
    if (!landedFile.open(QIODevice::ReadOnly))
        return false;
    QTemporaryFile copy;
    if (!copy.open() || copy.write(landedFile.readAll()) < 0 || !copy.flush())
        return false;
    copy.close();
    const QSettings written(copy.fileName(), QSettings::IniFormat);
    if (written.status() != QSettings::NoError)
        return false;
    // Only what this file holds, not what system-wide fallbacks add.
    m_settings->setFallbacksEnabled(false);
    const QStringList keys = m_settings->allKeys();
    m_settings->setFallbacksEnabled(true);
    if (written.allKeys().size() != keys.size())
        return false;
    for (const QString &key : keys) {
        if (written.value(key).toString() != m_settings->value(key).toString())
            return false;
    }
    return true;
}

void SettingsStore::setFileOverride(const QString &iniFile)
{
    fileOverride() = iniFile;
}
