#pragma once

#include "DynamicColor.h"
#include "settings/TagManager.h"

#include <QString>

// The colours of a tag: its stored colour (TagManager) folded onto the
// families of the palette in force.
namespace QBTagPalette {

struct Colors {
    DynamicColor fg;  // the name and the remove cross
    DynamicColor bg;  // the pill
    bool operator==(const Colors &) const = default;
};

// By the lower-cased name; a tag without a stored colour takes the blue
// pair of the built-in family, also under a custom theme.
Colors colors(const QString &tag);
// The pair of a tag colour itself.
Colors colors(TagColor color);

} // namespace QBTagPalette
