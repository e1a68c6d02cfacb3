#pragma once

#include <QString>

// Facts about the PC and the few things the program asks of the desktop.
class System {
public:
    struct KeyState {
        bool toggledOn = false; // the key's lock is on
        bool down = false;      // the key is held down now
    };

    virtual ~System() = default;

    virtual int mouseButtons() = 0;
    virtual bool touchScreenPresent() = 0;
    virtual KeyState capsLock() = 0;

    virtual QString userName() = 0;
    virtual QString hostName() = 0;
    // First non-loopback IPv4 address, or empty.
    virtual QString localIp() = 0;

    // Opens an http or https address in the browser; other schemes are refused.
    virtual bool openUrl(const QString& url) = 0;
    // Starts the on-screen keyboard above the program, or shows the one that runs
    // already; false when none is installed or it cannot be started.
    virtual bool startOnScreenKeyboard() = 0;
    // Hides the keyboard found on this display, whoever showed it (an earlier run of the
    // program too): it outlives the program.
    virtual void hideOnScreenKeyboard() = 0;
    // The same as the program ends, within a short, bounded while.
    virtual void hideOnScreenKeyboardBeforeEnd() = 0;
};
