#pragma once

#include <QString>
#include <QStringList>

// The keycaps of a hotkey's display text ("Ctrl+Shift+Space"), in the order
// they are drawn: the modifiers in the order of AppSettings::modifierLabels,
// then the key.
namespace ShortcutKeys {

// Each modifier (a glyph "⌃⌥⇧⌘" or a whole word "Super", "Ctrl", "Alt",
// "Shift", with its "+" joint) is a keycap of its own, written as its word;
// everything else, joined in its order, is the last keycap. Modifiers keep
// their order among equals.
QStringList split(const QString &displayString);

} // namespace ShortcutKeys
