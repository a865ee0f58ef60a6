#pragma once

#include "platform/TextEncoding.h"

#include <QByteArray>
#include <QList>
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <QStringView>

// An INI file read and updated the way the Windows profile routines do it:
//
// - section and key names match without regard to letter case; the first match counts;
// - a value is the text after the first "=" of its line, trimmed, without one pair of
//   enclosing double or single quotation marks, at most MaxValueLength characters;
// - an update replaces a key line where it stands, adds a missing key at the end of its
//   section, adds a missing section at the end of the file, and keeps every other line as
//   it was, byte for byte;
// - lines end in CR LF; the text is Windows-1251 unless a byte order mark says otherwise
//   (UTF-16 little- or big-endian, UTF-8), and an update keeps the file's encoding.
//
// Files are read whole and written through a temporary file, so a failed write leaves the
// old file untouched.
class IniProfile
{
public:
    static constexpr qsizetype MaxValueLength = 2047;
    // A details file is a few hundred bytes; anything past this is not one, and is not
    // loaded into memory.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    // An empty profile in Windows-1251.
    IniProfile() = default;

    // Pure: the profile held in `bytes`.
    static IniProfile fromBytes(const QByteArray &bytes);
    // For reading: a missing, unreadable or oversized file gives an empty profile.
    static IniProfile read(const QString &path);
    // For a file the user opens: one that exists but is no file, cannot be read or is over
    // MaxFileSize throws VeldoraError naming it (readErrorText); a missing file gives an
    // empty profile.
    static IniProfile readChecked(const QString &path);
    // For an update: a missing file gives an empty profile; a file that exists but cannot
    // be read or is read-only throws the write error.
    static IniProfile readForUpdate(const QString &path);

    // The value of `key` in `section`, or `defaultValue` when either is missing.
    QString value(QStringView section, QStringView key, const QString &defaultValue) const;
    // Sets `key` in `section` to `value`. Line breaks in the value become blanks, so that
    // no value can start a key or section of its own.
    void setValue(const QString &section, const QString &key, const QString &value);

    TextEncoding encoding() const { return m_encoding; }
    QByteArray toBytes() const;
    // Writes the profile to `path` through a temporary file; throws writeError(path).
    void save(const QString &path) const;

    // One lookup in one file, as the profile string routine does.
    static QString readString(
        const QString &path, const QString &section, const QString &key, const QString &defaultValue);
    // One key written to one file, as the profile string routine does; throws writeError.
    static void writeString(const QString &path, const QString &section, const QString &key, const QString &value);

    // The error every failed write raises: "Не удалось сохранить файл «PATH»: REASON".
    static QString writeErrorText(const QString &path, const QString &reason);
    // "Не удалось прочитать файл «PATH»: REASON"
    static QString readErrorText(const QString &path, const QString &reason);

private:
    // A line is a slice of the file as it was read (unchanged lines are written back from
    // it byte for byte), or an index into m_edited for a line set since. Eight bytes a line,
    // so that even a file of nothing but line breaks costs a small multiple of its size.
    struct Line {
        static constexpr quint32 Edited = 0xFFFFFFFFu;
        quint32 start = 0;  // into m_bytes (8-bit files) or m_text (UTF-16), or m_edited
        quint32 length = 0; // Edited: a line set since reading
    };
    // Where the sections and their keys are, built in one pass and kept up to date by the
    // edits, so that a lookup never walks the whole file.
    struct Section {
        qsizetype header = 0;
        qsizetype lastFilled = 0; // the section's last line that holds anything
        QString name;
        QMultiHash<size_t, qsizetype> keys; // by the folded key name's hash: the key lines
    };

    QString lineText(qsizetype i) const;
    bool isBlank(qsizetype i) const;
    void ensureIndex() const;
    void shiftIndex(qsizetype from);
    void appendLine(const QString &text);
    void insertLine(qsizetype at, const QString &text);
    void replaceLine(qsizetype at, const QString &text);

    // Index of the header line of `section`, or -1.
    qsizetype findSection(QStringView section) const;
    // The index just past the last line of the section whose header is at `header`.
    qsizetype sectionEnd(qsizetype header) const;
    // Index of the line of `key` in the section whose header is at `header`, or -1.
    qsizetype findKey(qsizetype header, QStringView key) const;

    QList<Line> m_lines;
    QByteArray m_bytes; // the body of an 8-bit file, after its mark
    QString m_text;     // the body of a UTF-16 file, decoded
    QStringList m_edited;
    TextEncoding m_encoding = TextEncoding::Windows1251;
    mutable QList<Section> m_sections;
    mutable bool m_indexed = false;
};
