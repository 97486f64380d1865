#include "QBContentKind.h"

#include "CustomPalette.h"
#include "Palettes.h"
#include "platform/base/SymbolName.h"

namespace {

using Custom = DynamicColor QBCustomPalette::*;
using Playful = DynamicColor PlayfulPalette::*;
using Classic = DynamicColor FamilyPalette::*;

// One row per kind: names, then the colours of the custom palette (fg, bg),
// of the playful family (fg, bg, text) and of the classic family (fg, bg).
struct KindInfo {
    const char16_t *raw;
    SymbolName symbol;
    const char16_t *label;
    Custom customFg, customBg;
    Playful playfulFg, playfulBg, playfulText;
    Classic classicFg, classicBg;
};

using CP = QBCustomPalette;
using PP = PlayfulPalette;
using FP = FamilyPalette;

constexpr std::array<KindInfo, 6> kinds{{
    {u"text", u"text.alignleft", u"Text", &CP::typeText, &CP::typeTextSoft, &PP::coral, &PP::coralSoft,
     &PP::coralText, &FP::gray, &FP::graySoft},
    {u"link", u"link", u"Link", &CP::typeLink, &CP::typeLinkSoft, &PP::mint, &PP::mintSoft, &PP::mintText,
     &FP::teal, &FP::tealSoft},
    {u"image", u"photo", u"Image", &CP::typeImage, &CP::typeImageSoft, &PP::sun, &PP::sunSoft, &PP::sunText,
     &FP::purple, &FP::purpleSoft},
    {u"code", u"chevron.left.forwardslash.chevron.right", u"Code", &CP::typeCode, &CP::typeCodeSoft, &PP::lilac,
     &PP::lilacSoft, &PP::lilacText, &FP::green, &FP::greenSoft},
    {u"file", u"doc", u"File", &CP::typeFile, &CP::typeFileSoft, &PP::sky, &PP::skySoft, &PP::skyText,
     &FP::yellow, &FP::yellowSoft},
    {u"color", u"paintpalette", u"Color", &CP::typeColor, &CP::typeColorSoft, &PP::sky, &PP::skySoft,
     &PP::skyText, &FP::red, &FP::redSoft},
}};

bool playfulLook() { return AppTheme::current() == AppTheme::playful; }

// The custom palette's colour, else the playful or the classic family's.
DynamicColor themed(Custom custom, Playful playfulMember, Classic classicMember)
{
    if (const QBCustomPalette *c = QBCustomPalette::active())
        return c->*custom;
    return playfulLook() ? QB::P.*playfulMember : QB::C.*classicMember;
}

} // namespace

QString QBContentKind::rawValue() const { return QString::fromUtf16(kinds[m_value].raw); }
QString QBContentKind::symbol() const { return kinds[m_value].symbol; }
QString QBContentKind::label() const { return QString::fromUtf16(kinds[m_value].label); }

std::optional<QBContentKind> QBContentKind::fromRawValue(const QString &raw)
{
    for (QBContentKind k : allCases())
        if (k.rawValue() == raw)
            return k;
    return std::nullopt;
}

const std::array<QBContentKind, 6> &QBContentKind::allCases()
{
    static const std::array<QBContentKind, 6> all{text, link, image, code, file, color};
    return all;
}

DynamicColor QBContentKind::fg() const
{
    const KindInfo &k = kinds[m_value];
    return themed(k.customFg, k.playfulFg, k.classicFg);
}

DynamicColor QBContentKind::bg() const
{
    const KindInfo &k = kinds[m_value];
    return themed(k.customBg, k.playfulBg, k.classicBg);
}

// The playful family writes in its darker text tones; everywhere else the
// text takes the kind's own colour.
DynamicColor QBContentKind::textColor() const
{
    if (!QBCustomPalette::active() && playfulLook())
        return QB::P.*kinds[m_value].playfulText;
    return fg();
}
