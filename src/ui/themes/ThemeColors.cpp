#include "ThemeColors.h"

namespace {

QColor opaqueColor(quint32 rgb) { return DynamicColor::fixed(rgb).resolve(false); }

} // namespace

ThemeColors::ThemeColors(const CustomTheme &theme, bool dark, QObject *parent)
    : QObject(parent), m_palette{theme}, m_dark(dark)
{
}

void ThemeColors::setTheme(const CustomTheme &theme)
{
    if (theme == m_palette.theme)
        return;
    m_palette.theme = theme;
    Q_EMIT changed();
}

void ThemeColors::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT changed();
}

QColor ThemeColors::readableAccent(const CustomTheme &theme, bool dark)
{
    const ThemeColorPair accent = theme.pair(ThemeToken::accent);
    const ThemeColorPair window = theme.pair(ThemeToken::window);
    return opaqueColor(ThemeColorMath::readable(dark ? accent.dark : accent.light, dark ? window.dark : window.light));
}

QColor ThemeColors::onAccent() const { return opaqueColor(m_palette.onAccent(m_dark)); }
