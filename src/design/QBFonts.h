#pragma once

#include <QFont>
#include <QString>

// The rounded display font of the playful look: Fredoka from the program's
// resources (five faces), else the system font.
namespace QBFonts {

// Registers the Fredoka faces once (for this process only) and says whether
// "Fredoka" with its Regular face can be used.
bool fredokaAvailable();

// Fredoka of `size` logical pixels in the face nearest `weight` (a
// QFont::Weight), or the system font when Fredoka is not available. The size
// is fixed: it does not follow the desktop's text scaling.
QFont fredoka(qreal size, int weight);

// The system font of `size` logical pixels and `weight`.
QFont system(qreal size, int weight);

// The face a weight takes: "Light", "Regular", "Medium", "SemiBold" or "Bold".
QString faceName(int weight);

// fredoka() with the availability given (tests).
QFont fredoka(qreal size, int weight, bool available);

} // namespace QBFonts
