#include "app/KeyIndicators.h"

#include <QGuiApplication>
#include <QStringList>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QLibrary>
#endif

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// libX11 is loaded when needed rather than linked: the program also runs without X (Wayland,
// offscreen), and then the locks are simply unknown. Declared here with the plain types of
// Xlib's ABI (Display *, Atom = unsigned long, Bool = int).
using XInternAtomFn = unsigned long (*)(void *display, const char *name, int onlyIfExists);
using XkbGetNamedIndicatorFn = int (*)(void *display, unsigned long name, int *index, int *state, void *map, int *real);

struct X11Keyboard {
    XInternAtomFn internAtom = nullptr;
    XkbGetNamedIndicatorFn namedIndicator = nullptr;

    static const X11Keyboard &instance()
    {
        static const X11Keyboard keyboard = [] {
            X11Keyboard k;
            QLibrary x11(QStringLiteral("X11"), 6);
            if (x11.load()) {
                k.internAtom = reinterpret_cast<XInternAtomFn>(x11.resolve("XInternAtom"));
                k.namedIndicator = reinterpret_cast<XkbGetNamedIndicatorFn>(x11.resolve("XkbGetNamedIndicator"));
            }
            return k;
        }();
        return keyboard;
    }
};

void *x11Display()
{
    auto *app = qGuiApp;
    if (!app || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
#if QT_CONFIG(xcb)
    if (auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>())
        return x11->display();
#endif
    return nullptr;
}

std::optional<bool> x11Indicator(void *display, const char *name)
{
    const X11Keyboard &k = X11Keyboard::instance();
    if (!k.internAtom || !k.namedIndicator)
        return std::nullopt;
    const unsigned long atom = k.internAtom(display, name, 1);
    if (atom == 0)
        return std::nullopt;
    int state = 0;
    if (!k.namedIndicator(display, atom, nullptr, &state, nullptr, nullptr))
        return std::nullopt;
    return state != 0;
}
#endif

} // namespace

KeyLockStates readKeyLocks()
{
    KeyLockStates locks;
#if defined(Q_OS_WIN)
    locks.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
    locks.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    locks.scrollLock = (GetKeyState(VK_SCROLL) & 1) != 0;
    locks.overwrite = (GetKeyState(VK_INSERT) & 1) != 0;
#elif defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (void *display = x11Display()) {
        locks.capsLock = x11Indicator(display, "Caps Lock");
        locks.numLock = x11Indicator(display, "Num Lock");
        locks.scrollLock = x11Indicator(display, "Scroll Lock");
    }
#endif
    return locks;
}

QString keyIndicatorText(const KeyLockStates &locks, bool overwrite)
{
    QStringList parts;
    if (locks.capsLock.value_or(false))
        parts << QStringLiteral("CAPS");
    if (locks.numLock.value_or(false))
        parts << QStringLiteral("NUM");
    if (locks.scrollLock.value_or(false))
        parts << QStringLiteral("SCRL");
    parts << (overwrite ? QStringLiteral("OVR") : QStringLiteral("INS"));
    return parts.join(QStringLiteral("  "));
}
