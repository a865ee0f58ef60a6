#include "richtext/PageSetup.h"

#include <QPageSize>
#include <QSizeF>

#include <algorithm>

namespace {
constexpr int MinPaper = 1440;
constexpr int MaxPaper = 31680;
constexpr int MinText = 720;

void fitMargins(int paper, int &first, int &second)
{
    first = std::clamp(first, 0, paper);
    second = std::clamp(second, 0, paper);
    const int room = paper - MinText;
    if (first + second > room) {
        // Shrink both in proportion so that the text keeps its minimum width.
        const double factor = double(room) / double(first + second);
        first = int(first * factor);
        second = int(second * factor);
    }
}
} // namespace

void PageSetup::normalize()
{
    paperWidth = std::clamp(paperWidth, MinPaper, MaxPaper);
    paperHeight = std::clamp(paperHeight, MinPaper, MaxPaper);
    fitMargins(paperWidth, marginLeft, marginRight);
    fitMargins(paperHeight, marginTop, marginBottom);
    headerY = std::clamp(headerY, 0, paperHeight / 2);
    footerY = std::clamp(footerY, 0, paperHeight / 2);
}

QPageLayout PageSetup::pageLayout() const
{
    const bool landscape = isLandscape();
    // Millimetres: precise enough for twips, and how the ISO sizes are defined, so that A4
    // is recognised as A4 by the printer.
    constexpr qreal mmPerTwip = 25.4 / TwipsPerInch;
    const qreal w = (landscape ? paperHeight : paperWidth) * mmPerTwip;
    const qreal h = (landscape ? paperWidth : paperHeight) * mmPerTwip;
    const QPageSize size(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyOrientationMatch);
    return QPageLayout(
        size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
}

void PageSetup::takePaperFrom(const QPageLayout &layout)
{
    const QPageSize size = layout.pageSize();
    QSizeF twips;
    if (size.definitionUnits() == QPageSize::Millimeter)
        twips = size.size(QPageSize::Millimeter) * (TwipsPerInch / 25.4);
    else
        twips = size.size(QPageSize::Point) * 20.0;
    int w = qRound(twips.width());
    int h = qRound(twips.height());
    if (layout.orientation() == QPageLayout::Landscape)
        std::swap(w, h);
    paperWidth = w;
    paperHeight = h;
    normalize();
}
