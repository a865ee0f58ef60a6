// veldora-plugcheck PLUGIN: tries one calculator plug-in in a process of its own and prints
// the verdict (see PluginProbe.h). The program runs it before it loads a plug-in it has not
// seen, so a plug-in that crashes, exits or hangs costs this process only. Qt Core only: no
// windows, no display needed.
#include "calc/PluginProbe.h"

#include <QCoreApplication>
#include <QStringList>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>

namespace {
void writeAll(const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
#ifdef Q_OS_WIN
        const int written = ::_write(1, bytes.constData() + done, static_cast<unsigned>(bytes.size() - done));
#else
        const ssize_t written =
            ::write(STDOUT_FILENO, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
#endif
        if (written <= 0)
            return;
        done += written;
    }
}

// A plug-in that crashes here should leave nothing behind: no core file in the user's folder,
// no error report window on Windows (the program reads the crash from the exit code).
void quietCrashes()
{
#ifdef Q_OS_WIN
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    // The verdict's line ends in LF, as the program reads it.
    _setmode(1, _O_BINARY);
#else
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#endif
}
} // namespace

int main(int argc, char *argv[])
{
    quietCrashes();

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
