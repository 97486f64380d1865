#pragma once

#include "platform/base/Text.h"

#include <QColor>
#include <QList>
#include <QString>

// A text with some UTF-16 ranges emphasised.
namespace HighlightedText {

struct Piece {
    qsizetype start = 0;
    qsizetype length = 0;
    bool highlighted = false;
    bool operator==(const Piece &) const = default;
};

// The text cut into plain and emphasised pieces: ranges sorted by location
// (a stable sort); empty ranges and ranges that start before 0 or end past
// the text skipped; a range overlapping the previous one emphasising only
// its new part.
QList<Piece> pieces(qsizetype textLength, QList<Utf16Range> ranges);

// The pieces as styled text (the light markup that still elides): plain
// pieces as they are, emphasised pieces in `color` and bold; markup in the
// text escaped, runs of white space and line breaks kept.
QString styledText(const QString &text, const QList<Utf16Range> &ranges, const QColor &color);

} // namespace HighlightedText
