#pragma once

#include "Service.h"

#include <memory>

// Synthetic keystrokes into the window that has the focus.
class KeySynthesizer
{
public:
    virtual ~KeySynthesizer() = default;
    static KeySynthesizer &shared() { return PlatformService<KeySynthesizer>::instance(); }
    static std::unique_ptr<KeySynthesizer> createDefault();

    // Sends the paste keystroke (Command-V, that is Control+V here).
    virtual bool sendPaste() = 0;
    // Sends the copy keystroke (Control+C).
    virtual bool sendCopy() = 0;
};
