#pragma once

#include "rtf/RtfModel.h"

#include <QByteArray>
#include <QByteArrayView>

// Collects one \pict group at a time: its data (hexadecimal digits or \bin bytes) and its
// size words, and makes the picture as it is shown. PNG and JPEG are decoded, WMF and EMF
// drawn (MetafilePlayer); other kinds,
// and pictures beyond the bound of all of one file together, are shown as frames of their size.
class RtfPictureReader
{
public:
    // A new \pict group begins.
    void start() { m_state = State(); }
    // A picture control word (RtfControlWords::X...).
    void word(int id, int param);
    void hexDigit(char c) { m_state.hex.append(c); }
    void binary(QByteArrayView data) { m_state.binary.append(data); }
    // The picture of the group just closed; the next one starts afresh.
    rtf::Picture finish();
    // The group just closed is not shown.
    void discard() { m_state = State(); }

    static constexpr qsizetype MaxPictureBytes = qsizetype(256) * 1024 * 1024;

private:
    struct State {
        QByteArray hex;
        QByteArray binary;
        int kind = 0; // 0 unknown, 1 png, 2 jpeg, 3 wmf, 4 emf
        int w = 0, h = 0, wGoal = 0, hGoal = 0, scaleX = 100, scaleY = 100;
    };

    QImage decode(const State &state, int widthTwips, int heightTwips);

    State m_state;
    qsizetype m_decodedBytes = 0; // of every picture of the file so far
};
