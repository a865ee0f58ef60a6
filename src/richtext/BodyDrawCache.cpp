#include "richtext/BodyDrawCache.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>

#include <algorithm>
#include <climits>

bool BodyDrawCache::State::operator==(const State &o) const
{
    return pen == o.pen && brush == o.brush && brushOrigin == o.brushOrigin && transform == o.transform
        && hints == o.hints && opacity == o.opacity;
}

// What the decoration of a body depends on: its formats (pictures left out: they are drawn
// with the text), the place and format of every block, frame and table cell, where the drawing
// is clipped and the painter's state when it begins.
struct BodyDrawCache::Key {
    QList<QTextFormat> formats;
    QList<qreal> numbers;
    QRectF clip;
    State start;
    bool operator==(const Key &o) const
    {
        return clip == o.clip && start == o.start && numbers == o.numbers && formats == o.formats;
    }
};

struct BodyDrawCache::Recording {
    Key key;
    // Where each visible block's layout is drawn, in the order of the body's blocks.
    std::vector<QPointF> origins;
    // Qt's drawing did something that cannot be played back: that body is left to Qt.
    bool usable = true;
    QList<State> states;
    std::vector<Operation> operations;
};

namespace {

bool plainText(const QTextCharFormat &format)
{
    return !format.fontUnderline() && !format.fontOverline() && !format.fontStrikeOut()
        && !format.hasProperty(QTextFormat::BackgroundBrush) && !format.hasProperty(QTextFormat::TextOutline);
}

void describeFrame(QTextFrame *frame, QAbstractTextDocumentLayout *layout, QList<qreal> &numbers, bool &drawable)
{
    for (QTextFrame *child : frame->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(child);
        if (!table) {
            drawable = false; // floating and other frames: Qt draws them apart from the flow
            return;
        }
        const QRectF rect = layout->frameBoundingRect(table);
        numbers << table->formatIndex() << rect.x() << rect.y() << rect.width() << rect.height() << table->rows()
                << table->columns();
        // Which grid squares a merged cell covers: each square is a cell of its own or the
        // one on its left or above.
        for (int r = 0; r < table->rows(); ++r) {
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                const int merged = c > 0 && table->cellAt(r, c - 1) == cell ? 1
                    : r > 0 && table->cellAt(r - 1, c) == cell              ? 2
                                                                            : 0;
                numbers << cell.tableCellFormatIndex() << merged;
            }
        }
        describeFrame(table, layout, numbers, drawable);
        if (!drawable)
            return;
    }
}

// The key of `body` and its visible blocks; false when the body holds what the played-back
// drawing does not draw as Qt does. The blocks are described by their own layouts, relative to
// the cell or frame they are in: Qt's layout of the tables follows from those and the formats,
// and asking for the blocks' places on the page costs the cell lookups this drawing avoids
// (2-3 % of a batch of receipts): they are asked for once, when the drawing is recorded.
bool describe(QTextDocument *body, BodyDrawCache::Key &key, std::vector<QTextBlock> &blocks)
{
    const QList<QTextFormat> formats = body->allFormats();
    key.formats.reserve(formats.size());
    for (const QTextFormat &format : formats) {
        if (format.isImageFormat()) {
            key.formats.append(QTextFormat());
            continue;
        }
        if (format.isListFormat())
            return false;
        // Qt's line drawing paints these itself, sized by the text: they cannot be recorded.
        if (format.isCharFormat() && !plainText(format.toCharFormat()))
            return false;
        key.formats.append(format);
    }
    QAbstractTextDocumentLayout *layout = body->documentLayout();
    bool drawable = true;
    describeFrame(body->rootFrame(), layout, key.numbers, drawable);
    if (!drawable)
        return false;
    const QRectF root = layout->frameBoundingRect(body->rootFrame());
    key.numbers << root.x() << root.y() << root.width() << root.height() << body->pageSize().width()
                << body->pageSize().height();
    blocks.reserve(size_t(body->blockCount()));
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible()) {
            key.numbers << -1;
            continue;
        }
        const QTextLayout *lines = block.layout();
        const QPointF position = lines->position();
        const QRectF rect = lines->boundingRect();
        key.numbers << block.blockFormatIndex() << lines->lineCount() << position.x() << position.y() << rect.x()
                    << rect.y() << rect.width() << rect.height();
        blocks.push_back(block);
    }
    return true;
}

// Where Qt's drawing puts the layouts of `blocks`.
std::vector<QPointF> originsOf(QTextDocument *body, const std::vector<QTextBlock> &blocks)
{
    QAbstractTextDocumentLayout *layout = body->documentLayout();
    std::vector<QPointF> origins;
    origins.reserve(blocks.size());
    for (const QTextBlock &block : blocks)
        origins.push_back(layout->blockBoundingRect(block).topLeft() - block.layout()->position());
    return origins;
}

// A paint device that keeps what is drawn on it except text and pictures.
class RecordingEngine final : public QPaintEngine
{
public:
    explicit RecordingEngine(BodyDrawCache::Recording &recording)
        : QPaintEngine(AllFeatures), m_recording(recording) { }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return User; }

    void updateState(const QPaintEngineState &paint) override
    {
        const DirtyFlags flags = paint.state();
        if (flags & DirtyPen)
            m_state.pen = paint.pen();
        if (flags & DirtyBrush)
            m_state.brush = paint.brush();
        if (flags & DirtyBrushOrigin)
            m_state.brushOrigin = paint.brushOrigin();
        if (flags & DirtyTransform)
            m_state.transform = paint.transform();
        if (flags & DirtyHints)
            m_state.hints = paint.renderHints();
        if (flags & DirtyOpacity)
            m_state.opacity = paint.opacity();
        if ((flags & (DirtyClipRegion | DirtyClipPath)) || ((flags & DirtyClipEnabled) && paint.isClipEnabled()))
            m_recording.usable = false;
        if ((flags & DirtyCompositionMode) && paint.compositionMode() != QPainter::CompositionMode_SourceOver)
            m_recording.usable = false;
        if ((flags & DirtyBackgroundMode) && paint.backgroundMode() != Qt::TransparentMode)
            m_recording.usable = false;
    }

    void drawRects(const QRectF *rects, int count) override
    {
        BodyDrawCache::Operation &op = operation(BodyDrawCache::Operation::Rects);
        for (int i = 0; i < count; ++i)
            op.rects.append(rects[i]);
    }
    void drawRects(const QRect *rects, int count) override
    {
        BodyDrawCache::Operation &op = operation(BodyDrawCache::Operation::Rects);
        for (int i = 0; i < count; ++i)
            op.rects.append(QRectF(rects[i]));
    }
    void drawLines(const QLineF *lines, int count) override
    {
        BodyDrawCache::Operation &op = operation(BodyDrawCache::Operation::Lines);
        for (int i = 0; i < count; ++i)
            op.lines.append(lines[i]);
    }
    void drawLines(const QLine *lines, int count) override
    {
        BodyDrawCache::Operation &op = operation(BodyDrawCache::Operation::Lines);
        for (int i = 0; i < count; ++i)
            op.lines.append(QLineF(lines[i]));
    }
    void drawEllipse(const QRectF &rect) override
    {
        operation(BodyDrawCache::Operation::Ellipse, false).rects.append(rect);
    }
    void drawEllipse(const QRect &rect) override { drawEllipse(QRectF(rect)); }
    void drawPath(const QPainterPath &path) override { operation(BodyDrawCache::Operation::Path, false).path = path; }
    void drawPoints(const QPointF *points, int count) override
    {
        BodyDrawCache::Operation &op = operation(BodyDrawCache::Operation::Points);
        for (int i = 0; i < count; ++i)
            op.points.append(points[i]);
    }
    void drawPoints(const QPoint *points, int count) override
    {
        BodyDrawCache::Operation &op = operation(BodyDrawCache::Operation::Points);
        for (int i = 0; i < count; ++i)
            op.points.append(QPointF(points[i]));
    }
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        BodyDrawCache::Operation &op = operation(
            mode == PolylineMode ? BodyDrawCache::Operation::Polyline : BodyDrawCache::Operation::Polygon, false);
        op.fillRule = mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill;
        for (int i = 0; i < count; ++i)
            op.points.append(points[i]);
    }
    void drawPolygon(const QPoint *points, int count, PolygonDrawMode mode) override
    {
        QList<QPointF> real;
        for (int i = 0; i < count; ++i)
            real.append(QPointF(points[i]));
        drawPolygon(real.constData(), count, mode);
    }
    // Text and pictures are drawn with the blocks.
    void drawTextItem(const QPointF &, const QTextItem &) override { }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override { m_recording.usable = false; }

private:
    // The operation to add to: the last one when it is of the same kind in the same state and
    // `joinable`, so that a run of border edges becomes one drawing.
    BodyDrawCache::Operation &operation(BodyDrawCache::Operation::Kind kind, bool joinable = true)
    {
        QList<BodyDrawCache::State> &states = m_recording.states;
        if (states.isEmpty() || !(states.constLast() == m_state))
            states.append(m_state);
        const int index = int(states.size()) - 1;
        std::vector<BodyDrawCache::Operation> &ops = m_recording.operations;
        if (!joinable || ops.empty() || ops.back().kind != kind || ops.back().state != index)
            ops.push_back({kind, index, {}, {}, {}, Qt::OddEvenFill, {}});
        return ops.back();
    }

    BodyDrawCache::Recording &m_recording;
    BodyDrawCache::State m_state;
};

class RecordingDevice final : public QPaintDevice
{
public:
    explicit RecordingDevice(BodyDrawCache::Recording &recording) : m_engine(recording) { }
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 24;
        case PdmWidthMM:
        case PdmHeightMM:
            return (1 << 24) / 57;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1440;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    mutable RecordingEngine m_engine;
};

// Stands in for the picture handler while Qt's drawing is recorded: pictures keep their
// sizes and are drawn with the text.
class NoPictures final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    explicit NoPictures(QTextObjectInterface *sizes) : m_sizes(sizes) { }
    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override
    {
        return m_sizes ? m_sizes->intrinsicSize(doc, posInDocument, format) : QSizeF();
    }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override { }

private:
    QTextObjectInterface *m_sizes;
};

void record(BodyDrawCache::Recording &recording, QTextDocument *body, const QRectF &clip)
{
    QAbstractTextDocumentLayout *layout = body->documentLayout();
    QTextObjectInterface *pictures = layout->handlerForObject(QTextFormat::ImageObject);
    auto *picturesObject = dynamic_cast<QObject *>(pictures);
    NoPictures none(pictures);
    layout->registerHandler(QTextFormat::ImageObject, &none);
    {
        RecordingDevice device(recording);
        QPainter painter(&device);
        painter.setPen(recording.key.start.pen);
        painter.setBrush(recording.key.start.brush);
        painter.setBrushOrigin(recording.key.start.brushOrigin);
        painter.setRenderHints(recording.key.start.hints);
        painter.setRenderHints(~recording.key.start.hints, false);
        painter.setOpacity(recording.key.start.opacity);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Qt::black);
        context.clip = clip;
        layout->draw(&painter, context);
    }
    layout->unregisterHandler(QTextFormat::ImageObject, &none);
    if (picturesObject)
        layout->registerHandler(QTextFormat::ImageObject, picturesObject);
}

void play(const BodyDrawCache::Recording &recording, QPainter &painter)
{
    painter.save();
    const QTransform base = painter.transform();
    int current = -1;
    for (const BodyDrawCache::Operation &op : recording.operations) {
        if (op.state != current) {
            const BodyDrawCache::State &state = recording.states.at(op.state);
            painter.setPen(state.pen);
            painter.setBrush(state.brush);
            painter.setBrushOrigin(state.brushOrigin);
            const QTransform transform = state.transform * base;
            if (transform != painter.transform())
                painter.setTransform(transform);
            painter.setRenderHints(state.hints);
            painter.setRenderHints(~state.hints, false);
            painter.setOpacity(state.opacity);
            current = op.state;
        }
        switch (op.kind) {
        case BodyDrawCache::Operation::Rects:
            // One at a time, as Qt draws them: PDF viewers align a filled rectangle of its own to
            // the pixels, but not the rectangles of a path of many, whose thin edges came out
            // grey and blurred.
            for (const QRectF &rect : op.rects)
                painter.drawRect(rect);
            break;
        case BodyDrawCache::Operation::Lines:
            painter.drawLines(op.lines.constData(), int(op.lines.size()));
            break;
        case BodyDrawCache::Operation::Path:
            painter.drawPath(op.path);
            break;
        case BodyDrawCache::Operation::Polygon:
            painter.drawPolygon(op.points.constData(), int(op.points.size()), op.fillRule);
            break;
        case BodyDrawCache::Operation::Polyline:
            painter.drawPolyline(op.points.constData(), int(op.points.size()));
            break;
        case BodyDrawCache::Operation::Ellipse:
            painter.drawEllipse(op.rects.constFirst());
            break;
        case BodyDrawCache::Operation::Points:
            painter.drawPoints(op.points.constData(), int(op.points.size()));
            break;
        }
    }
    painter.restore();
}

// What QTextDocumentLayout::draw does for each block: its lines within the clip and within the
// body's width, in the text colour.
void drawText(QPainter &painter, QTextDocument *body, const std::vector<QTextBlock> &blocks,
    const std::vector<QPointF> &origins, const QRectF &clip)
{
    QTextFrame *root = body->rootFrame();
    const QTextFrameFormat rootFormat = root->frameFormat();
    const QRectF rootRect = body->documentLayout()->frameBoundingRect(root).adjusted(
        rootFormat.leftMargin(), 0, -rootFormat.rightMargin(), 0);
    const QRectF lineClip = clip.isValid() ? (clip & rootRect) : rootRect;
    const QPen pen = painter.pen();
    painter.setPen(Qt::black);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const QTextLayout *lines = blocks[i].layout();
        const QRectF rect = lines->boundingRect().translated(origins[i] + lines->position());
        if (clip.isValid() && (rect.bottom() < clip.y() || rect.top() > clip.bottom()))
            continue;
        lines->draw(&painter, origins[i], {}, lineClip);
    }
    painter.setPen(pen);
}

} // namespace

BodyDrawCache::BodyDrawCache() = default;
BodyDrawCache::~BodyDrawCache() = default;

bool BodyDrawCache::draw(QPainter &painter, QTextDocument *body, const QRectF &clip)
{
    Key key;
    std::vector<QTextBlock> blocks;
    if (!describe(body, key, blocks))
        return false;
    key.clip = clip;
    key.start = {
        painter.pen(), painter.brush(), painter.brushOrigin(), QTransform(), painter.renderHints(), painter.opacity()};
    auto found = std::find_if(m_recordings.begin(), m_recordings.end(),
        [&key](const std::unique_ptr<Recording> &r) { return r->key == key; });
    if (found == m_recordings.end()) {
        auto recording = std::make_unique<Recording>();
        recording->key = std::move(key);
        recording->origins = originsOf(body, blocks);
        record(*recording, body, clip);
        ++m_recorded;
        // A few shapes of a few templates; a batch of claims keeps coming back to them.
        constexpr size_t Kept = 8;
        if (m_recordings.size() >= Kept)
            m_recordings.pop_back();
        m_recordings.insert(m_recordings.begin(), std::move(recording));
        found = m_recordings.begin();
    } else if (found != m_recordings.begin()) {
        std::rotate(m_recordings.begin(), found, found + 1);
        found = m_recordings.begin();
    }
    const Recording &recording = **found;
    if (!recording.usable)
        return false;
    ++m_played;
    play(recording, painter);
    drawText(painter, body, blocks, recording.origins, clip);
    return true;
}

#include "BodyDrawCache.moc"
