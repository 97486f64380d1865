#pragma once

#include "ThemeSheet.h"

// The theme commands shared by the theme rows and the theme sheets. The
// panels that pick a file are the view's; these take the chosen path.
namespace ThemeActions {

// The theme the app theme id names: a built-in theme, a stored custom
// theme, or Classic for an id that names no stored theme.
CustomTheme themeInForce();

// Makes the theme the app theme and reports "settingChanged" (also when it
// already was).
void select(const QString &id);

// Reads, checks and stores the theme file at `path` under a new id and a
// unique name; the app theme stays. The sheet that reports the outcome.
ThemeSheet::Value importFile(const QString &path);

// The name the save panel proposes: the theme's name with "/" and ":" made
// "-", then ".quillbox-theme.json".
QString suggestedFileName(const CustomTheme &theme);

// Writes the theme file (all seventeen slots, no id) to `path` atomically,
// replacing a file there. On failure `error` says why and nothing is left.
bool exportTheme(const CustomTheme &theme, const QString &path, QString *error = nullptr);

} // namespace ThemeActions
