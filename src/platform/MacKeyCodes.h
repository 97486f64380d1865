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
    int qtKey;           // Qt::Key; 0 where Qt has none (right-hand modifiers)
};

// The entry of a virtual key code; nothing for a code the table lacks.
std::optional<Key> byVirtualKey(quint32 virtualKey);
// The entry of a Qt key (letters in either case); nothing when unknown.
std::optional<Key> byQtKey(int qtKey);
// The entry of an X keysym as the unshifted level of a key reports it
// (letters in either case); nothing when unknown.
std::optional<Key> byKeysym(quint32 keysym);

// The key of a key event: on X11 the first level of its X key code (so
// Shift+1 is still the 1 key), else (or when the key code names no key
// here) its Qt key.
std::optional<Key> byNativeKey(quint32 nativeScanCode, int qtKey);

// The eight modifier keys (left and right Command, Shift, Option, Control);
// Caps Lock is none of them.
bool isModifierKey(quint32 virtualKey);
// F1 and the function keys after it.
bool isFunctionKey(quint32 virtualKey);
// Keys that type a character: letters, digits, symbols, space and the
// keypad's digits and operators.
bool typesText(quint32 virtualKey);

} // namespace MacKeyCodes
