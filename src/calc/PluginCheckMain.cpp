// veldora-plugcheck PLUGIN: tries one calculator plug-in in a process of its own and tells
// the verdict on its private channel (see PluginProbe.h). The program runs it before it uses
// a plug-in it has not seen, so a plug-in that crashes, exits or hangs costs this process
// only. Qt Core only: no windows, no display needed.
#include "calc/PluginProbe.h"
#include "calc/PrivateChannel.h"

#include <QCoreApplication>
#include <QStringList>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    PrivateChannel::quietCrashes();

    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("Использование: veldora-plugcheck МОДУЛЬ.dll (метка проверки во входном потоке)\n", stderr);
        return 2;
    }
    QByteArray token;
    const PrivateChannel channel = PrivateChannel::take(&token);
    if (token.isEmpty() || !channel.isValid())
        return 2;
    channel.writeAll(beginLine(token));
    const PluginProbeResult result = probePlugin(args.at(1));
    channel.writeAll(verdictLine(token, result));
    // Leave without running the plug-ins' static destructors: only the verdict counts.
    std::fflush(nullptr);
#ifdef _WIN32
    std::_Exit(0);
#else
    _exit(0);
#endif
}
