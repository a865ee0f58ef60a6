#pragma once

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QTextObjectInterface>

class QTextDocument;

// Draws the one-bit pictures the program puts into a document (the payment QR code) as the
// rectangles of their dark pixels: sharp at every zoom on screen, exact
// squares on paper and in PDF whatever the printer's resolution, and without the full-size
// 32-bit copy that drawing a scaled one-bit image makes for each paint. Every other picture,
// and the size of every picture in the layout, are left to Qt's own image handler.
class PixelPictures final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // Makes `document`'s layout draw its pixel pictures this way (once per layout).
    static void install(QTextDocument &document);

    // The dark pixels of a one-bit image as rectangles in pixel units, rows of equal runs
    // joined into one rectangle. Empty for an image of more than one bit per pixel.
    static QList<QRectF> darkRects(const QImage &image);

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc, int posInDocument,
        const QTextFormat &format) override;

private:
    PixelPictures(QObject *standard, QObject *parent);

    QPointer<QObject> m_standard;
    QTextObjectInterface *m_standardInterface = nullptr;
    // The last picture drawn, by its cache key: a document shows one QR code, twice.
    qint64 m_rectsKey = 0;
    QList<QRectF> m_rects;
    int m_unit = 1; // pixels of the picture per unit of m_rects
};
