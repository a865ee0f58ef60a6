#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// Draws the Windows metafiles that documents carry (\wmetafile8 for WMF, \emfblip for EMF)
// into an image: the records that logos, stamps and signature lines are made of (lines,
// rectangles, ellipses, polygons, fills, text, embedded bitmaps). Records it does not know are
// passed over. The input is read with bounds: a malformed file gives a partial or null image,
// never a read past its end.
namespace MetafilePlayer {

// `size`: the image to draw into, in pixels. Null image when the data is no metafile.
QImage playWmf(const QByteArray &data, QSize size);
QImage playEmf(const QByteArray &data, QSize size);

// Records played at most, so that a hostile file cannot keep the reader busy.
constexpr int MaxRecords = 200000;

} // namespace MetafilePlayer
