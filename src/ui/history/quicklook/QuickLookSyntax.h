#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

// The keyword colouring of one line of Quick Look's text: a single pass over
// the line's characters (grapheme clusters) into runs of comments, quoted
// literals, numbers, keywords and upper-case identifiers; everything else is
// left plain. Independent of the detail pane's code highlighter.
namespace QuickLookSyntax {

enum class Token { plain, comment, literal, number, keyword, typeName };

// A run of the line in UTF-16 units; the runs cover the line in order.
struct Run {
    qsizetype start = 0;
    qsizetype length = 0;
    Token token = Token::plain;
    friend bool operator==(const Run &, const Run &) = default;
};

// The 75 words coloured as keywords (exact, case-sensitive).
const QSet<QString> &keywords();

// The runs of one line; neighbouring plain characters share a run.
QList<Run> highlight(const QString &line);

// The line as styled text with a colour per token class (`colors` by
// token, none for plain), ready for a Text item; spaces are kept.
QString styled(const QString &line, const QList<Run> &runs, const QHash<int, QColor> &colors);

} // namespace QuickLookSyntax

// The swatch colour of a colour clip's text.
namespace QuickLookColorHelper {

// Six hexadecimal digits after trimming and removing every "#" (a leading
// "+", or "-" before zeros, is read as a sign): that colour, opaque; grey for
// any other text.
QColor fromHex(const QString &text);

} // namespace QuickLookColorHelper
