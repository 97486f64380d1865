#include "Tokens.h"

#include "CustomPalette.h"
#include "Accent.h"

#include <algorithm>

namespace {

bool playful() { return AppTheme::current() == AppTheme::playful; }

// Rule 1: the custom palette's member, else the family's.
DynamicColor themed(DynamicColor QBCustomPalette::*custom, DynamicColor FamilyPalette::*member)
{
    if (const QBCustomPalette *c = QBCustomPalette::active())
        return c->*custom;
    return QB::family(playful()).*member;
}

// Rule 2: the family's member whatever theme is in force.
DynamicColor familyOwn(DynamicColor FamilyPalette::*member) { return QB::family(playful()).*member; }

DynamicColor accentToken(DynamicColor QBCustomPalette::*custom, DynamicColor PlayfulPalette::*coral,
                         DynamicColor AccentVariants::*variant)
{
    if (const QBCustomPalette *c = QBCustomPalette::active())
        return c->*custom;
    if (playful())
        return QB::P.*coral;
    return QB::classicAccent(AccentThemes::current()).*variant;
}

} // namespace

AccentVariants QB::classicAccent(AccentTheme accent)
{
    switch (accent) {
    case AccentTheme::quill:
        break;
    case AccentTheme::orange:
        return {{0xC4530A, 0xF5944F}, C.orangeSoft, {0xF2C9AA, 0x5E3A1E}, C.orange};
    case AccentTheme::purple:
        return {{0x7550C8, 0xB69CF2}, C.purpleSoft, {0xD5C6F2, 0x4B3C70}, {0x5E3FA3, 0xC8B3F5}};
    case AccentTheme::green:
        return {{0x2E8049, 0x7CCB93}, C.greenSoft, {0xB7DCC1, 0x2E5A3B}, {0x24663A, 0x9AD8AC}};
    case AccentTheme::rose:
        return {{0xC73A5A, 0xF58AA0}, {0xFBE4EA, 0x3C1E26}, {0xF2B9C6, 0x6A2E3C}, {0xA42E48, 0xF7A6B7}};
    case AccentTheme::gray:
        return {{0x5F5B55, 0xB3AEA6}, C.graySoft, {0xD4D0C9, 0x55514C}, {0x4A4743, 0xC9C5BE}};
    }
    return {{0x1F66D1, 0x4D9BFF}, {0xE3EDFB, 0x16243A}, {0xB8CFF2, 0x2C4A75}, {0x174FA8, 0x8DBFFF}};
}

DynamicColor QB::win() { return themed(&QBCustomPalette::win, &FamilyPalette::win); }
DynamicColor QB::side() { return themed(&QBCustomPalette::side, &FamilyPalette::side); }
DynamicColor QB::content() { return themed(&QBCustomPalette::content, &FamilyPalette::content); }
DynamicColor QB::raised() { return themed(&QBCustomPalette::raised, &FamilyPalette::raised); }
DynamicColor QB::field() { return themed(&QBCustomPalette::field, &FamilyPalette::field); }
DynamicColor QB::line() { return themed(&QBCustomPalette::line, &FamilyPalette::line); }
DynamicColor QB::line2() { return themed(&QBCustomPalette::line2, &FamilyPalette::line2); }
DynamicColor QB::keycap() { return themed(&QBCustomPalette::keycap, &FamilyPalette::keycap); }
DynamicColor QB::text() { return themed(&QBCustomPalette::text, &FamilyPalette::text); }
DynamicColor QB::text2() { return themed(&QBCustomPalette::text2, &FamilyPalette::text2); }
DynamicColor QB::text3() { return themed(&QBCustomPalette::text3, &FamilyPalette::text3); }
// Labels on the accent: a custom theme's own, else white or the family's dark
// label, whichever reads better on the accent in force; dimmed labels keep
// their alpha unless it makes them too faint to read.
DynamicColor QB::onAccent()
{
    if (const QBCustomPalette *c = QBCustomPalette::active())
        return c->onAccent;
    return labelOn(accent(), family(playful()).onAccent.dark);
}
DynamicColor QB::onAccentDim()
{
    if (const QBCustomPalette *c = QBCustomPalette::active())
        return legibleOn(c->onAccentDim, c->accent);
    const DynamicColor label = onAccent();
    const DynamicColor &dim = family(playful()).onAccentDim;
    return legibleOn({label.light, label.dark, dim.lightAlpha, dim.darkAlpha}, accent());
}
DynamicColor QB::gray() { return themed(&QBCustomPalette::typeText, &FamilyPalette::gray); }
DynamicColor QB::graySoft() { return themed(&QBCustomPalette::typeTextSoft, &FamilyPalette::graySoft); }
DynamicColor QB::teal() { return themed(&QBCustomPalette::typeLink, &FamilyPalette::teal); }
DynamicColor QB::tealSoft() { return themed(&QBCustomPalette::typeLinkSoft, &FamilyPalette::tealSoft); }
DynamicColor QB::green() { return themed(&QBCustomPalette::typeCode, &FamilyPalette::green); }
DynamicColor QB::greenSoft() { return themed(&QBCustomPalette::typeCodeSoft, &FamilyPalette::greenSoft); }
DynamicColor QB::purple() { return themed(&QBCustomPalette::typeImage, &FamilyPalette::purple); }
DynamicColor QB::purpleSoft() { return themed(&QBCustomPalette::typeImageSoft, &FamilyPalette::purpleSoft); }
DynamicColor QB::yellow() { return themed(&QBCustomPalette::typeFile, &FamilyPalette::yellow); }
DynamicColor QB::yellowSoft() { return themed(&QBCustomPalette::typeFileSoft, &FamilyPalette::yellowSoft); }
DynamicColor QB::red() { return familyOwn(&FamilyPalette::red); }
DynamicColor QB::redSoft() { return familyOwn(&FamilyPalette::redSoft); }
DynamicColor QB::blue() { return familyOwn(&FamilyPalette::blue); }
DynamicColor QB::blueSoft() { return familyOwn(&FamilyPalette::blueSoft); }
DynamicColor QB::orange() { return familyOwn(&FamilyPalette::orange); }
DynamicColor QB::orangeSoft() { return familyOwn(&FamilyPalette::orangeSoft); }
DynamicColor QB::magenta() { return familyOwn(&FamilyPalette::magenta); }
DynamicColor QB::magentaSoft() { return familyOwn(&FamilyPalette::magentaSoft); }
DynamicColor QB::well() { return familyOwn(&FamilyPalette::well); }

DynamicColor QB::accent()
{
    return accentToken(&QBCustomPalette::accent, &PlayfulPalette::coral, &AccentVariants::accent);
}
DynamicColor QB::accentSoft()
{
    return accentToken(&QBCustomPalette::accentSoft, &PlayfulPalette::coralSoft, &AccentVariants::accentSoft);
}
DynamicColor QB::accentLine()
{
    return accentToken(&QBCustomPalette::accentLine, &PlayfulPalette::coralLine, &AccentVariants::accentLine);
}
DynamicColor QB::accentText()
{
    return accentToken(&QBCustomPalette::accentText, &PlayfulPalette::coralText, &AccentVariants::accentText);
}

double QB::contrast(const DynamicColor &label, const DynamicColor &fill, bool dark)
{
    const quint32 under = fill.value(dark);
    const quint32 seen = ThemeColorMath::mix(label.value(dark), under, label.alpha(dark));
    return ThemeColorMath::contrastRatio(ThemeColorMath::luminance(seen), ThemeColorMath::luminance(under));
}

DynamicColor QB::labelOn(const DynamicColor &fill, quint32 nearBlack)
{
    const auto pick = [&](bool dark) {
        const double white = contrast(DynamicColor::fixed(0xFFFFFF), fill, dark);
        return white >= contrast(DynamicColor::fixed(nearBlack), fill, dark) ? 0xFFFFFFu : nearBlack;
    };
    return {pick(false), pick(true)};
}

DynamicColor QB::legibleOn(const DynamicColor &label, const DynamicColor &fill)
{
    DynamicColor out = label;
    for (bool dark : {false, true}) {
        double &alpha = dark ? out.darkAlpha : out.lightAlpha;
        while (alpha < 1.0 && contrast(out, fill, dark) < minimumLabelContrast)
            alpha = std::min(1.0, alpha + 0.01);
    }
    return out;
}
