#include "rtf/RtfFileTables.h"

#include "rtf/RtfControlWords.h"
#include "rtf/RtfTextDecoder.h"

#include <algorithm>

using namespace RtfControlWords;

namespace {

// Bounds on what one file can make the reader keep.
constexpr int MaxFonts = 4096;
constexpr int MaxColours = 4096;
constexpr int MaxFontName = 256;

} // namespace

void RtfFileTables::startFont(int number, int documentCodePage)
{
    finishFont(documentCodePage);
    m_fontNumber = number;
    m_font = rtf::Font();
    m_fontName.clear();
    m_alternativeName.clear();
    m_fontPending = true;
}

void RtfFileTables::fontByte(char c, int documentCodePage)
{
    if (c == ';') {
        storeFont(documentCodePage);
    } else if (m_fontName.size() < MaxFontName) {
        m_fontName.append(c);
        m_fontPending = true;
    }
}

void RtfFileTables::alternativeByte(char c)
{
    if (c != ';' && m_alternativeName.size() < MaxFontName)
        m_alternativeName.append(c);
}

void RtfFileTables::fontWord(int id, int param)
{
    switch (id) {
    case GFCharset:
        if (param >= 0 && codePageOfCharset(param))
            m_font.codePage = codePageOfCharset(param);
        break;
    case GCpg:
        if (param > 0)
            m_font.codePage = param;
        break;
    case GFamRoman:
        m_font.family = 1;
        break;
    case GFamSwiss:
        m_font.family = 2;
        break;
    case GFamModern:
        m_font.family = 3;
        break;
    case GFamScript:
        m_font.family = 4;
        break;
    case GFamDecor:
        m_font.family = 5;
        break;
    default:
        break;
    }
}

void RtfFileTables::finishFont(int documentCodePage)
{
    if (m_fontPending)
        storeFont(documentCodePage);
}

void RtfFileTables::storeFont(int documentCodePage)
{
    if (m_model.fonts.size() < MaxFonts || m_model.fonts.contains(m_fontNumber)) {
        const int codePage = m_font.codePage ? m_font.codePage : documentCodePage;
        m_font.name = m_decoder.decode(m_fontName, codePage).trimmed();
        m_font.alternative = m_decoder.decode(m_alternativeName, codePage).trimmed();
        m_model.fonts.insert(m_fontNumber, m_font);
    }
    m_fontName.clear();
    m_fontPending = false;
}

void RtfFileTables::colourByte(char c)
{
    if (c != ';')
        return;
    if (m_model.colors.size() < MaxColours)
        m_model.colors.push_back(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
    m_red = m_green = m_blue = 0;
    m_colorSet = false;
}

void RtfFileTables::colourWord(int id, int param)
{
    const int value = std::clamp(param, 0, 255);
    switch (id) {
    case GRed:
        m_red = value;
        break;
    case GGreen:
        m_green = value;
        break;
    case GBlue:
        m_blue = value;
        break;
    default:
        return;
    }
    m_colorSet = true;
}
