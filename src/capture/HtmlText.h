#pragma once

#include <QByteArray>
#include <QString>

// The text of an HTML document as a browser shows it, roughly: tags, comments,
// scripts and styles left out, white space collapsed (but in <pre>), each
// block, list item and table row on a line of its own, a tab between the
// cells of a row, character references decoded. Read in one pass over pieces of the document without building it,
// so that a document of tens of megabytes costs little more memory than the
// text kept, and reading stops once `maxUtf8Bytes` of text are there.
namespace HtmlText {

struct Result {
    QString text;
    bool cut = false;  // the document holds more text than was kept
};

// The document's bytes in the encoding it declares (UTF-8 when it declares
// none); the text, at most just over `maxUtf8Bytes` in UTF-8.
Result extract(const QByteArray &html, qint64 maxUtf8Bytes);

} // namespace HtmlText
