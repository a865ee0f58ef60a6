#pragma once

#include <QBrush>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTextFormat>
#include <QTransform>

#include <memory>
#include <vector>

class QTextDocument;

// Draws a laid-out body as QTextDocumentLayout::draw does, for many documents made from the
// same template: Qt's drawing of the tables asks for the cells' formats, rows and columns many
// times per cell and border edge, and for a receipt that was a third of the time of a batch.
// The cell backgrounds, borders and frame decorations depend only on the formats and the
// geometry of the layout, so they are recorded once from Qt's own drawing (with the text left
// out) and played back for every document whose formats and geometry are the same; the text
// is drawn block by block through the blocks' own layouts at the places Qt's drawing puts
// them. Documents it cannot draw this way (lists, underlined or highlighted text, frames
// that are no tables) are left to Qt. Measured on a batch of 1 000 receipts with their codes
// (bench_batch, one core): 12.6-13.3 s CPU with Qt's drawing, 9.3-9.9 s with this one; the
// pages' content shrinks from 178 KB to 140 KB, and poppler renders them pixel for pixel as
// before.
class BodyDrawCache
{
public:
    BodyDrawCache();
    ~BodyDrawCache();
    BodyDrawCache(const BodyDrawCache &) = delete;
    BodyDrawCache &operator=(const BodyDrawCache &) = delete;

    // Draws `body` (laid out) with `painter` in document coordinates, limited to `clip`, as
    // its layout's draw() would with a black text colour and no selection. False when this
    // document is to be drawn by Qt; nothing is drawn then.
    bool draw(QPainter &painter, QTextDocument *body, const QRectF &clip);

    // How often a recording was made and how often one was played back.
    int recordings() const { return m_recorded; }
    int playbacks() const { return m_played; }

    struct State {
        QPen pen;
        QBrush brush;
        QPointF brushOrigin;
        QTransform transform;
        QPainter::RenderHints hints;
        qreal opacity = 1;
        bool operator==(const State &o) const;
    };
    struct Operation {
        enum Kind {
            Rects,
            Lines,
            Path,
            Polygon,
            Polyline,
            Ellipse,
            Points
        } kind;
        int state;
        QList<QRectF> rects;
        QList<QLineF> lines;
        QList<QPointF> points;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        QPainterPath path;
    };
    struct Key;
    struct Recording;

private:
    std::vector<std::unique_ptr<Recording>> m_recordings; // the most recently used first
    int m_recorded = 0;
    int m_played = 0;
};
