#pragma once

#include "platform/PrintService.h"
#include "richtext/DocumentPrinter.h"
#include "richtext/RichDocument.h"

#include <QAbstractScrollArea>
#include <QPageLayout>

#include <memory>
#include <optional>

// The paged document view: the pages of a RichDocument one below the other at their paper
// size, with headers and footers, read-only (selection and copy only), scrollable and
// zoomable. It prints and exports exactly the pages it shows.
class RichTextView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class ZoomMode {
        PageWidth,
        WholePage,
        Percent
    };

    static constexpr int MinZoom = 25;
    static constexpr int MaxZoom = 500;

    explicit RichTextView(QWidget *parent = nullptr);
    ~RichTextView() override;

    // The document shown; the view owns it.
    RichDocument &document() const;

    // Shorthands for the document's operations.
    int replaceAll(const QString &find, const QString &replace);
    QString plainText() const;

    // Automatic zoom that fits the page width or the whole page into the view, or a fixed
    // percentage (clamped to 25..500), which switches the automatic zoom off.
    void setZoomMode(ZoomMode mode);
    void setZoomPercent(int percent);
    ZoomMode zoomMode() const;
    int zoomPercent() const;     // the fixed percentage last set
    qreal effectiveZoom() const; // the zoom in use now, 1.0 = 100 %

    // Printing through the printer whose settings carry over between prints (made, with the
    // print module, when first needed).
    QPrinter &printer();
    void print(QPrinter &printer) const;
    // The pages as printing and the print preview draw them.
    const PrintablePages &pages() const;
    // The system print dialog, then printing when the user confirms. True when printed.
    bool printWithDialog();
    // The printer set-up dialog, preset to the document's paper; on confirmation the document
    // takes the chosen paper size and orientation, and keeps them across later loads.
    bool printerSetup();
    void exportPdf(const QString &path, const PdfDocumentInfo &info = {}) const;

    // Selection: body positions, anchor and end.
    QString selectedText() const;
    void selectAll();
    void copy() const;
    int currentPage() const; // 0-based: the page at the top of the view
    // Where a point of a page (twips from the paper's corner) is in the viewport now.
    QPoint pagePoint(int page, const QPointF &twips) const;

Q_SIGNALS:
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void relayout();
    void updateScrollRanges();
    void scheduleScrollRanges();
    void scheduleRelayout();
    void onLoaded();
    qreal pixelsPerTwip() const;
    QSizeF pageSizePixels() const;
    QRectF pageRect(int page) const; // in content coordinates
    int positionAt(const QPoint &viewportPoint) const;

    std::unique_ptr<RichDocument> m_document;
    ZoomMode m_mode = ZoomMode::WholePage;
    int m_percent = 100;
    qreal m_zoom = 1.0;
    int m_anchor = 0;
    int m_position = 0;
    bool m_relayoutScheduled = false;
    bool m_rangesStale = false; // the scroll ranges wait for the window to be on screen
    DocumentPages m_pages{*m_document};
    PrintService::Printer m_printer; // made by printer() when first needed
    std::optional<QPageLayout> m_chosenPaper;
};
