#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

#include <unordered_map>

// Turns the bytes of an RTF file's text into Unicode by Windows code page. Text bytes and
// \'hh wait here until the code page changes or something else than text comes, so that a
// character of a multi-byte code page may arrive in pieces.
class RtfTextDecoder
{
public:
    // Adds a byte in `codePage`; the bytes waiting in another code page come back decoded.
    QString append(char byte, int codePage);
    // The waiting bytes, decoded; none wait afterwards.
    QString take();
    // Bytes on their own, such as a font's name.
    QString decode(const QByteArray &bytes, int codePage);

private:
    QStringDecoder &decoderFor(int codePage);

    QByteArray m_bytes;
    int m_codePage = 0;
    std::unordered_map<int, QStringDecoder> m_decoders;
};
