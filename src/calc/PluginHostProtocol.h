#pragma once

#include "calc/GSPRecords.h"

#include <QByteArray>

// What the program and a plug-in host (veldora-plughost) say to each other over the host's
// private channel: frames of a 32-bit length, a kind byte and a payload of plain fields and
// counted texts. The program asks, the host answers; while a call runs, the host may ask the program to
// translate a text and waits for the answer.
namespace PluginHostProtocol {

enum class Kind : quint8 {
    // program -> host
    PlugInfo = 1,
    ParamOption = 2,
    Calculate = 3,
    SetTranslate = 4, // bool: whether the program has a translation
    Translation = 5,  // QString: the answer to Translate
    // host -> program
    Ready = 10,     // the library is loaded and yields a calculator
    NotPlugin = 11, // QString reason; the host ends
    Answer = 12,    // the record asked for
    Breach = 13,    // QString: the answer broke the rules of the boundary
    Translate = 14, // QString value, bool inUpCase
};

// Anything longer is no frame of ours.
inline constexpr quint32 MaxFrame = 16 * 1024 * 1024;

// The names of the plug-in's operations, for messages.
const char *callName(Kind request);

QByteArray frame(Kind kind, const QByteArray &payload = {});
// A payload's parts.
QByteArray pack(const GSPPlugInfo &value);
QByteArray pack(const GSPParamOption &value);
QByteArray pack(const GSPCalculationData &value);
QByteArray pack(const GSPResult &value);
QByteArray pack(const QString &value);
QByteArray pack(const QString &value, bool flag);
QByteArray pack(bool value);
bool unpack(const QByteArray &payload, GSPPlugInfo *value);
bool unpack(const QByteArray &payload, GSPParamOption *value);
bool unpack(const QByteArray &payload, GSPCalculationData *value);
bool unpack(const QByteArray &payload, GSPResult *value);
bool unpack(const QByteArray &payload, QString *value);
bool unpack(const QByteArray &payload, QString *value, bool *flag);
bool unpack(const QByteArray &payload, bool *value);

// Splits the first whole frame off `buffer`: false while it is not all there, or (with
// `*broken` set) when its length is beyond MaxFrame.
bool takeFrame(QByteArray &buffer, Kind *kind, QByteArray *payload, bool *broken);

} // namespace PluginHostProtocol
