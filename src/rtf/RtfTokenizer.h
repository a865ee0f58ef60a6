#pragma once

#include <QByteArrayView>

#include <string>

// One piece of RTF syntax.
struct RtfToken {
    enum class Type : quint8 {
        GroupStart,    // {
        GroupEnd,      // }
        ControlWord,   // \word or \word-123; `text` is the word, at most MaxWordLength letters
        ControlSymbol, // \ and one character that is no letter: `symbol`
        HexByte,       // \'hh: `symbol` is the byte
        Text,          // bytes of text, no line breaks: `text`
        Binary,        // \binN: `text` is the N bytes that follow
    };

    Type type = Type::Text;
    QByteArrayView text;
    int parameter = 0;
    bool hasParameter = false;
    char symbol = 0;
};

// Splits RTF bytes into tokens, one at a time. Bare line breaks are no text and give no token;
// a \' not followed by two hexadecimal digits gives none either, and what follows is text.
// Numbers are clamped to int, and \bin takes no more bytes than there are.
//
// The fallback after \uN: skipFallback(n) drops the next n characters (a text byte, a \'hh,
// a control word or symbol, or \bin with its data); a group start or end ends the skipping.
class RtfTokenizer
{
public:
    explicit RtfTokenizer(QByteArrayView data) : m_data(data) { }

    // The next token; false at the end of the input.
    bool next(RtfToken &token);
    // Appends to `bytes` the text that directly follows: text bytes and \'hh escapes (line
    // breaks skipped), up to the next group, control word or symbol, bin or invalid \'. What
    // it takes next() does not give again; the same bytes as next()'s Text and HexByte tokens
    // would carry, without a token each. Takes nothing while a fallback is being dropped.
    void appendText(std::string &bytes);
    void skipFallback(int count) { m_skip = count; }

    static constexpr int MaxWordLength = 32;

private:
    // Each reads what follows the backslash at m_pos; false when it gave no token.
    bool readEscape(RtfToken &token);
    void readControlWord(RtfToken &token);
    bool readHexByte(RtfToken &token);
    bool readText(RtfToken &token);
    // True when the character just read is part of a fallback and is dropped.
    bool skipped()
    {
        if (m_skip <= 0)
            return false;
        --m_skip;
        return true;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    int m_skip = 0;
};
