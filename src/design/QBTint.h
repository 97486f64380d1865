#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colour families of the design tokens that models hand their views, by
// name in QML (`QBTint.Red` draws with QB.red, and QB.redSoft behind it), so
// a misspelt colour fails qmllint.
namespace QBTint {
Q_NAMESPACE
QML_ELEMENT

enum class Tint {
    Accent,
    Yellow,
    Red,
    Purple,
    Blue,
    Green,
    Gray,
    Text2,  // the secondary text colour (QB.field behind it)
    Text3,  // the tertiary text colour
};
Q_ENUM_NS(Tint)

} // namespace QBTint
