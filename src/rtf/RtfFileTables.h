#pragma once

#include "rtf/RtfModel.h"

#include <QByteArray>

class RtfTextDecoder;

// Reads the font table and the colour table of a file into the model, one entry at a time.
// A font's name is decoded in its own code page (\fcharset, \cpg), else the document's.
class RtfFileTables
{
public:
    RtfFileTables(rtf::Model &model, RtfTextDecoder &decoder) : m_model(model), m_decoder(decoder) { }

    // \fN in the font table: the entry before it is stored, a new one begins.
    void startFont(int number, int documentCodePage);
    // A byte of a font's name; ';' ends the entry.
    void fontByte(char c, int documentCodePage);
    // A byte of the font's \falt name.
    void alternativeByte(char c);
    // \fcharset, \cpg, \froman and the other family words.
    void fontWord(int id, int param);
    // Stores the entry under construction, if any.
    void finishFont(int documentCodePage);

    // \colortbl: the table starts afresh.
    void startColours() { m_model.colors.clear(); }
    // A byte of the colour table; ';' ends the entry (automatic when it named no colour).
    void colourByte(char c);
    // \red, \green, \blue.
    void colourWord(int id, int param);

private:
    void storeFont(int documentCodePage);

    rtf::Model &m_model;
    RtfTextDecoder &m_decoder;
    int m_fontNumber = 0;
    rtf::Font m_font;
    QByteArray m_fontName;
    QByteArray m_alternativeName;
    bool m_fontPending = false;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
};
