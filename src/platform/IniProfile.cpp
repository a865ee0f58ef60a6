#include "platform/IniProfile.h"

#include "platform/SafeFile.h"
#include "platform/VeldoraError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
const char *Cp1251 = "windows-1251";

bool isEightBit(TextEncoding encoding)
{
    return encoding == TextEncoding::Windows1251 || encoding == TextEncoding::Utf8Bom;
}

qsizetype bomSize(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom: return 3;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: return 2;
    case TextEncoding::Windows1251: break;
    }
    return 0;
}

QByteArray bom(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom: return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE: return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE: return QByteArray("\xFE\xFF", 2);
    case TextEncoding::Windows1251: break;
    }
    return {};
}

QStringDecoder decoderFor(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    case TextEncoding::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
    case TextEncoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
    case TextEncoding::Windows1251:
        break;
    }
    return QStringDecoder(Cp1251, QStringDecoder::Flag::Stateless);
}

// Encodes without a byte order mark; a character Windows-1251 lacks becomes '?'.
QByteArray encode(QStringEncoder &unicodeEncoder, const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Windows1251)
        return encodeText(text, TextEncoding::Windows1251);
    return unicodeEncoder.encode(text);
}

QStringEncoder unicodeEncoderFor(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf16LE:
        return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::Stateless);
    case TextEncoding::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::Stateless);
    case TextEncoding::Utf8Bom:
    case TextEncoding::Windows1251:
        break;
    }
    return QStringEncoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
}

// Splits at CR LF, CR or LF; a break at the very end adds no empty line.
template <typename Text, typename Char>
QList<Text> splitLines(const Text &text, Char cr, Char lf)
{
    QList<Text> lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = text.at(i);
        if (c != cr && c != lf)
            continue;
        lines.append(text.mid(start, i - start));
        if (c == cr && i + 1 < size && text.at(i + 1) == lf)
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

// The name of a section line, or nothing when the line is no section line.
bool sectionName(const QString &line, QStringView *name)
{
    const QStringView trimmed = QStringView(line).trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
    if (close < 1)
        return false;
    *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

// The key of a key line (the text before its first "=", trimmed), or nothing.
bool keyName(const QString &line, QStringView *name, qsizetype *equals)
{
    const qsizetype at = line.indexOf(QLatin1Char('='));
    if (at < 0)
        return false;
    *name = QStringView(line).left(at).trimmed();
    *equals = at;
    return true;
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString oneLine(const QString &value)
{
    QString result = value;
    result.replace(QLatin1String("\r\n"), QLatin1String(" "));
    result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    result.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return result;
}

[[noreturn]] void throwWriteError(const QString &path)
{
    throw VeldoraError(IniProfile::writeErrorText(path));
}
} // namespace

QString IniProfile::writeErrorText(const QString &path)
{
    return QStringLiteral("Unable to write to %1").arg(path);
}

IniProfile IniProfile::fromBytes(const QByteArray &bytes)
{
    IniProfile profile;
    profile.m_encoding = detectTextEncoding(bytes);
    const QByteArray body = bytes.mid(bomSize(profile.m_encoding));
    // One decoder for the whole file: setting one up is far dearer than a line's decoding.
    QStringDecoder decoder = decoderFor(profile.m_encoding);
    if (isEightBit(profile.m_encoding)) {
        // Keep each line's bytes, so that lines nobody changes are written back exactly.
        for (const QByteArray &raw : splitLines(body, '\r', '\n'))
            profile.m_lines.append({decoder.decode(raw), raw, false});
    } else {
        const QString text = decoder.decode(body);
        for (const QString &line : splitLines(text, QChar(u'\r'), QChar(u'\n')))
            profile.m_lines.append({line, {}, true});
    }
    return profile;
}

IniProfile IniProfile::read(const QString &path)
{
    QFile file(path);
    if (file.size() > MaxFileSize || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxFileSize)
        return {};
    return fromBytes(bytes);
}

IniProfile IniProfile::readForUpdate(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return {};
    // A read-only file stays read-only for everybody, as the file system's read-only
    // attribute would have it; the temporary file and rename must not get around it.
    if (!info.isFile() || !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
        throwWriteError(path);
    QFile file(path);
    if (file.size() > MaxFileSize || !file.open(QIODevice::ReadOnly))
        throwWriteError(path);
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxFileSize)
        throwWriteError(path);
    return fromBytes(bytes);
}

qsizetype IniProfile::findSection(QStringView section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        QStringView name;
        if (sectionName(m_lines.at(i).text, &name) && sameName(name, section))
            return i;
    }
    return -1;
}

qsizetype IniProfile::sectionEnd(qsizetype header) const
{
    QStringView name;
    qsizetype i = header + 1;
    while (i < m_lines.size() && !sectionName(m_lines.at(i).text, &name))
        ++i;
    return i;
}

qsizetype IniProfile::findKey(qsizetype header, QStringView key) const
{
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        QStringView name;
        qsizetype equals = 0;
        if (keyName(m_lines.at(i).text, &name, &equals) && sameName(name, key))
            return i;
    }
    return -1;
}

QString IniProfile::value(QStringView section, QStringView key, const QString &defaultValue) const
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return defaultValue;
    const qsizetype at = findKey(header, key);
    if (at < 0)
        return defaultValue;
    const QString &line = m_lines.at(at).text;
    QStringView name;
    qsizetype equals = 0;
    keyName(line, &name, &equals);
    QStringView result = QStringView(line).mid(equals + 1).trimmed();
    if (result.size() >= 2 && result.front() == result.back()
        && (result.front() == QLatin1Char('"') || result.front() == QLatin1Char('\''))) {
        result = result.mid(1, result.size() - 2);
    }
    if (result.size() > MaxValueLength) {
        // Never leave half of a surrogate pair at the cut.
        qsizetype cut = MaxValueLength;
        if (result.at(cut - 1).isHighSurrogate())
            --cut;
        result = result.left(cut);
    }
    return result.toString();
}

void IniProfile::setValue(const QString &section, const QString &key, const QString &value)
{
    qsizetype header = findSection(section);
    if (header < 0) {
        if (!m_lines.isEmpty() && !m_lines.constLast().text.trimmed().isEmpty())
            m_lines.append({QString(), {}, true});
        m_lines.append({QLatin1Char('[') + section + QLatin1Char(']'), {}, true});
        header = m_lines.size() - 1;
    }
    const qsizetype at = findKey(header, key);
    if (at >= 0) {
        Line &line = m_lines[at];
        QStringView name;
        qsizetype equals = 0;
        keyName(line.text, &name, &equals);
        line.text = name.toString() + QLatin1Char('=') + oneLine(value);
        line.raw.clear();
        line.changed = true;
        return;
    }
    // After the section's last line that holds anything, so that blank lines that part it
    // from the next section stay between them.
    qsizetype insertAt = sectionEnd(header);
    while (insertAt > header + 1 && m_lines.at(insertAt - 1).text.trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, {key + QLatin1Char('=') + oneLine(value), {}, true});
}

QByteArray IniProfile::toBytes() const
{
    QByteArray bytes = bom(m_encoding);
    QStringEncoder encoder = unicodeEncoderFor(m_encoding);
    const QByteArray lineEnd = encode(encoder, QStringLiteral("\r\n"), m_encoding);
    for (const Line &line : m_lines) {
        bytes += line.changed ? encode(encoder, line.text, m_encoding) : line.raw;
        bytes += lineEnd;
    }
    return bytes;
}

void IniProfile::save(const QString &path) const
{
    QString reason;
    if (!SafeFile::tryWrite(path, toBytes(), &reason))
        throwWriteError(path);
}

QString IniProfile::readString(const QString &path, const QString &section, const QString &key,
                               const QString &defaultValue)
{
    return read(path).value(section, key, defaultValue);
}

void IniProfile::writeString(const QString &path, const QString &section, const QString &key,
                             const QString &value)
{
    IniProfile profile = readForUpdate(path);
    profile.setValue(section, key, value);
    profile.save(path);
}
