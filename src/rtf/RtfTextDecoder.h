#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <array>
#include <optional>
#include <string>
#include <unordered_map>

// Turns the bytes of an RTF file's text into Unicode by Windows code page. Text bytes and
// \'hh wait here until the code page changes or something else than text comes, so that a
// character of a multi-byte code page may arrive in pieces.
class RtfTextDecoder
{
public:
    // True when bytes of `codePage` may join the waiting ones: none wait, or they are of
    // the same code page. Else take() the waiting ones first.
    bool accepts(int codePage) const { return m_bytes.empty() || codePage == m_codePage; }
    // Adds bytes in `codePage`, which accepts().
    void append(QByteArrayView bytes, int codePage)
    {
        m_codePage = codePage;
        m_bytes.append(bytes.data(), size_t(bytes.size()));
    }
    bool waiting() const { return !m_bytes.empty(); }
    // The waiting bytes, decoded; none wait afterwards.
    QString take();
    // Bytes on their own, such as a font's name.
    QString decode(const QByteArray &bytes, int codePage);

private:
    // Through Qt's converters, or on Windows the system's.
    QString decodeBytes(QByteArrayView bytes, int codePage);
    QStringDecoder &decoderFor(int codePage);
    // For a code page of one byte a character: each byte's character, as its decoder gives
    // it for the byte alone; null for other code pages.
    using ByteTable = std::array<char16_t, 256>;
    const ByteTable *tableFor(int codePage);

    std::string m_bytes; // appended to byte by byte: std::string does that cheaply
    int m_codePage = 0;
    std::unordered_map<int, QStringDecoder> m_decoders;
    std::unordered_map<int, std::optional<ByteTable>> m_tables;
};
