#pragma once

#include <QPageLayout>

// Page geometry of a document in twips (1/1440 inch), as word processors give it. The document is laid
// out in twips too, so the view, the printer and the PDF writer all share this one layout.
struct PageSetup {
    static constexpr qreal TwipsPerInch = 1440.0;

    int paperWidth = 11906; // A4 when a file names no paper
    int paperHeight = 16838;
    int marginLeft = 1800;
    int marginRight = 1800;
    int marginTop = 1440;
    int marginBottom = 1440;
    int headerY = 720; // distance of the header from the top edge of the paper
    int footerY = 720; // distance of the footer from the bottom edge of the paper

    int textWidth() const { return paperWidth - marginLeft - marginRight; }
    int textHeight() const { return paperHeight - marginTop - marginBottom; }
    bool isLandscape() const { return paperWidth > paperHeight; }

    // Pulls absurd values back into a printable page: paper between 1 and 22 inches a side,
    // margins that leave at least half an inch of text each way.
    void normalize();

    // The paper size and orientation as Qt describes them (margins zero: we paint the margins).
    QPageLayout pageLayout() const;
    // Takes paper size and orientation from `layout`, keeping the margins.
    void takePaperFrom(const QPageLayout &layout);

    friend bool operator==(const PageSetup &, const PageSetup &) = default;
};
