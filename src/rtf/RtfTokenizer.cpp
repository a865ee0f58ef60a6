#include "rtf/RtfTokenizer.h"

#include <algorithm>
#include <string_view>

namespace {

bool isLetter(char c)
{
    // a-z or A-Z: the bit 0x20 makes capitals small.
    return unsigned((static_cast<unsigned char>(c) | 0x20) - 'a') < 26u;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Bytes that end a run of text.
bool isTextByte(char c)
{
    return c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool RtfTokenizer::next(RtfToken &token)
{
    const qsizetype n = m_data.size();
    while (m_pos < n) {
        const char c = m_data[m_pos];
        if (c == '{' || c == '}') {
            ++m_pos;
            m_skip = 0;
            token = RtfToken();
            token.type = c == '{' ? RtfToken::Type::GroupStart : RtfToken::Type::GroupEnd;
            return true;
        }
        if (c == '\\') {
            ++m_pos;
            if (m_pos >= n)
                return false; // a lone backslash at the very end
            if (m_data[m_pos] == '\'') {
                // \'hh, the commonest escape of all in text of a Cyrillic code page.
                ++m_pos;
                const bool valid = readHexByte(token);
                if (!skipped() && valid)
                    return true;
                continue;
            }
            if (readEscape(token))
                return true;
            continue;
        }
        if (c == '\r' || c == '\n') {
            ++m_pos;
            continue;
        }
        if (readText(token))
            return true;
    }
    return false;
}

void RtfTokenizer::appendText(std::string &bytes)
{
    if (m_skip > 0)
        return;
    const char *const data = m_data.data();
    const qsizetype n = m_data.size();
    while (m_pos < n) {
        const char c = data[m_pos];
        if (c == '\\') {
            if (m_pos + 3 >= n || data[m_pos + 1] != '\'')
                return;
            const int hi = hexValue(data[m_pos + 2]);
            const int lo = hexValue(data[m_pos + 3]);
            if (hi < 0 || lo < 0)
                return;
            bytes.push_back(char(hi * 16 + lo));
            m_pos += 4;
        } else if (c == '\r' || c == '\n') {
            ++m_pos;
        } else if (c == '{' || c == '}') {
            return;
        } else {
            bytes.push_back(c);
            ++m_pos;
        }
    }
}

bool RtfTokenizer::readEscape(RtfToken &token)
{
    const char c = m_data[m_pos];
    if (isLetter(c)) {
        readControlWord(token);
        return !skipped();
    }
    if (c == '\'') {
        ++m_pos;
        const bool valid = readHexByte(token);
        return !skipped() && valid;
    }
    ++m_pos;
    if (skipped())
        return false;
    token = RtfToken();
    token.type = RtfToken::Type::ControlSymbol;
    token.symbol = c;
    return true;
}

void RtfTokenizer::readControlWord(RtfToken &token)
{
    const char *const data = m_data.data();
    const qsizetype n = m_data.size();
    qsizetype pos = m_pos;
    const qsizetype start = pos;
    while (pos < n && isLetter(data[pos]))
        ++pos;
    token = RtfToken();
    token.type = RtfToken::Type::ControlWord;
    token.text = QByteArrayView(data + start, std::min<qsizetype>(pos - start, MaxWordLength));

    const bool negative = pos + 1 < n && data[pos] == '-' && isDigit(data[pos + 1]);
    if (negative)
        ++pos;
    const qsizetype digits = pos;
    qint64 value = 0;
    while (pos < n && isDigit(data[pos])) {
        if (value < 100000000000LL)
            value = value * 10 + (data[pos] - '0');
        ++pos;
    }
    token.hasParameter = pos > digits;
    if (pos < n && data[pos] == ' ')
        ++pos; // the space that ends a control word belongs to it
    m_pos = pos;
    value = std::min<qint64>(value, 2147483647LL);
    token.parameter = int(negative ? -value : value);

    if (token.hasParameter && std::string_view(token.text.data(), size_t(token.text.size())) == "bin") {
        // Binary data: exactly that many bytes that are no RTF.
        const qsizetype count = std::clamp<qint64>(token.parameter, 0, n - m_pos);
        token.type = RtfToken::Type::Binary;
        token.text = m_data.sliced(m_pos, count);
        m_pos += count;
    }
}

bool RtfTokenizer::readHexByte(RtfToken &token)
{
    if (m_pos + 1 >= m_data.size())
        return false;
    const int hi = hexValue(m_data[m_pos]);
    const int lo = hexValue(m_data[m_pos + 1]);
    if (hi < 0 || lo < 0)
        return false;
    m_pos += 2;
    token = RtfToken();
    token.type = RtfToken::Type::HexByte;
    token.symbol = char(hi * 16 + lo);
    return true;
}

bool RtfTokenizer::readText(RtfToken &token)
{
    // A fallback may end inside a run of text: only its first bytes are dropped.
    const qsizetype n = m_data.size();
    while (m_pos < n && m_skip > 0 && isTextByte(m_data[m_pos])) {
        ++m_pos;
        --m_skip;
    }
    const qsizetype start = m_pos;
    while (m_pos < n && isTextByte(m_data[m_pos]))
        ++m_pos;
    if (m_pos == start)
        return false;
    token = RtfToken();
    token.type = RtfToken::Type::Text;
    token.text = m_data.sliced(start, m_pos - start);
    return true;
}
