#pragma once

#include <QStringList>
#include <QtGlobal>

#include <optional>

// What the shortcut recorder does with the keys while it records, free of
// any view. Key codes are macOS virtual key codes and modifiers Carbon masks
// (command 0x100 = Ctrl here, shift 0x200, option 0x800 = Alt, control
// 0x1000 = Super), as the hotkey settings keep them. `flags` are the
// modifiers held after the event, as such a mask.
class ShortcutRecorderEngine
{
public:
    struct Result {
        enum Kind {
            none,     // nothing to do; the event is kept
            passOn,   // not recording: the event goes on to others
            record,   // keyCode and modifiers are the new shortcut
            cancel,   // Escape alone: the shortcut stays
            refuse,   // a combination no hotkey may take; recording goes on
        };
        Kind kind = none;
        quint32 keyCode = 0;
        quint32 modifiers = 0;
        bool operator==(const Result &) const = default;
    };

    static constexpr quint32 escapeKey = 53;
    static constexpr quint32 allModifiers = 0x100 | 0x200 | 0x800 | 0x1000;

    bool isRecording() const { return m_recording; }
    void setRecording(bool recording) { m_recording = recording; }
    // The modifier key pressed on its own and not reported yet.
    std::optional<quint32> pendingModifier() const { return m_pending; }

    // A key went down.
    Result keyDown(quint32 keyCode, quint32 flags);
    // A modifier key (or Caps Lock) went down or up.
    Result flagsChanged(quint32 keyCode, quint32 flags);

    // Whether a combination may become a global hotkey. A hotkey is a key
    // grab on the whole display, so a key that types or edits text may not be
    // one on its own or with Shift alone: it needs Ctrl, Alt or Super. Function
    // keys, and a modifier key on its own (modifiers 0), may stand alone.
    static bool isAllowed(quint32 keyCode, quint32 modifiers);

    // The key caps of a shortcut: the modifiers held in the program's one
    // order (AppSettings::hotkeyLabels), then the key's label.
    static QStringList keyParts(quint32 keyCode, quint32 modifiers);

private:
    bool m_recording = false;
    std::optional<quint32> m_pending;
};
