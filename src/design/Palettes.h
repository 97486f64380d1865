#pragma once

#include "DynamicColor.h"

// The built-in palettes of the two families. Views never read them: they ask
// for tokens (Tokens.h), which pick the member of the palette in force.

// The members both families have.
struct FamilyPalette {
    DynamicColor win, side, content, raised, field, line, line2, keycap, well;
    DynamicColor text, text2, text3;
    DynamicColor blue, blueSoft, teal, tealSoft, orange, orangeSoft, magenta, magentaSoft;
    DynamicColor green, greenSoft, purple, purpleSoft, yellow, yellowSoft, red, redSoft;
    DynamicColor gray, graySoft;
    DynamicColor onAccent, onAccentDim;
};

// The playful palette adds its five families; coral is its accent.
struct PlayfulPalette : FamilyPalette {
    DynamicColor coral, coralSoft, coralText, coralLine;
    DynamicColor mint, mintSoft, mintText;
    DynamicColor lilac, lilacSoft, lilacText;
    DynamicColor sun, sunSoft, sunText;
    DynamicColor sky, skySoft, skyText;
};

// The four accent colours of one accent choice.
struct AccentVariants {
    DynamicColor accent, accentSoft, accentLine, accentText;
    bool operator==(const AccentVariants &) const = default;
};

namespace QB {

inline constexpr FamilyPalette C{
    .win{0xF6F5F2, 0x1E1D1C},
    .side{0xEEECE8, 0x252422},
    .content{0xFBFAF8, 0x191817},
    .raised{0xFFFEFC, 0x2B2A28},
    .field{0xEDEBE7, 0x2E2D2B},
    .line{0xE3E0DA, 0x353330},
    .line2{0xD4D0C9, 0x43403C},
    .keycap{0xF3F1ED, 0x2F2E2B},
    .well{0x000000, 0xFFFFFF, 0.04, 0.03},
    .text{0x1D1C1A, 0xEEECE8},
    .text2{0x67635D, 0xA8A39B},
    .text3{0x9B968E, 0x77726B},
    .blue{0x2C63C7, 0x7FA8F0},
    .blueSoft{0xE4ECF9, 0x1F2A3D},
    .teal{0x0B7285, 0x5CCFE0},
    .tealSoft{0xDDF1F4, 0x16302F},
    .orange{0xA0470B, 0xF5A365},
    .orangeSoft{0xFBEADC, 0x3A2616},
    .magenta{0xA2367F, 0xE58BD2},
    .magentaSoft{0xF8E6F3, 0x37202F},
    .green{0x2E8049, 0x7CCB93},
    .greenSoft{0xE3F1E6, 0x1D3024},
    .purple{0x7550C8, 0xB69CF2},
    .purpleSoft{0xEEE8F9, 0x2C2440},
    .yellow{0x94680A, 0xE5BE63},
    .yellowSoft{0xF8EFD6, 0x352B16},
    .red{0xC23A2E, 0xF08A7F},
    .redSoft{0xFAE5E2, 0x3A211E},
    .gray{0x5F5B55, 0xB3AEA6},
    .graySoft{0xECEAE6, 0x302E2C},
    .onAccent{0xFFFFFF, 0x0A1A33},
    .onAccentDim{0xFFFFFF, 0x0A1A33, 0.75, 0.75},
};

namespace detail {
inline constexpr DynamicColor skyText{0x2B86E0, 0x6BB8FF};
inline constexpr DynamicColor skySoft{0xDDEEFF, 0x6BB8FF, 1.0, 0.15};
inline constexpr DynamicColor mintText{0x17977A, 0x3FD6B0};
inline constexpr DynamicColor mintSoft{0xD8F6EC, 0x3FD6B0, 1.0, 0.15};
inline constexpr DynamicColor lilacText{0x6E4FE0, 0xB097FF};
inline constexpr DynamicColor lilacSoft{0xECE5FF, 0xB097FF, 1.0, 0.15};
inline constexpr DynamicColor sunText{0x8A5A00, 0xFFD25C};
inline constexpr DynamicColor sunSoft{0xFFF1C7, 0xFFD25C, 1.0, 0.15};
} // namespace detail

inline constexpr PlayfulPalette P = [] {
    PlayfulPalette p{};
    static_cast<FamilyPalette &>(p) = FamilyPalette{
        .win{0xFFF8EF, 0x1E1A26},
        .side{0xFFF8EF, 0x1E1A26},
        .content{0xFFF3E3, 0x241F2E},
        .raised{0xFFFFFF, 0x282231},
        .field{0xFFFFFF, 0x282231},
        .line{0xF1E3D3, 0x3A3247},
        .line2{0xE8D6C2, 0x4A4058},
        .keycap{0xFFF3E3, 0x322B3D},
        .well{0x2B2238, 0xF4EEF8, 0.05, 0.05},
        .text{0x2B2238, 0xF4EEF8},
        .text2{0x6E6478, 0xB7AEC2},
        .text3{0xA79FAF, 0x7F768C},
        // The sky, mint, lilac and sun text and soft tones double as these.
        .blue = detail::skyText,
        .blueSoft = detail::skySoft,
        .teal = detail::mintText,
        .tealSoft = detail::mintSoft,
        .orange{0xD9631E, 0xFFA06B},
        .orangeSoft{0xFFE6D4, 0xFFA06B, 1.0, 0.15},
        .magenta{0xC2408F, 0xFF8AD0},
        .magentaSoft{0xFCE4F3, 0xFF8AD0, 1.0, 0.15},
        .green{0x1E9E6A, 0x5FD99A},
        .greenSoft{0xDDF5E8, 0x5FD99A, 1.0, 0.15},
        .purple = detail::lilacText,
        .purpleSoft = detail::lilacSoft,
        .yellow = detail::sunText,
        .yellowSoft = detail::sunSoft,
        .red{0xD93A3A, 0xFF7A7A},
        .redSoft{0xFFE1E1, 0xFF7A7A, 1.0, 0.15},
        .gray{0x6E6478, 0xB7AEC2},
        .graySoft{0xF3EBE2, 0xB7AEC2, 1.0, 0.12},
        .onAccent{0xFFFFFF, 0x1E1A26},
        .onAccentDim{0xFFFFFF, 0x1E1A26, 0.8, 0.7},
    };
    p.coral = DynamicColor{0xFF6B5B, 0xFF7A6B};
    p.coralSoft = DynamicColor{0xFFE3DE, 0xFF7A6B, 1.0, 0.15};
    p.coralText = DynamicColor{0xE2493A, 0xFF8A7D};
    p.coralLine = DynamicColor{0xF7C3B5, 0xFF7A6B, 1.0, 0.4};
    p.mint = DynamicColor{0x2EC4A0, 0x3FD6B0};
    p.mintSoft = detail::mintSoft;
    p.mintText = detail::mintText;
    p.lilac = DynamicColor{0x9B7BFF, 0xB097FF};
    p.lilacSoft = detail::lilacSoft;
    p.lilacText = detail::lilacText;
    p.sun = DynamicColor{0xE0A21A, 0xFFD25C};
    p.sunSoft = detail::sunSoft;
    p.sunText = detail::sunText;
    p.sky = DynamicColor{0x4DA8FF, 0x6BB8FF};
    p.skySoft = detail::skySoft;
    p.skyText = detail::skyText;
    return p;
}();

// The palette of a family: playful or else classic.
inline const FamilyPalette &family(bool playful)
{
    return playful ? static_cast<const FamilyPalette &>(P) : C;
}

// Window-control colours, the same in light and dark.
inline constexpr QRgb tlRed = 0xFF5F57;
inline constexpr QRgb tlYellow = 0xFEBC2E;
inline constexpr QRgb tlGreen = 0x28C840;

// The switch knob: the same near-white in light and dark.
inline constexpr DynamicColor knob{0xFFFEFC, 0xFFFEFC};

} // namespace QB

// Syntax colours of the code viewer: they follow the appearance, never the theme.
namespace CodePalette {
inline constexpr DynamicColor keyword{0xB4256A, 0xFF7AB2};
inline constexpr DynamicColor type{0x1F7A6E, 0x6BD3C2};
inline constexpr DynamicColor function{0x2F5BB7, 0x7FA8F0};
inline constexpr DynamicColor string{0xC23A2E, 0xF08A7F};
inline constexpr DynamicColor number{0x94680A, 0xE5BE63};
inline constexpr DynamicColor comment{0x667A61, 0x839B7D};
inline constexpr DynamicColor meta{0x8A5A2B, 0xD9A06A};
inline constexpr DynamicColor addition{0x2E8049, 0x7CCB93};
} // namespace CodePalette
