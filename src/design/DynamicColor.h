#pragma once

#include <QColor>
#include <QString>

// A colour with one value for the light appearance and one for the dark
// appearance (0xRRGGBB sRGB, bits 24-31 ignored), each with its own alpha.
// Views resolve it for the appearance they are drawn in.
struct DynamicColor {
    quint32 light = 0;
    quint32 dark = 0;
    double lightAlpha = 1.0;
    double darkAlpha = 1.0;

    constexpr DynamicColor() = default;
    constexpr DynamicColor(quint32 l, quint32 d, double la = 1.0, double da = 1.0)
        : light(l), dark(d), lightAlpha(la), darkAlpha(da)
    {
    }
    // The same opaque colour in both appearances.
    static constexpr DynamicColor fixed(quint32 rgb) { return {rgb, rgb}; }

    bool operator==(const DynamicColor &) const = default;

    quint32 value(bool dark) const { return dark ? this->dark : light; }
    double alpha(bool dark) const { return dark ? darkAlpha : lightAlpha; }
    QColor resolve(bool dark) const;
};

// A colour from hex text: 3 digits (#RGB), 6 (#RRGGBB) or 8 (#AARRGGBB),
// leading and trailing non-alphanumerics ignored; anything else is opaque black.
QColor colorFromHex(const QString &text);
