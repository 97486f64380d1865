#pragma once

#include "TextTransform.h"

#include <QList>
#include <QString>

// The 24 text transforms over plain strings. Nothing here fails: a transform
// that cannot be carried out returns its input unchanged. Main thread only
// (the HTML reader is a text document).
namespace TextTransformer {

// The transformed text. Does not consult isApplicable: every transform can be
// applied to every text.
QString apply(TextTransform transform, const QString &text);

// Whether the transform makes sense for the text; never for the empty text.
bool isApplicable(TextTransform transform, const QString &text);

// At most 3 applicable transforms for a clip's text, in priority order.
QList<TextTransform> suggestions(const QString &text, bool isCode);

// Whether the text (trimmed) is a JSON object or array.
bool isValidJSON(const QString &text);

// The text with string escapes (\n, \t, \", \\, \u001B, ...), no quotes added.
QString escapeString(const QString &text);

} // namespace TextTransformer
