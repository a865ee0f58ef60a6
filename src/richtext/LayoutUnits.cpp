#include "richtext/LayoutUnits.h"

#include <QImage>

// Exported by Qt Gui: the resolution against which text formats are scaled to a device.
Q_GUI_EXPORT int qt_defaultDpiY();

namespace LayoutUnits {

QPaintDevice *device()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_ARGB32_Premultiplied);
        const int dotsPerMeter = qRound(DotsPerInch / 0.0254);
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    return &image;
}

qreal formatLength(qreal twips)
{
    return twips * qt_defaultDpiY() / DotsPerInch;
}

} // namespace LayoutUnits
