#pragma once

#include <QImage>
#include <QPixmap>
#include <QVariant>

namespace ImageResource {

// The form in which a picture goes into a document's resources. The layout asks for the
// picture as a pixmap every time it measures or draws it, and a pixmap is made from an image
// by converting it unless the image already has the screen's format: a one-bit QR code of
// half a million pixels converted for every pass of the layout costs more than the rest of
// the start-up together. In 32 bits the pixmap shares the image's pixels.
inline QImage prepared(const QImage &image)
{
    if (image.isNull())
        return image;
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

// A picture the program makes itself and puts into a document: a one-bit picture (the payment
// QR code) goes in as a pixmap that keeps its one bit per pixel, which the layout takes as it
// is and the painter converts only for the part it draws; any other picture as prepared().
inline QVariant forDocument(const QImage &image)
{
    if (!image.isNull() && image.depth() == 1)
        return QPixmap::fromImage(image, Qt::NoFormatConversion);
    return prepared(image);
}

} // namespace ImageResource
