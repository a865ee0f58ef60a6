#include "rtf/RtfPictureReader.h"

#include "rtf/MetafilePlayer.h"
#include "rtf/RtfControlWords.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

using namespace RtfControlWords;

void RtfPictureReader::word(int id, int param)
{
    switch (id) {
    case XPng:
        m_state.kind = 1;
        break;
    case XJpeg:
        m_state.kind = 2;
        break;
    case XOtherBlip:
        m_state.kind = 0;
        break;
    case XWmf:
        m_state.kind = 3;
        break;
    case XEmf:
        m_state.kind = 4;
        break;
    case XPicW:
        m_state.w = std::clamp(param, 0, 100000);
        break;
    case XPicH:
        m_state.h = std::clamp(param, 0, 100000);
        break;
    case XPicWGoal:
        m_state.wGoal = std::clamp(param, 0, MaxTwips);
        break;
    case XPicHGoal:
        m_state.hGoal = std::clamp(param, 0, MaxTwips);
        break;
    case XPicScaleX:
        m_state.scaleX = std::clamp(param, 1, 1000);
        break;
    case XPicScaleY:
        m_state.scaleY = std::clamp(param, 1, 1000);
        break;
    default:
        break;
    }
}

QImage RtfPictureReader::decode(const State &state, int widthTwips, int heightTwips)
{
    if (state.kind < 1 || state.kind > 4)
        return {};
    QByteArray bytes = state.binary.isEmpty() ? QByteArray::fromHex(state.hex) : state.binary;
    if (state.kind >= 3) {
        // Drawn at 200 dots per inch, enough for print, within the bound of all pictures.
        const QSize size(std::clamp(widthTwips * 200 / 1440, 1, 2000), std::clamp(heightTwips * 200 / 1440, 1, 2000));
        if (m_decodedBytes + qsizetype(size.width()) * size.height() * 4 > MaxPictureBytes)
            return {};
        QImage image = state.kind == 3 ? MetafilePlayer::playWmf(bytes, size) : MetafilePlayer::playEmf(bytes, size);
        m_decodedBytes += image.sizeInBytes();
        return image;
    }
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, state.kind == 1 ? "png" : "jpeg");
    reader.setAllocationLimit(64); // megabytes: a template has no business with more
    QImage image = reader.read();
    // All pictures of one file together stay within a bound too; beyond it they are shown
    // as frames.
    if (m_decodedBytes + image.sizeInBytes() > MaxPictureBytes)
        image = QImage();
    m_decodedBytes += image.sizeInBytes();
    return image;
}

rtf::Picture RtfPictureReader::finish()
{
    const State state = std::move(m_state);
    m_state = State();
    rtf::Picture picture;
    // Size shown: the goal size in twips, else the picture's own size (pixels at 96 dpi for
    // bitmaps, hundredths of a millimetre for metafiles), scaled by \picscalex/y.
    int w = state.wGoal > 0 ? state.wGoal : 0;
    int h = state.hGoal > 0 ? state.hGoal : 0;
    if (state.kind >= 3) {
        if (w == 0)
            w = int(qint64(state.w) * 1440 / 2540);
        if (h == 0)
            h = int(qint64(state.h) * 1440 / 2540);
        picture.image = decode(state, std::clamp(w, 15, MaxTwips), std::clamp(h, 15, MaxTwips));
    } else {
        picture.image = decode(state, 0, 0);
    }
    if (w == 0)
        w = !picture.image.isNull() ? picture.image.width() * 15 : state.w * 15;
    if (h == 0)
        h = !picture.image.isNull() ? picture.image.height() * 15 : state.h * 15;
    w = int(qint64(w) * std::clamp(state.scaleX, 1, 1000) / 100);
    h = int(qint64(h) * std::clamp(state.scaleY, 1, 1000) / 100);
    picture.width = std::clamp(w, 15, MaxTwips);
    picture.height = std::clamp(h, 15, MaxTwips);
    return picture;
}
