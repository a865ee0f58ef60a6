#include "calc/PrivateChannel.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#define dup _dup
#define dup2 _dup2
#define read _read
#define write _write
#define close _close
#define STDIN_FILENO 0
#define STDOUT_FILENO 1
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>

namespace {
int openNull()
{
#ifdef _WIN32
    return _open("NUL", _O_RDWR);
#else
    return ::open("/dev/null", O_RDWR | O_CLOEXEC);
#endif
}

void setCloseOnExec(int fd)
{
#ifndef _WIN32
    if (fd >= 0)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
#else
    (void)fd;
#endif
}
} // namespace

void PrivateChannel::quietCrashes()
{
#ifdef _WIN32
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
#else
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#endif
}

PrivateChannel PrivateChannel::take(QByteArray *firstLine, int maxLine)
{
    PrivateChannel channel;
    if (firstLine != nullptr) {
        firstLine->clear();
        char c = 0;
        while (firstLine->size() < maxLine && ::read(STDIN_FILENO, &c, 1) == 1 && c != '\n')
            firstLine->append(c);
    }
    std::fflush(stdout);
    channel.m_in = dup(STDIN_FILENO);
    channel.m_out = dup(STDOUT_FILENO);
    // The plug-in cannot inherit the channel into a process of its own.
    setCloseOnExec(channel.m_in);
    setCloseOnExec(channel.m_out);
#ifdef _WIN32
    // Lines end in LF, as the program reads them.
    _setmode(channel.m_in, _O_BINARY);
    _setmode(channel.m_out, _O_BINARY);
#endif
    const int null = openNull();
    if (null >= 0) {
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    return channel;
}

bool PrivateChannel::readExactly(char *data, qint64 size) const
{
    qint64 done = 0;
    while (done < size) {
        const auto got = ::read(m_in, data + done, static_cast<unsigned>(size - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

bool PrivateChannel::writeAll(const QByteArray &bytes) const
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const auto written = ::write(m_out, bytes.constData() + done, static_cast<unsigned>(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}
