#pragma once

#include <QString>

// The four text forms of a colour code as copied: the code with "#", the RGB
// components, HSL, and the nearest of 99 named colours.
struct ColorFormats {
    // Any text; a code of 3, 6 or 8 hex digits (8 = AARRGGBB, alpha ignored),
    // with or without "#", after an optional byte-order mark. Anything else
    // reads as black.
    explicit ColorFormats(const QString &text);

    QString hex;  // the input with "#" in front when it had none
    QString rgb;  // "R, G, B"
    QString hsl;  // "H°, S%, L%", each cut to an integer
    QString name; // the nearest named colour, "Unknown" only for an empty table
};
