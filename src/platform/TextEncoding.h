#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

// How an 8-bit or Unicode text file of the program is encoded: the ANSI code page of a
// Russian system (Windows-1251) unless a byte order mark says otherwise.
enum class TextEncoding {
    Windows1251,
    Utf8Bom,
    Utf16LE,
    Utf16BE
};

// Looks at the head of `bytes` for a byte order mark; without one the text is Windows-1251.
TextEncoding detectTextEncoding(const QByteArray &bytes);
// Decodes `bytes` (the mark, if any, included) in the given encoding.
QString decodeText(const QByteArray &bytes, TextEncoding encoding);
// Encodes `text`, with the byte order mark where the encoding has one. A character with no
// Windows-1251 form becomes '?', as the system's own conversion does.
QByteArray encodeText(const QString &text, TextEncoding encoding);

// Windows-1251 from a table of our own rather than the system's converters, which load the
// whole conversion library (and which a Qt without ICU, as on Windows, lacks altogether): the
// templates, the list files, the details files and the payment code are in this code page.
// Every byte has a character.
QString decodeWindows1251(QByteArrayView bytes);
// `text` in Windows-1251; a character the code page lacks becomes '?' (one for a character
// outside the Basic Multilingual Plane, too).
QByteArray encodeWindows1251(QStringView text);
// The bytes of `text` in Windows-1251 when every character has one; none otherwise.
std::optional<QByteArray> encodeWindows1251Exactly(QStringView text);
