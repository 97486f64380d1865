#pragma once

#include "Service.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Global hotkeys grabbed on the root window. Key codes and modifiers are the
// stored values: macOS virtual key codes and Carbon modifier masks
// (MacKeyCodes.h).
class HotkeyService : public QObject
{
    Q_OBJECT
public:
    // The registration status; the failures carry the X error they stand for.
    enum class Status {
        Ok = 0,
        InvalidKey = 2,       // BadValue: no such key on this keyboard
        AlreadyGrabbed = 10,  // BadAccess: another program (or hotkey) holds the combination
        Unavailable = 17,     // BadImplementation: no X display
    };

    static HotkeyService &shared() { return PlatformService<HotkeyService>::instance(); }
    static std::unique_ptr<HotkeyService> createDefault();

    // Registers (or replaces) the hotkey `id`; `signature` names its owner.
    // A combination that is registered under another id is refused.
    virtual Status registerHotkey(int id, const QString &signature, quint32 keyCode, quint32 modifiers) = 0;
    virtual void unregisterHotkey(int id) = 0;
    // Whether a combination could be registered now: it is registered under
    // an id of its own and let go at once.
    Status probe(quint32 keyCode, quint32 modifiers)
    {
        const Status status = registerHotkey(probeId, QStringLiteral("probe"), keyCode, modifiers);
        unregisterHotkey(probeId);
        return status;
    }
    static constexpr int probeId = -1;
    // Runs `action` with the grabs let go, then grabs the keys again: a
    // synthetic keystroke that is one of the hotkeys (Ctrl+Shift+V into a
    // terminal) must reach the window in front, not this program.
    virtual void withoutGrabs(const std::function<void()> &action) { action(); }
    // Whether the hotkey `id` keeps the keys typed from its press on (the
    // keyboard is grabbed at once, whatever the program is doing): they are
    // then the hotkey's action's to take with holdKeys(); keys it does not
    // take go where the focus is once it has run.
    virtual void holdKeysFromPress(int id, bool hold)
    {
        Q_UNUSED(id);
        Q_UNUSED(hold);
    }
    // Keeps the keys typed from now on (the keyboard is grabbed) until
    // `window` has the keyboard focus, then types them into it; at the latest
    // `limitMs` after it is on screen (time the program is too busy to notice
    // does not count), or at handKeysTo(). A window that a hotkey shows gets
    // the focus from the window manager a moment after it is on screen, and
    // what is typed meanwhile is its own.
    virtual void holdKeys(quint64 window, int limitMs)
    {
        Q_UNUSED(window);
        Q_UNUSED(limitMs);
    }
    // Ends the hold: the kept keys go to `window` (0: the window with the
    // focus), in the order they were typed.
    virtual void handKeysTo(quint64 window) { Q_UNUSED(window); }

Q_SIGNALS:
    // A registered hotkey was pressed (auto-repeat does not count).
    void activated(int id);
};
