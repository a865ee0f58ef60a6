#include "calc/PluginHostProtocol.h"

#include <QIODevice>
#include <QtEndian>

namespace PluginHostProtocol {
namespace {

QDataStream &operator<<(QDataStream &out, const GSPPlugInfo &v)
{
    return out << v.Ver << v.Date << v.CountryInter << v.VersionInfo << qint32(v.DateActBegin) << qint32(v.DateActEnd)
               << v.CurrencyLetterCode;
}
QDataStream &operator>>(QDataStream &in, GSPPlugInfo &v)
{
    qint32 begin = 0, end = 0;
    in >> v.Ver >> v.Date >> v.CountryInter >> v.VersionInfo >> begin >> end >> v.CurrencyLetterCode;
    v.DateActBegin = begin;
    v.DateActEnd = end;
    return in;
}
QDataStream &operator<<(QDataStream &out, const GSPParamOption &v)
{
    return out << v.SudEnable << v.SudCaption << v.SudParams << v.InstanceEnable << v.InstanceCaption
               << v.InstanceParams << v.FaceEnable << v.FaceCaption << v.FaceParams << v.MROTEnable << v.MROTCaption
               << qint64(v.MROTDefValue) << v.OtherOptionsEnable << v.OtherOptionsCaption << v.OtherOptionsParams;
}
QDataStream &operator>>(QDataStream &in, GSPParamOption &v)
{
    qint64 mrot = 0;
    in >> v.SudEnable >> v.SudCaption >> v.SudParams >> v.InstanceEnable >> v.InstanceCaption >> v.InstanceParams
        >> v.FaceEnable >> v.FaceCaption >> v.FaceParams >> v.MROTEnable >> v.MROTCaption >> mrot
        >> v.OtherOptionsEnable >> v.OtherOptionsCaption >> v.OtherOptionsParams;
    v.MROTDefValue = mrot;
    return in;
}
QDataStream &operator<<(QDataStream &out, const GSPCalculationData &v)
{
    return out << qint32(v.Sud) << qint32(v.Instance) << qint32(v.Face) << v.OtherOpt << qint64(v.Sum) << qint64(v.Mrot)
               << v.CalcString << v.CalcValue;
}
QDataStream &operator>>(QDataStream &in, GSPCalculationData &v)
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
QDataStream &operator<<(QDataStream &out, const GSPResult &v)
{
    return out << qint64(v.Value) << v.StringValue;
}
QDataStream &operator>>(QDataStream &in, GSPResult &v)
{
    qint64 value = 0;
    in >> value >> v.StringValue;
    v.Value = value;
    return in;
}

template <typename... T>
QByteArray packAll(const T &...values)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    (out << ... << values);
    return bytes;
}

template <typename... T>
bool unpackAll(const QByteArray &payload, T *...values)
{
    QDataStream in(payload);
    in.setVersion(QDataStream::Qt_6_4);
    (in >> ... >> *values);
    return in.status() == QDataStream::Ok && in.atEnd();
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
