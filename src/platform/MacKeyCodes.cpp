#include "MacKeyCodes.h"

#include <Qt>

#include <algorithm>
#include <iterator>

namespace {

using MacKeyCodes::Key;

// Main-row keys come before the keypad, so a Qt key finds the main row first.
constexpr Key kTable[] = {
    {0x00, 0x61, Qt::Key_A}, {0x0B, 0x62, Qt::Key_B}, {0x08, 0x63, Qt::Key_C}, {0x02, 0x64, Qt::Key_D},
    {0x0E, 0x65, Qt::Key_E}, {0x03, 0x66, Qt::Key_F}, {0x05, 0x67, Qt::Key_G}, {0x04, 0x68, Qt::Key_H},
    {0x22, 0x69, Qt::Key_I}, {0x26, 0x6a, Qt::Key_J}, {0x28, 0x6b, Qt::Key_K}, {0x25, 0x6c, Qt::Key_L},
    {0x2E, 0x6d, Qt::Key_M}, {0x2D, 0x6e, Qt::Key_N}, {0x1F, 0x6f, Qt::Key_O}, {0x23, 0x70, Qt::Key_P},
    {0x0C, 0x71, Qt::Key_Q}, {0x0F, 0x72, Qt::Key_R}, {0x01, 0x73, Qt::Key_S}, {0x11, 0x74, Qt::Key_T},
    {0x20, 0x75, Qt::Key_U}, {0x09, 0x76, Qt::Key_V}, {0x0D, 0x77, Qt::Key_W}, {0x07, 0x78, Qt::Key_X},
    {0x10, 0x79, Qt::Key_Y}, {0x06, 0x7a, Qt::Key_Z},
    {0x1D, 0x30, Qt::Key_0}, {0x12, 0x31, Qt::Key_1}, {0x13, 0x32, Qt::Key_2}, {0x14, 0x33, Qt::Key_3},
    {0x15, 0x34, Qt::Key_4}, {0x17, 0x35, Qt::Key_5}, {0x16, 0x36, Qt::Key_6}, {0x1A, 0x37, Qt::Key_7},
    {0x1C, 0x38, Qt::Key_8}, {0x19, 0x39, Qt::Key_9},
    {0x31, 0x20, Qt::Key_Space},
    {0x24, 0xff0d, Qt::Key_Return},
    {0x30, 0xff09, Qt::Key_Tab},
    {0x33, 0xff08, Qt::Key_Backspace},
    {0x35, 0xff1b, Qt::Key_Escape},
    {0x75, 0xffff, Qt::Key_Delete},
    {0x72, 0xff63, Qt::Key_Insert},  // Help sits where PC keyboards have Insert
    {0x73, 0xff50, Qt::Key_Home},
    {0x77, 0xff57, Qt::Key_End},
    {0x74, 0xff55, Qt::Key_PageUp},
    {0x79, 0xff56, Qt::Key_PageDown},
    {0x7B, 0xff51, Qt::Key_Left},
    {0x7C, 0xff53, Qt::Key_Right},
    {0x7D, 0xff54, Qt::Key_Down},
    {0x7E, 0xff52, Qt::Key_Up},
    {0x1B, 0x2d, Qt::Key_Minus},
    {0x18, 0x3d, Qt::Key_Equal},
    {0x21, 0x5b, Qt::Key_BracketLeft},
    {0x1E, 0x5d, Qt::Key_BracketRight},
    {0x2A, 0x5c, Qt::Key_Backslash},
    {0x29, 0x3b, Qt::Key_Semicolon},
    {0x27, 0x27, Qt::Key_Apostrophe},
    {0x32, 0x60, Qt::Key_QuoteLeft},
    {0x2B, 0x2c, Qt::Key_Comma},
    {0x2F, 0x2e, Qt::Key_Period},
    {0x2C, 0x2f, Qt::Key_Slash},
    {0x0A, 0x3c, Qt::Key_Less},  // the extra key of ISO keyboards
    {0x7A, 0xffbe, Qt::Key_F1}, {0x78, 0xffbf, Qt::Key_F2}, {0x63, 0xffc0, Qt::Key_F3},
    {0x76, 0xffc1, Qt::Key_F4}, {0x60, 0xffc2, Qt::Key_F5}, {0x61, 0xffc3, Qt::Key_F6},
    {0x62, 0xffc4, Qt::Key_F7}, {0x64, 0xffc5, Qt::Key_F8}, {0x65, 0xffc6, Qt::Key_F9},
    {0x6D, 0xffc7, Qt::Key_F10}, {0x67, 0xffc8, Qt::Key_F11}, {0x6F, 0xffc9, Qt::Key_F12},
    {0x69, 0xffca, Qt::Key_F13}, {0x6B, 0xffcb, Qt::Key_F14}, {0x71, 0xffcc, Qt::Key_F15},
    {0x6A, 0xffcd, Qt::Key_F16}, {0x40, 0xffce, Qt::Key_F17}, {0x4F, 0xffcf, Qt::Key_F18},
    {0x50, 0xffd0, Qt::Key_F19}, {0x5A, 0xffd1, Qt::Key_F20},
    // Keypad.
    {0x52, 0xffb0, Qt::Key_0}, {0x53, 0xffb1, Qt::Key_1}, {0x54, 0xffb2, Qt::Key_2},
    {0x55, 0xffb3, Qt::Key_3}, {0x56, 0xffb4, Qt::Key_4}, {0x57, 0xffb5, Qt::Key_5},
    {0x58, 0xffb6, Qt::Key_6}, {0x59, 0xffb7, Qt::Key_7}, {0x5B, 0xffb8, Qt::Key_8},
    {0x5C, 0xffb9, Qt::Key_9},
    {0x41, 0xffae, Qt::Key_Period},
    {0x43, 0xffaa, Qt::Key_Asterisk},
    {0x45, 0xffab, Qt::Key_Plus},
    {0x4E, 0xffad, Qt::Key_Minus},
    {0x4B, 0xffaf, Qt::Key_Slash},
    {0x51, 0xffbd, Qt::Key_Equal},
    {0x4C, 0xff8d, Qt::Key_Enter},
    {0x47, 0xff7f, Qt::Key_NumLock},  // keypad Clear sits where PC keyboards have Num Lock
    // Modifier keys: Command is Control here, Control is Super and Option is
    // Alt. Qt does not tell the right-hand keys apart (no Qt key of their own).
    {0x37, 0xffe3, Qt::Key_Control}, {0x36, 0xffe4, 0},
    {0x38, 0xffe1, Qt::Key_Shift}, {0x3C, 0xffe2, 0},
    {0x3A, 0xffe9, Qt::Key_Alt}, {0x3D, 0xffea, 0},
    {0x3B, 0xffeb, Qt::Key_Super_L}, {0x3E, 0xffec, Qt::Key_Super_R},
    {0x39, 0xffe5, Qt::Key_CapsLock},
};

// Keysyms that some layouts put on a modifier key in place of the usual one.
constexpr struct {
    quint32 keysym;
    quint32 virtualKey;
} kKeysymAliases[] = {
    {0xfe03, 0x3D},  // ISO_Level3_Shift (AltGr) on the right Alt key
    {0xffe7, 0x3A},  // Meta_L
    {0xffe8, 0x3D},  // Meta_R
};

constexpr quint32 kModifierKeys[] = {0x36, 0x37, 0x38, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E};

} // namespace

std::optional<Key> MacKeyCodes::byVirtualKey(quint32 virtualKey)
{
    for (const Key &k : kTable)
        if (k.virtualKey == virtualKey)
            return k;
    return std::nullopt;
}

std::optional<Key> MacKeyCodes::byKeysym(quint32 keysym)
{
    // Upper-case Latin letters are the same keys as their lower-case keysyms.
    if (keysym >= 'A' && keysym <= 'Z')
        keysym += 'a' - 'A';
    for (const Key &k : kTable)
        if (k.keysym == keysym)
            return k;
    for (const auto &alias : kKeysymAliases)
        if (alias.keysym == keysym)
            return byVirtualKey(alias.virtualKey);
    return std::nullopt;
}

bool MacKeyCodes::isModifierKey(quint32 virtualKey)
{
    return std::find(std::begin(kModifierKeys), std::end(kModifierKeys), virtualKey) != std::end(kModifierKeys);
}

bool MacKeyCodes::isFunctionKey(quint32 virtualKey)
{
    const auto key = byVirtualKey(virtualKey);
    return key && key->keysym >= 0xffbe && key->keysym <= 0xffe0;  // F1 to F35
}

bool MacKeyCodes::typesText(quint32 virtualKey)
{
    const auto key = byVirtualKey(virtualKey);
    if (!key)
        return false;
    // Latin-1 keysyms (letters, digits, symbols, space) and the keypad's
    // digits and operators.
    return key->keysym < 0x100 || (key->keysym >= 0xffaa && key->keysym <= 0xffb9) || key->keysym == 0xffbd;
}

std::optional<Key> MacKeyCodes::byQtKey(int qtKey)
{
    if (qtKey == 0)
        return std::nullopt;
    // Qt reports letters upper-case; a lower-case Latin letter means the same key.
    if (qtKey >= 'a' && qtKey <= 'z')
        qtKey -= 'a' - 'A';
    for (const Key &k : kTable)
        if (k.qtKey == qtKey)
            return k;
    return std::nullopt;
}
