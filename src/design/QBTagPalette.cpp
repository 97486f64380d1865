#include "QBTagPalette.h"

#include "CustomPalette.h"
#include "Palettes.h"
#include "settings/TagManager.h"

QBTagPalette::Colors QBTagPalette::colors(const QString &tag) { return colors(TagManager::shared().color(tag)); }

QBTagPalette::Colors QBTagPalette::colors(TagColor color)
{
    const FamilyPalette &f = QB::family(AppTheme::current() == AppTheme::playful);
    const QBCustomPalette *c = QBCustomPalette::active();
    // A tag without a colour of its own reads as blue.
    switch (color) {
    case TagColor::red:
    case TagColor::pink:
        return {f.red, f.redSoft};
    case TagColor::orange:
        return {f.orange, f.orangeSoft};
    case TagColor::yellow:
        return c ? Colors{c->typeFile, c->typeFileSoft} : Colors{f.yellow, f.yellowSoft};
    case TagColor::green:
    case TagColor::mint:
        return c ? Colors{c->typeCode, c->typeCodeSoft} : Colors{f.green, f.greenSoft};
    case TagColor::teal:
    case TagColor::cyan:
        return c ? Colors{c->typeLink, c->typeLinkSoft} : Colors{f.teal, f.tealSoft};
    case TagColor::blue:
    case TagColor::indigo:
        return {f.blue, f.blueSoft};
    case TagColor::purple:
        return c ? Colors{c->typeImage, c->typeImageSoft} : Colors{f.purple, f.purpleSoft};
    case TagColor::gray:
        return c ? Colors{c->typeText, c->typeTextSoft} : Colors{f.gray, f.graySoft};
    }
    return {f.blue, f.blueSoft};
}
