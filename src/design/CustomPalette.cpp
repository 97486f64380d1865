#include "CustomPalette.h"

#include <cmath>

namespace {

quint32 channel(quint32 rgb, int shift) { return (rgb >> shift) & 0xFF; }

DynamicColor pairColor(const ThemeColorPair &p) { return {p.light, p.dark}; }

DynamicColor soft(const CustomTheme &theme, ThemeToken token)
{
    const ThemeColorPair t = theme.pair(token);
    const ThemeColorPair w = theme.pair(ThemeToken::window);
    return {ThemeColorMath::mix(t.light, w.light, 0.14), ThemeColorMath::mix(t.dark, w.dark, 0.20)};
}

QColor fixedColor(quint32 rgb) { return DynamicColor::fixed(rgb).resolve(false); }

std::optional<QBCustomPalette> &activePalette()
{
    static std::optional<QBCustomPalette> palette;
    return palette;
}

} // namespace

quint32 ThemeColorMath::mix(quint32 a, quint32 b, double t)
{
    quint32 out = 0;
    for (int shift : {16, 8, 0}) {
        const double v = t * (channel(a, shift) / 255.0) + (1.0 - t) * (channel(b, shift) / 255.0);
        const quint32 c = v < 0 ? 0 : quint32(std::round(std::min(v, 1.0) * 255.0));
        out |= c << shift;
    }
    return out;
}

double ThemeColorMath::luminance(quint32 rgb)
{
    auto linear = [](quint32 c) {
        const double v = c / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(channel(rgb, 16)) + 0.7152 * linear(channel(rgb, 8)) + 0.0722 * linear(channel(rgb, 0));
}

double ThemeColorMath::contrastRatio(double l1, double l2)
{
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

quint32 ThemeColorMath::readable(quint32 fg, quint32 bg)
{
    const double lb = luminance(bg);
    if (contrastRatio(luminance(fg), lb) >= 4.5)
        return fg;
    const quint32 target = lb > 0.4 ? 0x000000 : 0xFFFFFF;
    quint32 candidate = fg;
    for (int k = 1; k <= 10; ++k) {
        candidate = mix(target, fg, 0.08 * k);
        if (contrastRatio(luminance(candidate), lb) >= 4.5)
            return candidate;
    }
    return candidate;
}

quint32 ThemeColorMath::onAccent(quint32 accent)
{
    const double l = luminance(accent);
    const double withWhite = 1.05 / (l + 0.05);
    const double withBlack = (l + 0.05) / 0.05;
    return withWhite >= withBlack ? 0xFFFFFF : 0x000000;
}

DynamicColor ThemePalette::softColor(ThemeToken token) const { return soft(theme, token); }

quint32 ThemePalette::onAccent(bool dark) const
{
    const ThemeColorPair a = theme.pair(ThemeToken::accent);
    return ThemeColorMath::onAccent(dark ? a.dark : a.light);
}

QColor ThemePalette::fixed(ThemeToken token, bool dark) const
{
    const ThemeColorPair p = theme.pair(token);
    return fixedColor(dark ? p.dark : p.light);
}

QColor ThemePalette::fixedSoft(ThemeToken token, bool dark) const
{
    return fixedColor(soft(theme, token).value(dark));
}

QBCustomPalette::QBCustomPalette(const CustomTheme &theme)
{
    const ThemeColorPair window = theme.pair(ThemeToken::window);
    const ThemeColorPair fieldPair = theme.pair(ThemeToken::field);
    const ThemeColorPair raisedPair = theme.pair(ThemeToken::raised);
    const ThemeColorPair accentPair = theme.pair(ThemeToken::accent);

    win = pairColor(window);
    side = pairColor(theme.pair(ThemeToken::sidebar));
    content = pairColor(theme.pair(ThemeToken::content));
    raised = pairColor(raisedPair);
    field = pairColor(fieldPair);
    line = pairColor(theme.pair(ThemeToken::line));
    line2 = pairColor(theme.pair(ThemeToken::lineStrong));
    keycap = {ThemeColorMath::mix(fieldPair.light, raisedPair.light, 0.5),
              ThemeColorMath::mix(fieldPair.dark, raisedPair.dark, 0.5)};
    text = pairColor(theme.pair(ThemeToken::text));
    text2 = pairColor(theme.pair(ThemeToken::text2));
    text3 = pairColor(theme.pair(ThemeToken::text3));
    accent = pairColor(accentPair);
    accentSoft = soft(theme, ThemeToken::accent);
    accentText = {ThemeColorMath::readable(accentPair.light, window.light),
                  ThemeColorMath::readable(accentPair.dark, window.dark)};
    accentLine = {ThemeColorMath::mix(accentPair.light, window.light, 0.35),
                  ThemeColorMath::mix(accentPair.dark, window.dark, 0.45)};
    const quint32 onLight = ThemeColorMath::onAccent(accentPair.light);
    const quint32 onDark = ThemeColorMath::onAccent(accentPair.dark);
    onAccent = {onLight, onDark};
    onAccentDim = {onLight, onDark, 0.75, 0.75};
    typeText = pairColor(theme.pair(ThemeToken::typeText));
    typeLink = pairColor(theme.pair(ThemeToken::typeLink));
    typeCode = pairColor(theme.pair(ThemeToken::typeCode));
    typeImage = pairColor(theme.pair(ThemeToken::typeImage));
    typeColor = pairColor(theme.pair(ThemeToken::typeColor));
    typeFile = pairColor(theme.pair(ThemeToken::typeFile));
    typeTextSoft = soft(theme, ThemeToken::typeText);
    typeLinkSoft = soft(theme, ThemeToken::typeLink);
    typeCodeSoft = soft(theme, ThemeToken::typeCode);
    typeImageSoft = soft(theme, ThemeToken::typeImage);
    typeColorSoft = soft(theme, ThemeToken::typeColor);
    typeFileSoft = soft(theme, ThemeToken::typeFile);
    nsContent = content;
    nsText = text;
}

const QBCustomPalette *QBCustomPalette::active()
{
    const auto &p = activePalette();
    return p ? &*p : nullptr;
}

void QBCustomPalette::setActive(std::optional<QBCustomPalette> palette) { activePalette() = std::move(palette); }
