/* Starts a program on the X display of $DISPLAY and reports how long it took until its first
 * top-level window was mapped, and its resident memory a while after that.
 *
 *   mapwatch [-w MS] [-t TIMEOUT_MS] -- PROGRAM [ARGS...]
 *
 * Prints one line "map_ms=<ms> rss_kb=<kB>" and ends the program. The clock starts just before
 * the fork; the window counts as the program's when its _NET_WM_PID is the child's pid. Run it
 * on a screen without a window manager, so that the map of a top-level window reaches the root
 * window's substructure events. Exit status 0 on success, 1 when no window appeared in time. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

static long window_pid(Display *display, Window window, Atom pidAtom)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data)
            == Success
        && data && count == 1 && format == 32)
        pid = (long)*(unsigned long *)data;
    if (data)
        XFree(data);
    return pid;
}

static long rss_kb(pid_t pid)
{
    char path[64], line[256];
    long value = -1;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *file = fopen(path, "r");
    if (!file)
        return -1;
    while (fgets(line, sizeof line, file))
        if (strncmp(line, "VmRSS:", 6) == 0)
            value = strtol(line + 6, NULL, 10);
    fclose(file);
    return value;
}

static int ignore_errors(Display *display, XErrorEvent *event)
{
    (void)display;
    (void)event;
    return 0; /* a window may be gone before its property is read */
}

int main(int argc, char **argv)
{
    int waitMs = 1000, timeoutMs = 30000, first = 1;
    while (first < argc && strcmp(argv[first], "--") != 0) {
        if (strcmp(argv[first], "-w") == 0 && first + 1 < argc)
            waitMs = atoi(argv[++first]);
        else if (strcmp(argv[first], "-t") == 0 && first + 1 < argc)
            timeoutMs = atoi(argv[++first]);
        else {
            fprintf(stderr, "usage: mapwatch [-w MS] [-t TIMEOUT_MS] -- PROGRAM [ARGS...]\n");
            return 2;
        }
        ++first;
    }
    if (first + 1 >= argc) {
        fprintf(stderr, "usage: mapwatch [-w MS] [-t TIMEOUT_MS] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    Display *display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "mapwatch: cannot open the display\n");
        return 2;
    }
    XSetErrorHandler(ignore_errors);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        execvp(argv[first + 1], argv + first + 1);
        fprintf(stderr, "mapwatch: cannot start %s: %s\n", argv[first + 1], strerror(errno));
        _exit(127);
    }

    double mapped = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0 && now_ms() - start < timeoutMs) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect
                && window_pid(display, event.xmap.window, pidAtom) == child) {
                mapped = now_ms() - start;
                break;
            }
        }
        if (mapped >= 0 || waitpid(child, NULL, WNOHANG) == child)
            break;
        struct pollfd p = {fd, POLLIN, 0};
        poll(&p, 1, 20);
    }
    long rss = -1;
    if (mapped >= 0) {
        struct timespec pause = {waitMs / 1000, (waitMs % 1000) * 1000000L};
        nanosleep(&pause, NULL);
        rss = rss_kb(child);
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    if (mapped < 0) {
        fprintf(stderr, "mapwatch: no window of the program was mapped\n");
        return 1;
    }
    printf("map_ms=%.1f rss_kb=%ld\n", mapped, rss);
    return 0;
}
