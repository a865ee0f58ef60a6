#include "rtf/MetafilePlayer.h"

#include "rtf/RtfControlWords.h"
#include "rtf/RtfTextDecoder.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QtEndian>

#include <algorithm>
#include <variant>
#include <vector>

namespace {

// Little-endian reads within bounds: past the end they give 0.
class Reader
{
public:
    Reader(const QByteArray &data, qsizetype begin, qsizetype end)
        : m_data(data), m_begin(begin), m_end(std::min(end, data.size()))
    {
    }
    qsizetype size() const { return std::max<qsizetype>(0, m_end - m_begin); }
    bool has(qsizetype offset, qsizetype bytes) const { return offset >= 0 && offset + bytes <= size(); }
    quint16 u16(qsizetype offset) const
    {
        return has(offset, 2) ? qFromLittleEndian<quint16>(m_data.constData() + m_begin + offset) : 0;
    }
    qint16 s16(qsizetype offset) const { return qint16(u16(offset)); }
    quint8 u8(qsizetype offset) const { return has(offset, 1) ? quint8(m_data.at(m_begin + offset)) : 0; }
    quint32 u32(qsizetype offset) const
    {
        return has(offset, 4) ? qFromLittleEndian<quint32>(m_data.constData() + m_begin + offset) : 0;
    }
    qint32 s32(qsizetype offset) const { return qint32(u32(offset)); }
    QByteArray bytes(qsizetype offset, qsizetype count) const
    {
        if (count <= 0 || !has(offset, 1))
            return {};
        return m_data.mid(m_begin + offset, std::min(count, size() - offset));
    }

private:
    const QByteArray &m_data;
    qsizetype m_begin, m_end;
};

QColor colorRef(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

struct FontSpec {
    int height = 0; // logical units; negative: the character height
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int charset = 0;
    int escapement = 0; // tenths of a degree
    QString face;
};

using Object = std::variant<std::monostate, QPen, QBrush, FontSpec>;

// What the records draw with and where, shared by the two formats.
class Player
{
public:
    Player(QPainter &painter, QSize size) : m_painter(painter), m_size(size)
    {
        m_pen = QPen(Qt::black, 0);
        m_brush = QBrush(Qt::white);
    }

    void setBounds(const QRectF &bounds) { m_bounds = bounds; }
    void setWindowOrg(qreal x, qreal y)
    {
        m_windowOrg = QPointF(x, y);
        m_windowSet = true;
    }
    void setWindowExt(qreal w, qreal h)
    {
        if (w != 0 && h != 0) {
            m_windowExt = QSizeF(w, h);
            m_extSet = true;
        }
    }

    // Logical coordinates to the image's pixels.
    QPointF map(qreal x, qreal y) const
    {
        const QRectF w = window();
        return QPointF((x - w.x()) * m_size.width() / w.width(), (y - w.y()) * m_size.height() / w.height());
    }
    qreal scaleX() const { return qAbs(m_size.width() / window().width()); }
    qreal scaleY() const { return qAbs(m_size.height() / window().height()); }

    void createObject(Object object, int maxObjects)
    {
        // A new object takes the lowest free place.
        for (size_t i = 0; i < m_objects.size(); ++i) {
            if (std::holds_alternative<std::monostate>(m_objects[i])) {
                m_objects[i] = std::move(object);
                return;
            }
        }
        if (int(m_objects.size()) < maxObjects)
            m_objects.push_back(std::move(object));
    }
    void setObject(quint32 index, Object object)
    {
        if (index < 65536) {
            if (index >= m_objects.size())
                m_objects.resize(index + 1);
            m_objects[index] = std::move(object);
        }
    }
    void selectObject(quint32 index)
    {
        if (index >= m_objects.size())
            return;
        const Object &o = m_objects[index];
        if (const QPen *pen = std::get_if<QPen>(&o))
            m_pen = *pen;
        else if (const QBrush *brush = std::get_if<QBrush>(&o))
            m_brush = *brush;
        else if (const FontSpec *font = std::get_if<FontSpec>(&o))
            m_font = *font;
    }
    void deleteObject(quint32 index)
    {
        if (index < m_objects.size())
            m_objects[index] = std::monostate();
    }
    void selectStock(quint32 index)
    {
        switch (index & 0x7FFFFFFF) {
        case 0: // WHITE_BRUSH
            m_brush = QBrush(Qt::white);
            break;
        case 1: // LTGRAY_BRUSH
            m_brush = QBrush(QColor(192, 192, 192));
            break;
        case 2: // GRAY_BRUSH
            m_brush = QBrush(QColor(128, 128, 128));
            break;
        case 3: // DKGRAY_BRUSH
            m_brush = QBrush(QColor(64, 64, 64));
            break;
        case 4: // BLACK_BRUSH
            m_brush = QBrush(Qt::black);
            break;
        case 5: // NULL_BRUSH
            m_brush = QBrush(Qt::NoBrush);
            break;
        case 6: // WHITE_PEN
            m_pen = QPen(Qt::white, 0);
            break;
        case 7: // BLACK_PEN
            m_pen = QPen(Qt::black, 0);
            break;
        case 8: // NULL_PEN
            m_pen = QPen(Qt::NoPen);
            break;
        default:
            break;
        }
    }

    QPen pen(int style, qreal width, QColor color) const
    {
        if ((style & 0xF) == 5) // PS_NULL
            return QPen(Qt::NoPen);
        QPen pen(color, std::max(width * scaleX(), 1.0));
        static const Qt::PenStyle styles[] = {
            Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
        pen.setStyle(styles[std::clamp(style & 0xF, 0, 6)]);
        return pen;
    }
    static QBrush brush(int style, QColor color, int hatch)
    {
        if (style == 1) // BS_NULL
            return QBrush(Qt::NoBrush);
        if (style == 2) { // BS_HATCHED
            static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern,
                Qt::CrossPattern, Qt::DiagCrossPattern};
            return QBrush(color, hatches[std::clamp(hatch, 0, 5)]);
        }
        return QBrush(color);
    }

    void moveTo(qreal x, qreal y) { m_position = QPointF(x, y); }
    void lineTo(qreal x, qreal y)
    {
        stroke();
        m_painter.drawLine(map(m_position.x(), m_position.y()), map(x, y));
        m_position = QPointF(x, y);
    }
    void rectangle(qreal left, qreal top, qreal right, qreal bottom)
    {
        fill();
        m_painter.drawRect(QRectF(map(left, top), map(right, bottom)).normalized());
    }
    void ellipse(qreal left, qreal top, qreal right, qreal bottom)
    {
        fill();
        m_painter.drawEllipse(QRectF(map(left, top), map(right, bottom)).normalized());
    }
    void polygon(const QPolygonF &logical)
    {
        fill();
        m_painter.drawPolygon(mapped(logical), m_windingFill ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void polyline(const QPolygonF &logical)
    {
        stroke();
        m_painter.drawPolyline(mapped(logical));
    }
    void polyPolygon(const std::vector<QPolygonF> &polygons)
    {
        QPainterPath path;
        path.setFillRule(m_windingFill ? Qt::WindingFill : Qt::OddEvenFill);
        for (const QPolygonF &p : polygons)
            path.addPolygon(mapped(p));
        fill();
        m_painter.drawPath(path);
    }
    void setWindingFill(bool winding) { m_windingFill = winding; }
    void setTextColor(QColor c) { m_textColor = c; }
    void setTextAlign(int align) { m_textAlign = align; }

    void text(qreal x, qreal y, const QString &text)
    {
        if (text.isEmpty())
            return;
        if (m_textAlign & 1) { // TA_UPDATECP
            x = m_position.x();
            y = m_position.y();
        }
        QFont font(m_font.face.isEmpty() ? QStringLiteral("Arial") : m_font.face);
        const qreal height = qAbs(m_font.height) * scaleY();
        // A positive height is the cell height, of which the characters take about 85 %.
        font.setPixelSize(std::clamp(qRound(m_font.height > 0 ? height * 0.85 : height), 1, 4096));
        font.setWeight(m_font.weight >= 600 ? QFont::Bold : QFont::Normal);
        font.setItalic(m_font.italic);
        font.setUnderline(m_font.underline);
        font.setStrikeOut(m_font.strike);
        m_painter.save();
        m_painter.setFont(font);
        m_painter.setPen(m_textColor);
        const QFontMetricsF metrics(font, m_painter.device());
        const QPointF at = map(x, y);
        m_painter.translate(at);
        if (m_font.escapement)
            m_painter.rotate(-m_font.escapement / 10.0);
        const qreal width = metrics.horizontalAdvance(text);
        qreal dx = 0, dy = 0;
        const int horizontal = m_textAlign & 6;
        if (horizontal == 6)
            dx = -width / 2;
        else if (horizontal == 2)
            dx = -width;
        const int vertical = m_textAlign & 24;
        if (vertical == 0)
            dy = metrics.ascent();
        else if (vertical == 8)
            dy = -metrics.descent();
        m_painter.drawText(QPointF(dx, dy), text);
        m_painter.restore();
        if (m_textAlign & 1)
            m_position.rx() += width / std::max(scaleX(), 1e-9);
    }

    void image(const QImage &image, qreal x, qreal y, qreal w, qreal h)
    {
        if (!image.isNull())
            m_painter.drawImage(QRectF(map(x, y), map(x + w, y + h)).normalized(), image);
    }

    void save() { m_saved.push_back(State{m_pen, m_brush, m_font, m_textColor, m_textAlign, m_position}); }
    void restore()
    {
        if (m_saved.empty())
            return;
        const State &s = m_saved.back();
        m_pen = s.pen;
        m_brush = s.brush;
        m_font = s.font;
        m_textColor = s.textColor;
        m_textAlign = s.textAlign;
        m_position = s.position;
        m_saved.pop_back();
    }

    int charset() const { return m_font.charset; }

private:
    struct State {
        QPen pen;
        QBrush brush;
        FontSpec font;
        QColor textColor;
        int textAlign;
        QPointF position;
    };

    QRectF window() const
    {
        if (m_extSet)
            return QRectF(m_windowSet ? m_windowOrg : m_bounds.topLeft(), m_windowExt);
        if (m_bounds.width() != 0 && m_bounds.height() != 0)
            return m_bounds;
        return QRectF(0, 0, m_size.width(), m_size.height());
    }
    QPolygonF mapped(const QPolygonF &logical) const
    {
        QPolygonF out;
        out.reserve(logical.size());
        for (const QPointF &p : logical)
            out.append(map(p.x(), p.y()));
        return out;
    }
    void stroke()
    {
        m_painter.setPen(m_pen);
        m_painter.setBrush(Qt::NoBrush);
    }
    void fill()
    {
        m_painter.setPen(m_pen);
        m_painter.setBrush(m_brush);
    }

    QPainter &m_painter;
    QSize m_size;
    QRectF m_bounds;
    QPointF m_windowOrg;
    bool m_windowSet = false;
    QSizeF m_windowExt;
    bool m_extSet = false;
    std::vector<Object> m_objects;
    QPen m_pen;
    QBrush m_brush;
    FontSpec m_font;
    QColor m_textColor = Qt::black;
    int m_textAlign = 0;
    QPointF m_position;
    bool m_windingFill = false;
    std::vector<State> m_saved;
};

QString decodeText(const QByteArray &bytes, int charset)
{
    static thread_local RtfTextDecoder decoder;
    const int codePage = RtfControlWords::codePageOfCharset(charset);
    return decoder.decode(bytes, codePage ? codePage : 1252);
}

// A device-independent bitmap (BITMAPINFO and bits) as an image: a BMP file header in front.
QImage dib(const QByteArray &bytes)
{
    if (bytes.size() < 40)
        return {};
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes.constData());
    const quint16 bits = qFromLittleEndian<quint16>(bytes.constData() + 14);
    const quint32 compression = qFromLittleEndian<quint32>(bytes.constData() + 16);
    quint32 colors = qFromLittleEndian<quint32>(bytes.constData() + 32);
    if (colors == 0 && bits <= 8)
        colors = 1u << bits;
    if (headerSize < 40 || headerSize > 124 || colors > 256)
        return {};
    // BI_BITFIELDS: three colour masks after a plain header.
    const quint32 masks = compression == 3 && headerSize == 40 ? 12 : 0;
    const quint32 offset = 14 + headerSize + masks + colors * 4;
    QByteArray file("BM");
    file.resize(14);
    qToLittleEndian<quint32>(quint32(bytes.size() + 14), file.data() + 2);
    qToLittleEndian<quint32>(0, file.data() + 6);
    qToLittleEndian<quint32>(offset, file.data() + 10);
    file += bytes;
    QImage image;
    image.loadFromData(file, "BMP");
    return image;
}

QImage canvas(QSize size)
{
    if (size.isEmpty() || size.width() > 4096 || size.height() > 4096)
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

} // namespace

namespace MetafilePlayer {

QImage playWmf(const QByteArray &data, QSize size)
{
    Reader all(data, 0, data.size());
    qsizetype offset = 0;
    QRectF bounds;
    if (all.u32(0) == 0x9AC6CDD7u) { // the placeable header
        bounds = QRectF(QPointF(all.s16(6), all.s16(8)), QPointF(all.s16(10), all.s16(12)));
        offset = 22;
    }
    const quint16 headerWords = all.u16(offset + 2);
    if ((all.u16(offset) != 1 && all.u16(offset) != 2) || headerWords != 9)
        return {};
    const int maxObjects = std::min<int>(all.u16(offset + 10), 4096);
    offset += 18;

    QImage image = canvas(size);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Player player(painter, size);
    player.setBounds(bounds);

    for (int count = 0; count < MaxRecords && all.has(offset, 6); ++count) {
        const qint64 words = all.u32(offset);
        const quint16 function = all.u16(offset + 4);
        if (words < 3 || function == 0)
            break;
        const Reader r(data, offset + 6, offset + words * 2);
        switch (function) {
        case 0x020B: // SETWINDOWORG
            player.setWindowOrg(r.s16(2), r.s16(0));
            break;
        case 0x020C: // SETWINDOWEXT
            player.setWindowExt(r.s16(2), r.s16(0));
            break;
        case 0x02FA: // CREATEPENINDIRECT
            player.createObject(player.pen(r.u16(0), r.s16(2), colorRef(r.u32(6))), maxObjects);
            break;
        case 0x02FC: // CREATEBRUSHINDIRECT
            player.createObject(Player::brush(r.u16(0), colorRef(r.u32(2)), r.u16(6)), maxObjects);
            break;
        case 0x02FB: { // CREATEFONTINDIRECT
            FontSpec font;
            font.height = r.s16(0);
            font.escapement = r.s16(4);
            font.weight = r.s16(8);
            font.italic = r.u8(10) != 0;
            font.underline = r.u8(11) != 0;
            font.strike = r.u8(12) != 0;
            font.charset = r.u8(13);
            QByteArray face = r.bytes(18, 32);
            face.truncate(face.indexOf('\0') >= 0 ? face.indexOf('\0') : face.size());
            font.face = decodeText(face, font.charset);
            player.createObject(font, maxObjects);
            break;
        }
        case 0x00F7:                                           // CREATEPALETTE
        case 0x0142:                                           // DIBCREATEPATTERNBRUSH
        case 0x01F9:                                           // CREATEPATTERNBRUSH
        case 0x06FF:                                           // CREATEREGION
            player.createObject(std::monostate(), maxObjects); // takes a place in the table
            break;
        case 0x012D: // SELECTOBJECT
            player.selectObject(r.u16(0));
            break;
        case 0x01F0: // DELETEOBJECT
            player.deleteObject(r.u16(0));
            break;
        case 0x0214: // MOVETO
            player.moveTo(r.s16(2), r.s16(0));
            break;
        case 0x0213: // LINETO
            player.lineTo(r.s16(2), r.s16(0));
            break;
        case 0x041B: // RECTANGLE
            player.rectangle(r.s16(6), r.s16(4), r.s16(2), r.s16(0));
            break;
        case 0x061C: // ROUNDRECT
            player.rectangle(r.s16(10), r.s16(8), r.s16(6), r.s16(4));
            break;
        case 0x0418: // ELLIPSE
            player.ellipse(r.s16(6), r.s16(4), r.s16(2), r.s16(0));
            break;
        case 0x0324:   // POLYGON
        case 0x0325: { // POLYLINE
            const int n = std::min<int>(r.s16(0), int(r.size() / 4));
            QPolygonF points;
            for (int i = 0; i < n; ++i)
                points.append(QPointF(r.s16(2 + i * 4), r.s16(4 + i * 4)));
            if (function == 0x0324)
                player.polygon(points);
            else
                player.polyline(points);
            break;
        }
        case 0x0538: { // POLYPOLYGON
            const int polygons = std::min<int>(r.u16(0), int(r.size() / 2));
            std::vector<QPolygonF> list;
            qsizetype at = 2 + qsizetype(polygons) * 2;
            for (int p = 0; p < polygons; ++p) {
                const int n = r.u16(2 + p * 2);
                QPolygonF points;
                for (int i = 0; i < n && r.has(at, 4); ++i, at += 4)
                    points.append(QPointF(r.s16(at), r.s16(at + 2)));
                list.push_back(points);
            }
            player.polyPolygon(list);
            break;
        }
        case 0x0106: // SETPOLYFILLMODE
            player.setWindingFill(r.u16(0) == 2);
            break;
        case 0x0209: // SETTEXTCOLOR
            player.setTextColor(colorRef(r.u32(0)));
            break;
        case 0x012E: // SETTEXTALIGN
            player.setTextAlign(r.u16(0));
            break;
        case 0x0521: { // TEXTOUT
            const int n = std::max<int>(0, r.s16(0));
            const qsizetype at = 2 + ((n + 1) & ~1);
            player.text(r.s16(at + 2), r.s16(at), decodeText(r.bytes(2, n), player.charset()));
            break;
        }
        case 0x0A32: { // EXTTEXTOUT
            const int n = std::max<int>(0, r.s16(4));
            const quint16 options = r.u16(6);
            const qsizetype at = 8 + ((options & 0x0006) ? 8 : 0);
            player.text(r.s16(2), r.s16(0), decodeText(r.bytes(at, n), player.charset()));
            break;
        }
        case 0x001E: // SAVEDC
            player.save();
            break;
        case 0x0127: // RESTOREDC
            player.restore();
            break;
        case 0x0F43: { // STRETCHDIB
            player.image(dib(r.bytes(22, r.size() - 22)), r.s16(20), r.s16(18), r.s16(16), r.s16(14));
            break;
        }
        case 0x0B41: { // DIBSTRETCHBLT
            if (words * 2 - 6 > 22)
                player.image(dib(r.bytes(20, r.size() - 20)), r.s16(18), r.s16(16), r.s16(14), r.s16(12));
            break;
        }
        default:
            break;
        }
        offset += words * 2;
    }
    painter.end();
    return image;
}

QImage playEmf(const QByteArray &data, QSize size)
{
    Reader all(data, 0, data.size());
    if (all.u32(0) != 1 || all.u32(40) != 0x464D4520u) // EMR_HEADER and " EMF"
        return {};
    QImage image = canvas(size);
    if (image.isNull())
        return {};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    Player player(painter, size);
    player.setBounds(QRectF(QPointF(all.s32(8), all.s32(12)), QPointF(all.s32(16) + 1, all.s32(20) + 1)));

    qsizetype offset = 0;
    for (int count = 0; count < MaxRecords && all.has(offset, 8); ++count) {
        const quint32 type = all.u32(offset);
        const quint32 bytes = all.u32(offset + 4);
        if (bytes < 8 || type == 14) // EMR_EOF
            break;
        const Reader r(data, offset + 8, offset + bytes);
        auto points16 = [&r](qsizetype at, int n) {
            QPolygonF points;
            for (int i = 0; i < n && r.has(at + i * 4, 4); ++i)
                points.append(QPointF(r.s16(at + i * 4), r.s16(at + i * 4 + 2)));
            return points;
        };
        auto points32 = [&r](qsizetype at, int n) {
            QPolygonF points;
            for (int i = 0; i < n && r.has(at + i * 8, 8); ++i)
                points.append(QPointF(r.s32(at + i * 8), r.s32(at + i * 8 + 4)));
            return points;
        };
        switch (type) {
        case 9: // SETWINDOWEXTEX
            player.setWindowExt(r.s32(0), r.s32(4));
            break;
        case 10: // SETWINDOWORGEX
            player.setWindowOrg(r.s32(0), r.s32(4));
            break;
        case 19: // SETPOLYFILLMODE
            player.setWindingFill(r.u32(0) == 2);
            break;
        case 22: // SETTEXTALIGN
            player.setTextAlign(int(r.u32(0)));
            break;
        case 24: // SETTEXTCOLOR
            player.setTextColor(colorRef(r.u32(0)));
            break;
        case 27: // MOVETOEX
            player.moveTo(r.s32(0), r.s32(4));
            break;
        case 33: // SAVEDC
            player.save();
            break;
        case 34: // RESTOREDC
            player.restore();
            break;
        case 37: // SELECTOBJECT
            if (r.u32(0) & 0x80000000u)
                player.selectStock(r.u32(0));
            else
                player.selectObject(r.u32(0));
            break;
        case 38: // CREATEPEN
            player.setObject(r.u32(0), player.pen(int(r.u32(4)), r.s32(8), colorRef(r.u32(16))));
            break;
        case 95: // EXTCREATEPEN
            player.setObject(r.u32(0), player.pen(int(r.u32(20)), r.u32(24), colorRef(r.u32(32))));
            break;
        case 39: // CREATEBRUSHINDIRECT
            player.setObject(r.u32(0), Player::brush(int(r.u32(4)), colorRef(r.u32(8)), int(r.u32(12))));
            break;
        case 40: // DELETEOBJECT
            player.deleteObject(r.u32(0));
            break;
        case 42: // ELLIPSE
            player.ellipse(r.s32(0), r.s32(4), r.s32(8), r.s32(12));
            break;
        case 43: // RECTANGLE
        case 44: // ROUNDRECT
            player.rectangle(r.s32(0), r.s32(4), r.s32(8), r.s32(12));
            break;
        case 54: // LINETO
            player.lineTo(r.s32(0), r.s32(4));
            break;
        case 3:    // POLYGON
        case 4:    // POLYLINE
        case 86:   // POLYGON16
        case 87: { // POLYLINE16
            const int n = int(std::min<quint32>(r.u32(16), 100000));
            const QPolygonF points = type >= 86 ? points16(20, n) : points32(20, n);
            if (type == 3 || type == 86)
                player.polygon(points);
            else
                player.polyline(points);
            break;
        }
        case 8:    // POLYPOLYGON
        case 91: { // POLYPOLYGON16
            const int polygons = int(std::min<quint32>(r.u32(16), 10000));
            qsizetype at = 24 + qsizetype(polygons) * 4;
            std::vector<QPolygonF> list;
            for (int p = 0; p < polygons; ++p) {
                const int n = int(std::min<quint32>(r.u32(24 + p * 4), 100000));
                list.push_back(type == 91 ? points16(at, n) : points32(at, n));
                at += qsizetype(n) * (type == 91 ? 4 : 8);
            }
            player.polyPolygon(list);
            break;
        }
        case 82: { // EXTCREATEFONTINDIRECTW
            FontSpec font;
            font.height = r.s32(4);
            font.escapement = r.s32(12);
            font.weight = r.s32(20);
            font.italic = r.u8(24) != 0;
            font.underline = r.u8(25) != 0;
            font.strike = r.u8(26) != 0;
            font.charset = r.u8(27);
            const QByteArray face = r.bytes(32, 64);
            font.face = QString::fromUtf16(reinterpret_cast<const char16_t *>(face.constData()), face.size() / 2);
            font.face.truncate(font.face.indexOf(QChar(0)) >= 0 ? font.face.indexOf(QChar(0)) : font.face.size());
            player.setObject(r.u32(0), font);
            break;
        }
        case 84: { // EXTTEXTOUTW
            // The EMRTEXT after bounds, graphics mode and scales: reference point, length,
            // offset of the string from the record's start.
            const qsizetype text = 28;
            const int n = int(std::min<quint32>(r.u32(text + 8), 10000));
            const qsizetype stringAt = qsizetype(r.u32(text + 12)) - 8;
            const QByteArray chars = r.bytes(stringAt, qsizetype(n) * 2);
            player.text(r.s32(text), r.s32(text + 4),
                QString::fromUtf16(reinterpret_cast<const char16_t *>(chars.constData()), chars.size() / 2));
            break;
        }
        case 81: { // STRETCHDIBITS
            const qsizetype header = qsizetype(r.u32(40)) - 8, headerSize = r.u32(44);
            const qsizetype bits = qsizetype(r.u32(48)) - 8, bitsSize = r.u32(52);
            if (header > 0 && bits > 0)
                player.image(dib(r.bytes(header, headerSize) + r.bytes(bits, bitsSize)), r.s32(16), r.s32(20),
                    r.s32(64), r.s32(68));
            break;
        }
        default:
            break;
        }
        offset += bytes;
    }
    painter.end();
    return image;
}

} // namespace MetafilePlayer
