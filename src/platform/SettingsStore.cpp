#include "platform/SettingsStore.h"

#include "platform/InputFile.h"
#include "platform/SafeFile.h"
#include "platform/VeldoraError.h"
#include "platform/VeldoraIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

namespace {
const QString KeyPath = QStringLiteral("SOFTWARE/%1/%2/%3/Settings")
                            .arg(VeldoraIdentity::maker(), VeldoraIdentity::product(), VeldoraIdentity::version());

// A settings file holds a handful of values.
constexpr qint64 MaxSettingsSize = 1024 * 1024;

QString &fileOverride()
{
    static QString file;
    return file;
}

QString defaultIniFile()
{
    if (!fileOverride().isEmpty())
        return fileOverride();
    return QSettings(QSettings::IniFormat, QSettings::UserScope, VeldoraIdentity::maker(), VeldoraIdentity::product())
        .fileName();
}

// QSettings parses and writes the INI text, but only on a scratch file of a name never used
// before: it keeps one parsed copy per file name for the whole process, and its writer is not
// to touch the real file.
class ScratchIni
{
public:
    ScratchIni() : m_path(m_dir.filePath(QStringLiteral("settings.ini"))) { }
    bool valid() const { return m_dir.isValid(); }
    const QString &path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The values in `bytes`, an INI file's content; false when it is no INI file.
bool parseIni(const QByteArray &bytes, QVariantMap *values, QString *reason)
{
    ScratchIni scratch;
    QString failure;
    if (!scratch.valid() || !SafeFile::tryWrite(scratch.path(), bytes, &failure)) {
        *reason = QStringLiteral("не удалось разобрать файл настроек: %1").arg(failure);
        return false;
    }
    const QSettings ini(scratch.path(), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError) {
        *reason = QStringLiteral("файл настроек испорчен");
        return false;
    }
    for (const QString &key : ini.allKeys())
        values->insert(key, ini.value(key));
    return true;
}

// The INI text of `values`.
bool formatIni(const QVariantMap &values, QByteArray *bytes, QString *reason)
{
    ScratchIni scratch;
    if (!scratch.valid()) {
        *reason = QStringLiteral("нет места для временного файла");
        return false;
    }
    {
        QSettings ini(scratch.path(), QSettings::IniFormat);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            ini.setValue(it.key(), it.value());
        ini.sync();
        if (ini.status() != QSettings::NoError) {
            *reason = QStringLiteral("нет места для временного файла");
            return false;
        }
    }
    if (!InputFile::read(scratch.path(), MaxSettingsSize, bytes, reason))
        return false;
    // The scratch file went through QSettings' own writer: make sure all of it landed.
    QVariantMap landed;
    if (!parseIni(*bytes, &landed, reason))
        return false;
    const bool same = landed.size() == values.size()
        && std::all_of(values.keyValueBegin(), values.keyValueEnd(),
            [&](const auto &entry) { return landed.value(entry.first).toString() == entry.second.toString(); });
    if (!same)
        *reason = QStringLiteral("нет места для временного файла");
    return same;
}

// Reads `file` into `values`; a missing file is no settings yet.
QString readIni(const QString &file, QVariantMap *values)
{
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return {};
    QByteArray bytes;
    QString reason;
    if (!info.exists())
        reason = QStringLiteral("это ссылка на файл, которого нет");
    else if (InputFile::read(file, MaxSettingsSize, &bytes, &reason) && parseIni(bytes, values, &reason))
        return {};
    values->clear();
    return reason;
}
} // namespace

SettingsStore::SettingsStore()
{
#ifdef Q_OS_WIN
    if (fileOverride().isEmpty()) {
        m_native = std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER"), QSettings::NativeFormat);
        return;
    }
#endif
    m_iniFile = defaultIniFile();
    // An unreadable file reads as no settings; a write then says what is wrong with it.
    (void)readIni(m_iniFile, &m_values);
}

SettingsStore::SettingsStore(const QString &iniFile) : m_iniFile(iniFile)
{
    (void)readIni(m_iniFile, &m_values);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::key(const QString &name) const
{
    return KeyPath + QLatin1Char('/') + name;
}

QVariant SettingsStore::value(const QString &name) const
{
    if (m_native)
        return m_native->value(key(name));
    return m_values.value(key(name));
}

bool SettingsStore::contains(const QString &name) const
{
    return m_native ? m_native->contains(key(name)) : m_values.contains(key(name));
}

QString SettingsStore::readString(const QString &name, const QString &fallback) const
{
    return contains(name) ? value(name).toString() : fallback;
}

int SettingsStore::readInteger(const QString &name, int fallback) const
{
    bool ok = false;
    const int number = value(name).toInt(&ok);
    return ok ? number : fallback;
}

// A value written again unchanged leaves the file alone: every start of the program writes
// back the version it activates, and a write is a file replaced whole.
void SettingsStore::writeString(const QString &name, const QString &text)
{
    if (contains(name) && value(name).toString() == text)
        return;
    write(name, text);
}

void SettingsStore::writeInteger(const QString &name, int number)
{
    bool ok = false;
    if (contains(name) && value(name).toInt(&ok) == number && ok)
        return;
    write(name, number);
}

void SettingsStore::write(const QString &name, const QVariant &newValue)
{
    if (m_native) {
        m_native->setValue(key(name), newValue);
        m_native->sync();
        if (m_native->status() != QSettings::NoError)
            throw VeldoraError(QStringLiteral("Не удалось сохранить настройки в %1").arg(m_native->fileName()));
        return;
    }
    const auto fail = [this](const QString &reason) {
        throw VeldoraError(
            QStringLiteral("Не удалось сохранить настройки в %1: %2").arg(QDir::toNativeSeparators(m_iniFile), reason));
    };
    // What another copy of the program saved since this store was opened is kept.
    QVariantMap values;
    const QString failure = readIni(m_iniFile, &values);
    if (!failure.isEmpty())
        fail(failure);
    values.insert(key(name), newValue);
    QByteArray bytes;
    QString reason;
    if (!formatIni(values, &bytes, &reason))
        fail(reason);
    if (!QDir().mkpath(QFileInfo(m_iniFile).absolutePath()))
        fail(QStringLiteral("не удалось создать папку"));
    if (!SafeFile::tryWrite(m_iniFile, bytes, &reason))
        fail(reason);
    m_values = values;
}

void SettingsStore::setFileOverride(const QString &iniFile)
{
    fileOverride() = iniFile;
}
