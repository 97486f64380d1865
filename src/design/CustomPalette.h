#pragma once

#include "DynamicColor.h"
#include "ThemeModel.h"

#include <optional>

// Pure colour arithmetic on 0xRRGGBB values.
namespace ThemeColorMath {
// t·a + (1 − t)·b per channel.
quint32 mix(quint32 a, quint32 b, double t);
// WCAG 2.0 relative luminance, 0 … 1.
double luminance(quint32 rgb);
// (max + 0.05) / (min + 0.05) of two luminances, 1 … 21.
double contrastRatio(double l1, double l2);
// fg, or fg pushed toward black or white until it reads as text on bg.
quint32 readable(quint32 fg, quint32 bg);
// White or black, whichever contrasts better with the accent (a tie: white).
quint32 onAccent(quint32 accent);
} // namespace ThemeColorMath

// A read-only view of one theme for previews; missing slots take the base
// family's defaults.
struct ThemePalette {
    CustomTheme theme;

    // The token blended into the window colour: 14 % light, 20 % dark.
    DynamicColor softColor(ThemeToken token) const;
    quint32 onAccent(bool dark) const;
    QColor fixed(ThemeToken token, bool dark) const;
    QColor fixedSoft(ThemeToken token, bool dark) const;
};

// The ready-made colours of one custom theme, computed once.
struct QBCustomPalette {
    explicit QBCustomPalette(const CustomTheme &theme);

    DynamicColor win, side, content, raised, field, line, line2, keycap;
    DynamicColor text, text2, text3;
    DynamicColor accent, accentSoft, accentText, accentLine, onAccent, onAccentDim;
    DynamicColor typeText, typeLink, typeCode, typeImage, typeColor, typeFile;
    DynamicColor typeTextSoft, typeLinkSoft, typeCodeSoft, typeImageSoft, typeColorSoft, typeFileSoft;
    // For text views that take the content background and text colour.
    DynamicColor nsContent, nsText;

    bool operator==(const QBCustomPalette &) const = default;

    // The palette of the custom theme in force; none while a built-in
    // family is in force. Only the theme store sets it.
    static const QBCustomPalette *active();
    static void setActive(std::optional<QBCustomPalette> palette);
};
