// veldora-plughost PLUGIN: runs one calculator plug-in for the program, for the whole session,
// and answers the program's calls over its private channel (see PluginHostProtocol.h). A
// plug-in that crashes, exits or hangs takes this process with it and nothing else. Qt Core
// only: no windows, no display needed.
#include "calc/GSPBoundary.h"
#include "calc/PluginHostProtocol.h"
#include "calc/PrivateChannel.h"
#include "platform/VeldoraError.h"

#include "sdk/GSPCalcSDK.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>
#include <QtEndian>

#include <cstdio>
#include <cstdlib>
#include <cstring>

using PluginHostProtocol::Kind;

namespace {

PrivateChannel channel;

[[noreturn]] void leave(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

void send(Kind kind, const QByteArray &payload = {})
{
    if (!channel.writeAll(PluginHostProtocol::frame(kind, payload)))
        leave(0); // the program is gone
}

bool receive(Kind *kind, QByteArray *payload)
{
    char head[4];
    if (!channel.readExactly(head, 4))
        return false;
    const quint32 length = qFromBigEndian<quint32>(head);
    if (length == 0 || length > PluginHostProtocol::MaxFrame)
        return false;
    QByteArray body(qsizetype(length), Qt::Uninitialized);
    if (!channel.readExactly(body.data(), length))
        return false;
    *kind = Kind(quint8(body.at(0)));
    *payload = body.mid(1);
    return true;
}

// The translation callback as the plug-in sees it: asks the program and waits.
void GSP_CALL translate(void *, TGSPString *trans, const TGSPString *value, GSPBoolean inUpCase) noexcept
{
    if (trans == nullptr)
        return;
    QString text;
    try {
        if (value != nullptr)
            text = GSPBoundary::toQString(*value);
    } catch (...) {
        GSPStringFree(trans);
        return;
    }
    send(Kind::Translate, PluginHostProtocol::pack(text, inUpCase != 0));
    Kind kind;
    QByteArray payload;
    QString translated = text;
    if (!receive(&kind, &payload))
        leave(0);
    if (kind != Kind::Translation || !PluginHostProtocol::unpack(payload, &translated))
        translated = text;
    GSPStringFree(trans);
    try {
        *trans = GSPBoundary::makeString(translated);
    } catch (...) {
    }
}

template <typename Take>
void answer(Take take)
{
    try {
        send(Kind::Answer, take());
    } catch (const VeldoraError &error) {
        send(Kind::Breach, PluginHostProtocol::pack(error.message()));
    }
}

void serve(iGSPCalc_Plugin *object)
{
    const iGSPCalc_PluginVtbl *table = object->lpVtbl;
    Kind kind;
    QByteArray payload;
    while (receive(&kind, &payload)) {
        switch (kind) {
        case Kind::PlugInfo:
            answer([&] {
                TGSPPlugInfo record;
                std::memset(&record, 0, sizeof record);
                table->GetPlugInfo(object, &record);
                return PluginHostProtocol::pack(GSPBoundary::takePlugInfo(record));
            });
            break;
        case Kind::ParamOption:
            answer([&] {
                TGSPParamOption record;
                std::memset(&record, 0, sizeof record);
                table->GetParamOption(object, &record);
                return PluginHostProtocol::pack(GSPBoundary::takeParamOption(record));
            });
            break;
        case Kind::Calculate: {
            GSPCalculationData data;
            if (!PluginHostProtocol::unpack(payload, &data))
                leave(3);
            answer([&] {
                TGSCalculationData request = GSPBoundary::makeCalculationData(data);
                TGSPResult result;
                std::memset(&result, 0, sizeof result);
                table->CalculateGSP(object, &request, &result);
                GSPCalculationDataFree(&request);
                return PluginHostProtocol::pack(GSPBoundary::takeResult(result));
            });
            break;
        }
        case Kind::SetTranslate: {
            bool enabled = false;
            if (!PluginHostProtocol::unpack(payload, &enabled))
                leave(3);
            const TGSPNotifyGetTranslate callback{enabled ? &translate : nullptr, nullptr};
            table->SetTranslateProc(object, &callback);
            send(Kind::Answer);
            break;
        }
        default:
            leave(3);
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    PrivateChannel::quietCrashes();
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("Использование: veldora-plughost МОДУЛЬ.dll (запускается программой)\n", stderr);
        return 2;
    }
    channel = PrivateChannel::take(nullptr);
    if (!channel.isValid())
        return 2;
    QLibrary library(args.at(1));
    if (!library.load()) {
        send(Kind::NotPlugin,
            PluginHostProtocol::pack(QStringLiteral("библиотека не загружается: %1").arg(library.errorString())));
        leave(0);
    }
    const auto proc = reinterpret_cast<TGSPQueryProc>(library.resolve("GSPQueryProc"));
    if (proc == nullptr) {
        send(Kind::NotPlugin, PluginHostProtocol::pack(QStringLiteral("в библиотеке нет функции GSPQueryProc")));
        leave(0);
    }
    iGSPCalc_Plugin *object = nullptr;
    proc(&object);
    if (object == nullptr || object->lpVtbl == nullptr) {
        send(Kind::NotPlugin, PluginHostProtocol::pack(QStringLiteral("модуль не выдал объект расчета")));
        leave(0);
    }
    if (const QString missing = GSPBoundary::missingFunction(*object); !missing.isEmpty()) {
        send(Kind::NotPlugin, PluginHostProtocol::pack(missing));
        leave(0);
    }
    send(Kind::Ready);
    serve(object);
    // The program closed the channel: the session is over. The plug-in's static destructors
    // are not run, as the program never unloads a plug-in.
    leave(0);
}
