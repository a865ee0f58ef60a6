#pragma once

#include <QString>

#include <optional>

// The keyboard indicators of the status bar: Caps Lock, Num Lock, Scroll Lock and the insert
// or overwrite mode. Widget-free: the window's panel asks readKeyLocks() and shows
// keyIndicatorText().
struct KeyLockStates {
    // Empty where the platform cannot tell (Wayland, a display without the keyboard
    // extension, no display at all).
    std::optional<bool> capsLock;
    std::optional<bool> numLock;
    std::optional<bool> scrollLock;
    // The system's own Insert toggle where there is one (Windows); elsewhere the window keeps
    // the mode itself from the Insert presses it sees.
    std::optional<bool> overwrite;

    friend bool operator==(const KeyLockStates &, const KeyLockStates &) = default;
};

// The present states as the platform reports them: the keyboard LEDs through the X keyboard
// extension under X11, GetKeyState on Windows, nothing elsewhere.
KeyLockStates readKeyLocks();

// The panel's text: "CAPS", "NUM" and "SCRL" for each lock that is on, then "INS" or "OVR",
// separated by two spaces. A lock that is off or unknown is left out.
QString keyIndicatorText(const KeyLockStates &locks, bool overwrite);
