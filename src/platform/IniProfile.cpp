#include "platform/IniProfile.h"

#include "platform/QtTranslations.h"
#include "platform/InputFile.h"
#include "platform/SafeFile.h"
#include "platform/VeldoraError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

bool isEightBit(TextEncoding encoding)
{
    return encoding == TextEncoding::Windows1251 || encoding == TextEncoding::Utf8Bom;
}

qsizetype bomSize(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return 3;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        return 2;
    case TextEncoding::Windows1251:
        break;
    }
    return 0;
}

QByteArray bom(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF", 3);
    case TextEncoding::Utf16LE:
        return QByteArray("\xFF\xFE", 2);
    case TextEncoding::Utf16BE:
        return QByteArray("\xFE\xFF", 2);
    case TextEncoding::Windows1251:
        break;
    }
    return {};
}

// Decodes a file's lines in its encoding: Windows-1251 through the program's own table (a Qt
// built without ICU, as on Windows, has no converter for it), the Unicode forms through Qt's.
class LineDecoder
{
public:
    explicit LineDecoder(TextEncoding encoding) : m_encoding(encoding)
    {
        switch (encoding) {
        case TextEncoding::Utf16LE:
            m_unicode = QStringDecoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
            break;
        case TextEncoding::Utf16BE:
            m_unicode = QStringDecoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
            break;
        case TextEncoding::Utf8Bom:
        case TextEncoding::Windows1251:
            break;
        }
    }
    QString decode(QByteArrayView bytes)
    {
        return m_encoding == TextEncoding::Windows1251 ? decodeWindows1251(bytes) : m_unicode.decode(bytes);
    }

private:
    TextEncoding m_encoding;
    QStringDecoder m_unicode{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

LineDecoder decoderFor(TextEncoding encoding)
{
    return LineDecoder(encoding);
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

// Calls `add(start, length)` for each line, split at CR LF, CR or LF; a break at the very
// end adds no empty line.
template <typename Text, typename Char, typename Add>
void splitLines(const Text &text, Char cr, Char lf, Add add)
{
    qsizetype start = 0;
    const qsizetype size = text.size();
    const auto *data = text.constData();
    for (qsizetype i = 0; i < size; ++i) {
        const Char c = data[i];
        if (c != cr && c != lf)
            continue;
        add(start, i - start);
        if (c == cr && i + 1 < size && data[i + 1] == lf)
            ++i;
        start = i + 1;
    }
    if (start < size)
        add(start, size - start);
}

bool isAsciiBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

size_t keyHash(QStringView name)
{
    return qHash(name.toString().toCaseFolded());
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

[[noreturn]] void throwWriteError(const QString &path, const QString &reason)
{
    throw VeldoraError(IniProfile::writeErrorText(path, reason));
}
} // namespace

QString IniProfile::writeErrorText(const QString &path, const QString &reason)
{
    return SafeFile::failureText(path, reason);
}

IniProfile IniProfile::fromBytes(const QByteArray &bytes)
{
    IniProfile profile;
    profile.m_encoding = detectTextEncoding(bytes);
    const auto add = [&profile](qsizetype start, qsizetype length) {
        profile.m_lines.append(Line{quint32(start), quint32(length)});
    };
    if (isEightBit(profile.m_encoding)) {
        profile.m_bytes = bytes.mid(bomSize(profile.m_encoding));
        // Lines are eight bytes each: count them first, so that the list is allocated once.
        qsizetype count = 0;
        splitLines(profile.m_bytes, '\r', '\n', [&count](qsizetype, qsizetype) { ++count; });
        profile.m_lines.reserve(count);
        splitLines(profile.m_bytes, '\r', '\n', add);
    } else {
        profile.m_text =
            decoderFor(profile.m_encoding).decode(QByteArrayView(bytes).sliced(bomSize(profile.m_encoding)));
        splitLines(profile.m_text, QChar(u'\r'), QChar(u'\n'), add);
    }
    return profile;
}

QString IniProfile::readErrorText(const QString &path, const QString &reason)
{
    return QStringLiteral("Не удалось прочитать файл «%1»: %2").arg(QDir::toNativeSeparators(path), reason);
}

IniProfile IniProfile::readChecked(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.isDir())
        throw VeldoraError(readErrorText(path, QStringLiteral("это папка, а не файл")));
    if (!info.isFile())
        throw VeldoraError(readErrorText(path, QStringLiteral("это не обычный файл")));
    if (info.size() > MaxFileSize)
        throw VeldoraError(readErrorText(
            path, QStringLiteral("файл больше %1 МБ, это не файл реквизитов").arg(MaxFileSize / (1024 * 1024))));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VeldoraError(readErrorText(path, QtTranslations::systemMessage(file.errorString())));
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw VeldoraError(readErrorText(path, QtTranslations::systemMessage(file.errorString())));
    if (bytes.size() > MaxFileSize)
        throw VeldoraError(readErrorText(
            path, QStringLiteral("файл больше %1 МБ, это не файл реквизитов").arg(MaxFileSize / (1024 * 1024))));
    return fromBytes(bytes);
}

IniProfile IniProfile::read(const QString &path)
{
    // Quietly empty for anything unreadable, a FIFO or a device included, which would
    // otherwise block or never end.
    QByteArray bytes;
    QString reason;
    if (!InputFile::read(path, MaxFileSize, &bytes, &reason))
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
    if (!info.exists())
        throwWriteError(path, QStringLiteral("это ссылка на файл, которого нет"));
    if (const QString refusal = SafeFile::targetRefusal(path); !refusal.isEmpty())
        throwWriteError(path, refusal);
    if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
        throwWriteError(path, QStringLiteral("файл только для чтения"));
    QByteArray bytes;
    QString reason;
    if (!InputFile::read(path, MaxFileSize, &bytes, &reason))
        throwWriteError(path, reason);
    return fromBytes(bytes);
}

QString IniProfile::lineText(qsizetype i) const
{
    const Line &line = m_lines.at(i);
    if (line.length == Line::Edited)
        return m_edited.at(line.start);
    if (!isEightBit(m_encoding))
        return m_text.mid(line.start, line.length);
    return decoderFor(m_encoding).decode(QByteArrayView(m_bytes).sliced(line.start, line.length));
}

bool IniProfile::isBlank(qsizetype i) const
{
    const Line &line = m_lines.at(i);
    if (line.length == Line::Edited)
        return m_edited.at(line.start).trimmed().isEmpty();
    if (!isEightBit(m_encoding))
        return QStringView(m_text).mid(line.start, line.length).trimmed().isEmpty();
    const char *data = m_bytes.constData() + line.start;
    for (quint32 k = 0; k < line.length; ++k) {
        if (!isAsciiBlank(data[k]))
            return lineText(i).trimmed().isEmpty(); // a no-break space, say
    }
    return true;
}

void IniProfile::ensureIndex() const
{
    if (m_indexed)
        return;
    m_sections.clear();
    // One decoder for the whole pass: setting one up is far dearer than a line's decoding.
    LineDecoder decoder = decoderFor(m_encoding);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines.at(i);
        QString text;
        if (line.length == Line::Edited) {
            text = m_edited.at(line.start);
        } else if (line.length == 0) {
            continue;
        } else if (isEightBit(m_encoding)) {
            const char *data = m_bytes.constData() + line.start;
            quint32 k = 0;
            while (k < line.length && isAsciiBlank(data[k]))
                ++k;
            if (k == line.length)
                continue;
            text = decoder.decode(QByteArrayView(data, line.length));
        } else {
            text = m_text.mid(line.start, line.length);
        }
        QStringView name;
        if (sectionName(text, &name)) {
            m_sections.append(Section{i, i, name.toString(), {}});
            continue;
        }
        if (m_sections.isEmpty())
            continue;
        if (!text.trimmed().isEmpty())
            m_sections.last().lastFilled = i;
        qsizetype equals = 0;
        if (keyName(text, &name, &equals))
            m_sections.last().keys.insert(keyHash(name), i);
    }
    m_indexed = true;
}

void IniProfile::shiftIndex(qsizetype from)
{
    for (Section &section : m_sections) {
        if (section.header >= from)
            ++section.header;
        if (section.lastFilled >= from)
            ++section.lastFilled;
        for (auto it = section.keys.begin(); it != section.keys.end(); ++it) {
            if (it.value() >= from)
                ++it.value();
        }
    }
}

void IniProfile::appendLine(const QString &text)
{
    insertLine(m_lines.size(), text);
}

void IniProfile::insertLine(qsizetype at, const QString &text)
{
    ensureIndex();
    m_edited.append(text);
    m_lines.insert(at, Line{quint32(m_edited.size() - 1), Line::Edited});
    shiftIndex(at);
    QStringView name;
    qsizetype equals = 0;
    if (sectionName(text, &name)) {
        // Sections are found in file order; a new one only ever goes at the end.
        m_indexed = false;
        return;
    }
    for (qsizetype s = m_sections.size() - 1; s >= 0; --s) {
        Section &owner = m_sections[s];
        if (owner.header >= at)
            continue;
        if (!text.trimmed().isEmpty())
            owner.lastFilled = std::max(owner.lastFilled, at);
        if (keyName(text, &name, &equals))
            owner.keys.insert(keyHash(name), at);
        break;
    }
}

void IniProfile::replaceLine(qsizetype at, const QString &text)
{
    Line &line = m_lines[at];
    if (line.length == Line::Edited) {
        m_edited[line.start] = text;
    } else {
        m_edited.append(text);
        line = Line{quint32(m_edited.size() - 1), Line::Edited};
    }
    // The key keeps its name, so the index stays right unless the line became a section.
    QStringView name;
    if (sectionName(text, &name))
        m_indexed = false;
}

qsizetype IniProfile::findSection(QStringView section) const
{
    ensureIndex();
    for (const Section &candidate : std::as_const(m_sections)) {
        if (sameName(candidate.name, section))
            return candidate.header;
    }
    return -1;
}

qsizetype IniProfile::sectionEnd(qsizetype header) const
{
    ensureIndex();
    for (const Section &candidate : std::as_const(m_sections)) {
        if (candidate.header > header)
            return candidate.header;
    }
    return m_lines.size();
}

qsizetype IniProfile::findKey(qsizetype header, QStringView key) const
{
    ensureIndex();
    for (const Section &candidate : std::as_const(m_sections)) {
        if (candidate.header != header)
            continue;
        qsizetype found = -1;
        for (auto it = candidate.keys.constFind(keyHash(key)); it != candidate.keys.cend() && it.key() == keyHash(key);
             ++it) {
            const qsizetype at = it.value();
            if (found >= 0 && at > found)
                continue;
            QStringView name;
            qsizetype equals = 0;
            const QString text = lineText(at);
            if (keyName(text, &name, &equals) && sameName(name, key))
                found = at;
        }
        return found;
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
    const QString line = lineText(at);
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
        if (!m_lines.isEmpty() && !isBlank(m_lines.size() - 1))
            appendLine(QString());
        appendLine(QLatin1Char('[') + section + QLatin1Char(']'));
        header = m_lines.size() - 1;
    }
    const qsizetype at = findKey(header, key);
    if (at >= 0) {
        const QString text = lineText(at);
        QStringView name;
        qsizetype equals = 0;
        keyName(text, &name, &equals);
        replaceLine(at, name.toString() + QLatin1Char('=') + oneLine(value));
        return;
    }
    // After the section's last line that holds anything, so that blank lines that part it
    // from the next section stay between them.
    qsizetype insertAt = header + 1;
    for (const Section &candidate : std::as_const(m_sections)) {
        if (candidate.header == header)
            insertAt = candidate.lastFilled + 1;
    }
    insertLine(insertAt, key + QLatin1Char('=') + oneLine(value));
}

QByteArray IniProfile::toBytes() const
{
    QByteArray bytes = bom(m_encoding);
    QStringEncoder encoder = unicodeEncoderFor(m_encoding);
    const QByteArray lineEnd = encode(encoder, QStringLiteral("\r\n"), m_encoding);
    bytes.reserve(
        bytes.size() + (isEightBit(m_encoding) ? m_bytes.size() : 2 * m_text.size()) + m_lines.size() * lineEnd.size());
    // Unchanged lines of an 8-bit file that already end in CR LF are copied a run at a time.
    const bool eightBit = isEightBit(m_encoding);
    qsizetype runStart = 0;
    qsizetype runEnd = 0;
    const auto flushRun = [&] {
        bytes.append(QByteArrayView(m_bytes).sliced(runStart, runEnd - runStart));
        runStart = runEnd = 0;
    };
    for (const Line &line : m_lines) {
        if (eightBit && line.length != Line::Edited) {
            const qsizetype end = qsizetype(line.start) + line.length;
            if (end + 1 < m_bytes.size() && m_bytes.at(end) == '\r' && m_bytes.at(end + 1) == '\n') {
                if (runEnd != qsizetype(line.start)) {
                    flushRun();
                    runStart = line.start;
                }
                runEnd = end + 2;
                continue;
            }
        }
        flushRun();
        if (line.length == Line::Edited)
            bytes += encode(encoder, m_edited.at(line.start), m_encoding);
        else if (eightBit)
            bytes.append(QByteArrayView(m_bytes).sliced(line.start, line.length));
        else if (line.length > 0)
            bytes.append(QByteArray(encoder.encode(QStringView(m_text).sliced(line.start, line.length))));
        bytes.append(lineEnd);
    }
    flushRun();
    return bytes;
}

void IniProfile::save(const QString &path) const
{
    QString reason;
    if (!SafeFile::tryWrite(path, toBytes(), &reason))
        throwWriteError(path, reason);
}

QString IniProfile::readString(
    const QString &path, const QString &section, const QString &key, const QString &defaultValue)
{
    return read(path).value(section, key, defaultValue);
}

void IniProfile::writeString(const QString &path, const QString &section, const QString &key, const QString &value)
{
    IniProfile profile = readForUpdate(path);
    profile.setValue(section, key, value);
    profile.save(path);
}
