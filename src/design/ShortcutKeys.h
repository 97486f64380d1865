#pragma once

#include <QString>
#include <QStringList>

// The one spelling of keys in this program: how a shortcut is written in a
// hint, a menu, a button or on keycaps. Modifiers are the words "Ctrl",
// "Alt", "Shift", "Super" (drawn in the order of
// AppSettings::modifierLabels); named keys are words ("Enter", "Backspace",
// "Tab", "Esc", …) and key glyphs read as those words.
namespace ShortcutKeys {

// One key as it is written here: "⌫" is "Backspace", "↩" and "Return" are
// "Enter", "⌘" is "Ctrl"; any other label stands as given.
QString label(const QString &key);

// The keycaps of a shortcut ("Ctrl+Shift+Space", "⇧⌘↩", "Ctrl Enter"), in the
// order they are drawn. Each modifier (a glyph "⌃⌥⇧⌘" or a whole word
// "Super", "Ctrl", "Alt", "Shift", with its "+" or space joint) is a keycap
// of its own, written as its word; everything else, joined in its order, is
// the last keycap, written by `label`. Modifiers keep their order among equals.
QStringList split(const QString &displayString);

// The shortcut as text: its keycaps joined by "+" ("Ctrl+Backspace").
QString text(const QString &shortcut);

} // namespace ShortcutKeys
