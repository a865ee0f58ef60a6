#include "calc/PluginHostProtocol.h"

#include <QtEndian>

#include <cstring>

namespace PluginHostProtocol {
namespace {

// Records as plain little-endian fields and counted texts. Every count is checked against
// what is left of the payload before anything is allocated, so that a frame the plug-in wrote
// itself cannot make the program allocate more than the frame holds.
class Writer
{
public:
    QByteArray bytes;
    Writer &operator<<(bool v) { return raw(quint8(v ? 1 : 0)); }
    Writer &operator<<(qint32 v) { return raw(v); }
    Writer &operator<<(qint64 v) { return raw(v); }
    Writer &operator<<(double v) { return raw(v); }
    Writer &operator<<(const QString &v)
    {
        *this << qint32(v.size());
        bytes.append(reinterpret_cast<const char *>(v.utf16()), v.size() * 2);
        return *this;
    }
    Writer &operator<<(const QByteArray &v)
    {
        *this << qint32(v.size());
        bytes.append(v);
        return *this;
    }
    Writer &operator<<(const QStringList &v)
    {
        *this << qint32(v.size());
        for (const QString &text : v)
            *this << text;
        return *this;
    }
    Writer &operator<<(const QList<bool> &v)
    {
        *this << qint32(v.size());
        for (const bool b : v)
            *this << b;
        return *this;
    }

private:
    template <typename T>
    Writer &raw(T v)
    {
        const T little = qToLittleEndian(v);
        bytes.append(reinterpret_cast<const char *>(&little), sizeof little);
        return *this;
    }
};

class Reader
{
public:
    explicit Reader(const QByteArray &payload) : m_data(payload) { }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_at == m_data.size(); }
    Reader &operator>>(bool &v)
    {
        quint8 b = 0;
        raw(b);
        v = b != 0;
        return *this;
    }
    Reader &operator>>(qint32 &v) { return raw(v); }
    Reader &operator>>(qint64 &v) { return raw(v); }
    Reader &operator>>(double &v) { return raw(v); }
    Reader &operator>>(QString &v)
    {
        const qint32 size = count(2);
        // Copied byte by byte: the text need not be aligned in the payload.
        v = QString(size, Qt::Uninitialized);
        if (size > 0)
            std::memcpy(v.data(), m_data.constData() + m_at, size_t(size) * 2);
        m_at += qsizetype(size) * 2;
        return *this;
    }
    Reader &operator>>(QByteArray &v)
    {
        const qint32 size = count(1);
        v = m_data.mid(m_at, size);
        m_at += size;
        return *this;
    }
    Reader &operator>>(QStringList &v)
    {
        const qint32 size = count(4); // each text takes its count at least
        v.clear();
        for (qint32 i = 0; i < size && m_ok; ++i) {
            QString text;
            *this >> text;
            v.append(text);
        }
        return *this;
    }
    Reader &operator>>(QList<bool> &v)
    {
        const qint32 size = count(1);
        v.clear();
        for (qint32 i = 0; i < size && m_ok; ++i) {
            bool b = false;
            *this >> b;
            v.append(b);
        }
        return *this;
    }

private:
    // A count of items of at least `unit` bytes each that fit in what is left; 0 otherwise.
    qint32 count(qsizetype unit)
    {
        qint32 size = 0;
        raw(size);
        if (!m_ok || size < 0 || qsizetype(size) * unit > m_data.size() - m_at) {
            m_ok = false;
            return 0;
        }
        return size;
    }
    template <typename T>
    Reader &raw(T &v)
    {
        if (!m_ok || m_data.size() - m_at < qsizetype(sizeof v)) {
            m_ok = false;
            v = T();
            return *this;
        }
        T little;
        std::memcpy(&little, m_data.constData() + m_at, sizeof little);
        v = qFromLittleEndian(little);
        m_at += qsizetype(sizeof v);
        return *this;
    }

    const QByteArray &m_data;
    qsizetype m_at = 0;
    bool m_ok = true;
};

Writer &operator<<(Writer &out, const GSPPlugInfo &v)
{
    return out << v.Ver << v.Date << v.CountryInter << v.VersionInfo << qint32(v.DateActBegin) << qint32(v.DateActEnd)
               << v.CurrencyLetterCode;
}
Reader &operator>>(Reader &in, GSPPlugInfo &v)
{
    qint32 begin = 0, end = 0;
    in >> v.Ver >> v.Date >> v.CountryInter >> v.VersionInfo >> begin >> end >> v.CurrencyLetterCode;
    v.DateActBegin = begin;
    v.DateActEnd = end;
    return in;
}
Writer &operator<<(Writer &out, const GSPParamOption &v)
{
    return out << v.SudEnable << v.SudCaption << v.SudParams << v.InstanceEnable << v.InstanceCaption
               << v.InstanceParams << v.FaceEnable << v.FaceCaption << v.FaceParams << v.MROTEnable << v.MROTCaption
               << qint64(v.MROTDefValue) << v.OtherOptionsEnable << v.OtherOptionsCaption << v.OtherOptionsParams;
}
Reader &operator>>(Reader &in, GSPParamOption &v)
{
    qint64 mrot = 0;
    in >> v.SudEnable >> v.SudCaption >> v.SudParams >> v.InstanceEnable >> v.InstanceCaption >> v.InstanceParams
        >> v.FaceEnable >> v.FaceCaption >> v.FaceParams >> v.MROTEnable >> v.MROTCaption >> mrot
        >> v.OtherOptionsEnable >> v.OtherOptionsCaption >> v.OtherOptionsParams;
    v.MROTDefValue = mrot;
    return in;
}
Writer &operator<<(Writer &out, const GSPCalculationData &v)
{
    return out << qint32(v.Sud) << qint32(v.Instance) << qint32(v.Face) << v.OtherOpt << qint64(v.Sum) << qint64(v.Mrot)
               << v.CalcString << v.CalcValue;
}
Reader &operator>>(Reader &in, GSPCalculationData &v)
{
    qint32 sud = 0, instance = 0, face = 0;
    qint64 sum = 0, mrot = 0;
    in >> sud >> instance >> face >> v.OtherOpt >> sum >> mrot >> v.CalcString >> v.CalcValue;
    v.Sud = sud;
    v.Instance = instance;
    v.Face = face;
    v.Sum = sum;
    v.Mrot = mrot;
    return in;
}
Writer &operator<<(Writer &out, const GSPResult &v)
{
    return out << qint64(v.Value) << v.StringValue;
}
Reader &operator>>(Reader &in, GSPResult &v)
{
    qint64 value = 0;
    in >> value >> v.StringValue;
    v.Value = value;
    return in;
}

template <typename... T>
QByteArray packAll(const T &...values)
{
    Writer out;
    (out << ... << values);
    return out.bytes;
}

template <typename... T>
bool unpackAll(const QByteArray &payload, T *...values)
{
    Reader in(payload);
    (in >> ... >> *values);
    return in.ok() && in.atEnd();
}

} // namespace

const char *callName(Kind request)
{
    switch (request) {
    case Kind::PlugInfo:
        return "GetPlugInfo";
    case Kind::ParamOption:
        return "GetParamOption";
    case Kind::Calculate:
        return "CalculateGSP";
    case Kind::SetTranslate:
        return "SetTranslateProc";
    default:
        break;
    }
    return "GSPQueryProc";
}

QByteArray frame(Kind kind, const QByteArray &payload)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(quint32(payload.size() + 1), bytes.data());
    bytes.append(char(kind));
    bytes.append(payload);
    return bytes;
}

QByteArray pack(const GSPPlugInfo &value)
{
    return packAll(value);
}
QByteArray pack(const GSPParamOption &value)
{
    return packAll(value);
}
QByteArray pack(const GSPCalculationData &value)
{
    return packAll(value);
}
QByteArray pack(const GSPResult &value)
{
    return packAll(value);
}
QByteArray pack(const QString &value)
{
    return packAll(value);
}
QByteArray pack(const QString &value, bool flag)
{
    return packAll(value, flag);
}
QByteArray pack(bool value)
{
    return packAll(value);
}
bool unpack(const QByteArray &payload, GSPPlugInfo *value)
{
    return unpackAll(payload, value);
}
bool unpack(const QByteArray &payload, GSPParamOption *value)
{
    return unpackAll(payload, value);
}
bool unpack(const QByteArray &payload, GSPCalculationData *value)
{
    return unpackAll(payload, value);
}
bool unpack(const QByteArray &payload, GSPResult *value)
{
    return unpackAll(payload, value);
}
bool unpack(const QByteArray &payload, QString *value)
{
    return unpackAll(payload, value);
}
bool unpack(const QByteArray &payload, QString *value, bool *flag)
{
    return unpackAll(payload, value, flag);
}
bool unpack(const QByteArray &payload, bool *value)
{
    return unpackAll(payload, value);
}

bool takeFrame(QByteArray &buffer, Kind *kind, QByteArray *payload, bool *broken)
{
    *broken = false;
    if (buffer.size() < 4)
        return false;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    if (length == 0 || length > MaxFrame) {
        *broken = true;
        return false;
    }
    if (quint32(buffer.size() - 4) < length)
        return false;
    *kind = Kind(quint8(buffer.at(4)));
    *payload = buffer.mid(5, length - 1);
    buffer.remove(0, 4 + length);
    return true;
}

} // namespace PluginHostProtocol
