#include "app/KeyIndicators.h"

#include <QGuiApplication>
#include <QStringList>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <QLibrary>

#include <algorithm>
#include <array>
#endif

namespace {

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
// libX11 is loaded when needed rather than linked: the program also runs without X (Wayland,
// offscreen), and then the locks are simply unknown. Declared here with the plain types of
// Xlib's ABI (Display *, Atom = unsigned long, Bool = int).
using XInternAtomsFn = int (*)(void *display, char **names, int count, int onlyIfExists, unsigned long *atoms);
using XkbGetNamedIndicatorFn = int (*)(void *display, unsigned long name, int *index, int *state, void *map, int *real);

struct X11Keyboard {
    XInternAtomsFn internAtoms = nullptr;
    XkbGetNamedIndicatorFn namedIndicator = nullptr;

    static const X11Keyboard &instance()
    {
        static const X11Keyboard keyboard = [] {
            X11Keyboard k;
            QLibrary x11(QStringLiteral("X11"), 6);
            if (x11.load()) {
                k.internAtoms = reinterpret_cast<XInternAtomsFn>(x11.resolve("XInternAtoms"));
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

// The atoms of the three lock indicators' names, asked of the display in one round trip and
// kept: the panel reads the locks twice a second, and every question is a round trip. Zero
// for a name the display does not have (asked again next time).
const std::array<unsigned long, 3> &indicatorAtoms(void *display)
{
    static std::array<unsigned long, 3> atoms{};
    static void *atomsDisplay = nullptr;
    if (atomsDisplay == display && std::all_of(atoms.cbegin(), atoms.cend(), [](unsigned long a) { return a != 0; }))
        return atoms;
    atomsDisplay = display;
    atoms.fill(0);
    const X11Keyboard &k = X11Keyboard::instance();
    char caps[] = "Caps Lock", num[] = "Num Lock", scroll[] = "Scroll Lock";
    char *names[] = {caps, num, scroll};
    k.internAtoms(display, names, 3, 1, atoms.data());
    return atoms;
}

std::optional<bool> x11Indicator(void *display, unsigned long atom)
{
    const X11Keyboard &k = X11Keyboard::instance();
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
    void *display = x11Display();
    if (display && X11Keyboard::instance().internAtoms && X11Keyboard::instance().namedIndicator) {
        const std::array<unsigned long, 3> &atoms = indicatorAtoms(display);
        locks.capsLock = x11Indicator(display, atoms[0]);
        locks.numLock = x11Indicator(display, atoms[1]);
        locks.scrollLock = x11Indicator(display, atoms[2]);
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
