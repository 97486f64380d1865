#pragma once

#include "settings/AccentTheme.h"

#include <QColor>
#include <QString>

// What the design system adds to the classic accent choice.
namespace AccentThemes {

// The accent stored under "accentTheme", read anew on every call: none,
// "blue" and any text that names no accent give quill.
AccentTheme current();
// "Quill Blue" for quill, else the raw value capitalised.
QString displayName(AccentTheme accent);
// The swatch that stands for the choice in the settings (not a token).
QColor color(AccentTheme accent);

} // namespace AccentThemes
