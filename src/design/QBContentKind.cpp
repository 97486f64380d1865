#include "QBContentKind.h"

#include "ClipboardItem.h"
#include "CustomPalette.h"
#include "Palettes.h"

namespace {

struct KindInfo {
    const char16_t *raw;
    const char16_t *symbol;
    const char16_t *label;
};

constexpr std::array<KindInfo, 6> kinds{{
    {u"text", u"text.alignleft", u"Text"},
    {u"link", u"link", u"Link"},
    {u"image", u"photo", u"Image"},
    {u"code", u"chevron.left.forwardslash.chevron.right", u"Code"},
    {u"file", u"doc", u"File"},
    {u"color", u"paintpalette", u"Color"},
}};

bool playful() { return AppTheme::current() == AppTheme::playful; }

} // namespace

QString QBContentKind::rawValue() const { return QString::fromUtf16(kinds[m_value].raw); }
QString QBContentKind::symbol() const { return QString::fromUtf16(kinds[m_value].symbol); }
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

QBContentKind QBContentKind::fromItem(const ClipboardItem &item, const std::function<bool()> &recognisesLanguage)
{
    switch (item.clipboardType()) {
    case ClipboardType::image: return image;
    case ClipboardType::file: return file;
    case ClipboardType::color: return color;
    case ClipboardType::link: return link;
    case ClipboardType::plainText:
    case ClipboardType::richText: break;
    }
    return recognisesLanguage && recognisesLanguage() ? code : text;
}

DynamicColor QBContentKind::fg() const
{
    if (const QBCustomPalette *c = QBCustomPalette::active()) {
        switch (m_value) {
        case text: return c->typeText;
        case link: return c->typeLink;
        case image: return c->typeImage;
        case code: return c->typeCode;
        case file: return c->typeFile;
        case color: return c->typeColor;
        }
    }
    if (playful()) {
        switch (m_value) {
        case text: return QB::P.coral;
        case link: return QB::P.mint;
        case image: return QB::P.sun;
        case code: return QB::P.lilac;
        case file:
        case color: return QB::P.sky;
        }
    }
    switch (m_value) {
    case text: return QB::C.gray;
    case link: return QB::C.teal;
    case image: return QB::C.purple;
    case code: return QB::C.green;
    case file: return QB::C.yellow;
    case color: return QB::C.red;
    }
    return {};
}

DynamicColor QBContentKind::bg() const
{
    if (const QBCustomPalette *c = QBCustomPalette::active()) {
        switch (m_value) {
        case text: return c->typeTextSoft;
        case link: return c->typeLinkSoft;
        case image: return c->typeImageSoft;
        case code: return c->typeCodeSoft;
        case file: return c->typeFileSoft;
        case color: return c->typeColorSoft;
        }
    }
    if (playful()) {
        switch (m_value) {
        case text: return QB::P.coralSoft;
        case link: return QB::P.mintSoft;
        case image: return QB::P.sunSoft;
        case code: return QB::P.lilacSoft;
        case file:
        case color: return QB::P.skySoft;
        }
    }
    switch (m_value) {
    case text: return QB::C.graySoft;
    case link: return QB::C.tealSoft;
    case image: return QB::C.purpleSoft;
    case code: return QB::C.greenSoft;
    case file: return QB::C.yellowSoft;
    case color: return QB::C.redSoft;
    }
    return {};
}

DynamicColor QBContentKind::textColor() const
{
    if (!QBCustomPalette::active() && playful()) {
        switch (m_value) {
        case text: return QB::P.coralText;
        case link: return QB::P.mintText;
        case image: return QB::P.sunText;
        case code: return QB::P.lilacText;
        case file:
        case color: return QB::P.skyText;
        }
    }
    return fg();
}
