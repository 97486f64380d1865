#pragma once

#include "TextTransform.h"

#include <QList>

// The transforms the user applied last, newest first, kept in the user
// defaults under "recentTransforms" as a list of identifiers.
namespace RecentTransforms {

// The stored transforms in stored order; unknown identifiers are skipped.
QList<TextTransform> all();

// Moves the transform to the front and keeps the newest 3.
void record(TextTransform transform);

} // namespace RecentTransforms
