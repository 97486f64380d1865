#pragma once

#include "DynamicColor.h"
#include "settings/AccentTheme.h"
#include "Palettes.h"

#include <QString>

// The colour tokens: each read answers with the colour of the theme in force
// (the active custom palette's member, else the member of the playful or the
// classic palette; for the accent tokens under the classic family the
// variant of the chosen accent). Nothing is cached per token.
namespace QB {

DynamicColor win();
DynamicColor side();
DynamicColor content();
DynamicColor raised();
DynamicColor field();
DynamicColor line();
DynamicColor line2();
DynamicColor keycap();
DynamicColor text();
DynamicColor text2();
DynamicColor text3();
DynamicColor onAccent();
DynamicColor onAccentDim();
DynamicColor gray();
DynamicColor graySoft();
DynamicColor teal();
DynamicColor tealSoft();
DynamicColor green();
DynamicColor greenSoft();
DynamicColor purple();
DynamicColor purpleSoft();
DynamicColor yellow();
DynamicColor yellowSoft();
// The family's own colours, which a custom theme leaves alone.
DynamicColor red();
DynamicColor redSoft();
DynamicColor blue();
DynamicColor blueSoft();
DynamicColor orange();
DynamicColor orangeSoft();
DynamicColor magenta();
DynamicColor magentaSoft();
DynamicColor well();
// The accent.
DynamicColor accent();
DynamicColor accentSoft();
DynamicColor accentLine();
DynamicColor accentText();

// The four accent colours of a classic accent choice.
AccentVariants classicAccent(AccentTheme accent);

// The least contrast a label under 18 px keeps against the fill it sits on.
inline constexpr double minimumLabelContrast = 4.5;
// Contrast of `label` drawn over the opaque `fill` in one appearance, the
// label's alpha blended in.
double contrast(const DynamicColor &label, const DynamicColor &fill, bool dark);
// White or `nearBlack`, whichever contrasts more with `fill`, per appearance.
DynamicColor labelOn(const DynamicColor &fill, quint32 nearBlack);
// `label` with its alpha raised, per appearance, as far as it takes to keep
// minimumLabelContrast over `fill` (opaque at most).
DynamicColor legibleOn(const DynamicColor &label, const DynamicColor &fill);

} // namespace QB
