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
    const qreal w = (landscape ? paperHeight : paperWidth) / 20.0; // points
    const qreal h = (landscape ? paperWidth : paperHeight) / 20.0;
    const QPageSize size(QSizeF(w, h), QPageSize::Point, QString(), QPageSize::FuzzyOrientationMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(),
                       QPageLayout::Point);
}

void PageSetup::takePaperFrom(const QPageLayout &layout)
{
    const QSizeF points = layout.pageSize().size(QPageSize::Point);
    int w = qRound(points.width() * 20.0);
    int h = qRound(points.height() * 20.0);
    if (layout.orientation() == QPageLayout::Landscape)
        std::swap(w, h);
    paperWidth = w;
    paperHeight = h;
    normalize();
}
