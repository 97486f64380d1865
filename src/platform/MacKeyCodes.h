#pragma once

#include <QString>

#include <optional>

// Shortcut settings keep macOS virtual key codes (positions of the ANSI
// layout) and Carbon modifier masks. This table translates them to X keysyms
// and Qt keys and back; the X backend turns keysyms into the key codes of the
// keyboard in use.
namespace MacKeyCodes {

// Carbon modifier masks, summed in a stored modifiers value.
inline constexpr quint32 commandKey = 0x100;  // Control here
inline constexpr quint32 shiftKey = 0x200;    // Shift
inline constexpr quint32 optionKey = 0x800;   // Alt
inline constexpr quint32 controlKey = 0x1000; // Super

struct Key {
    quint32 virtualKey;  // macOS virtual key code
    quint32 keysym;      // X keysym
    int qtKey;           // Qt::Key
};

// The entry of a virtual key code; nothing for a code the table lacks.
std::optional<Key> byVirtualKey(quint32 virtualKey);
// The entry of a Qt key (letters in either case); nothing when unknown.
std::optional<Key> byQtKey(int qtKey);

} // namespace MacKeyCodes
