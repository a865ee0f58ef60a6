// veldora-plugcheck PLUGIN: tries one calculator plug-in in a process of its own and prints
// the verdict (see PluginProbe.h). The program runs it before it loads a plug-in it has not
// seen, so a plug-in that crashes, exits or hangs costs this process only. Qt Core only: no
// windows, no display needed.
#include "calc/PluginProbe.h"

#include <QCoreApplication>
#include <QStringList>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

namespace {
void writeAll(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written =
            ::write(STDOUT_FILENO, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (written <= 0)
            return;
        done += written;
    }
}
} // namespace

int main(int argc, char *argv[])
{
    // A plug-in that crashes here should leave no core file behind in the user's folder.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fputs("Использование: veldora-plugcheck МОДУЛЬ.dll\n", stderr);
        return 2;
    }
    const PluginProbeResult result = probePlugin(args.at(1));
    // Straight to the descriptor, after whatever the plug-in printed through stdio.
    std::fflush(stdout);
    writeAll("\n" + verdictLine(result));
    // Leave without running the plug-ins' static destructors: only the verdict counts.
    std::fflush(nullptr);
    _exit(0);
}
