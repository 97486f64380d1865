#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Reads RTF documents: the plain text (groups, control words, \uN and \'hh
// escapes, paragraphs; font and colour tables, pictures and other
// destinations skipped) and, on request, the same text as Qt rich text with
// bold, italic, underline, strike-through, colour and size.
namespace RtfReader {

struct Document {
    QString plainText;
    QString html;  // empty unless asked for
};

// Nothing when the bytes are not an RTF document (they must begin "{\rtf").
// With `textLimit` >= 0 the reading stops once the plain text is longer than
// that many UTF-16 units (and ends no surrogate pair half-way): what it holds
// then is the start of the whole document's text, and the rest is not read.
std::optional<Document> read(const QByteArray &rtf, bool withHtml = false, qsizetype textLimit = -1);

} // namespace RtfReader
