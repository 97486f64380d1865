#pragma once

#include "DynamicColor.h"
#include "AccentTheme.h"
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

} // namespace QB
