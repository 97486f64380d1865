#pragma once

#include "Service.h"

#include <QString>

#include <memory>

// Synthetic keystrokes into the window that has the focus.
class KeySynthesizer
{
public:
    // The keystrokes that paste in an application.
    enum class PasteKeys {
        controlV,       // applications at large
        controlShiftV,  // terminal emulators: Control+V goes to the program they run
        shiftInsert,    // the xterm family: pastes the PRIMARY selection
    };

    virtual ~KeySynthesizer() = default;
    static KeySynthesizer &shared() { return PlatformService<KeySynthesizer>::instance(); }
    static std::unique_ptr<KeySynthesizer> createDefault();

    // The paste keystroke a window takes, by its WM_CLASS (instance and
    // class name, either matched without regard to case).
    static PasteKeys pasteKeysFor(const QString &instance, const QString &className);

    // Sends a paste keystroke (Command-V, that is Control+V here, unless
    // the target takes another).
    virtual bool sendPaste(PasteKeys keys = PasteKeys::controlV) = 0;
    // Sends the copy keystroke (Control+C).
    virtual bool sendCopy() = 0;
};
