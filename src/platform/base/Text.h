#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// A range of UTF-16 code units in a text.
struct Utf16Range {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool operator==(const Utf16Range &) const = default;
};

// Text terms shared by the whole program: a character is a user-perceived
// character (grapheme cluster), ranges are UTF-16 code units.
namespace Text {

// Line breaks: LF, VT, FF, CR, NEL, LS, PS (CR LF counts as one break).
bool isNewline(char16_t c);
// White space without line breaks: space separators and the tab.
bool isWhitespace(char16_t c);
// White space and line breaks.
bool isWhitespaceOrNewline(char16_t c);

// Removes white space and line breaks from both ends.
QString trimmed(QStringView s);
// Removes white space (not line breaks) from both ends.
QString trimmedWhitespace(QStringView s);

// Lines: a text of n line breaks has n + 1 lines (the empty text one, a
// final break adds an empty last line). CR LF is one break; every other
// newline character is a break of its own. All line counting and splitting
// goes through these.

// The length of the line break that starts at `i`: 2 for CR LF, 1 for any
// other newline character, 0 when none starts there.
qsizetype lineBreakLength(QStringView s, qsizetype i);
// The number of lines.
qsizetype lineCount(QStringView s);
// The lines as views into `s`, without their breaks.
QList<QStringView> lineViews(QStringView s);
// The lines as strings. "a\n" gives {"a", ""}.
QStringList splitLines(QStringView s);

// Number of user-perceived characters.
qsizetype characterCount(QStringView s);
// UTF-16 offsets where each character starts, followed by the text's length.
QList<qsizetype> characterBoundaries(QStringView s);
// The start of the character that holds position `pos` (pos itself when a
// character starts there); only the text around pos is looked at.
qsizetype characterStartAtOrBefore(QStringView s, qsizetype pos);
// The first n characters (the whole text when it has fewer).
QString characterPrefix(QStringView s, qsizetype n);
// The last n characters.
QString characterSuffix(QStringView s, qsizetype n);
// The characters of a text, each as its own string.
QStringList characters(QStringView s);

// UTF-8 decoding that fails on invalid input instead of substituting. A
// leading byte-order mark is kept: the text stays as it was copied.
std::optional<QString> decodeUtf8(const QByteArray &bytes);
// UTF-8 decoding as QString::fromUtf8 does it (invalid sequences become
// U+FFFD), except that a leading byte-order mark is kept.
QString fromUtf8(QByteArrayView bytes);
// The longest prefix of at most maxBytes bytes that ends on a UTF-8 character
// boundary, decoded; nothing when that prefix is not valid UTF-8.
std::optional<QString> decodeUtf8Prefix(const QByteArray &bytes, qsizetype maxBytes);

// The bytes without a last UTF-8 sequence that was cut short (as the first
// part of a longer text may end).
QByteArray withoutCutUtf8End(const QByteArray &bytes);

// The text without a leading byte-order mark (U+FEFF), for readers that must
// look past it; its UTF-16 ranges are one unit behind the text's.
QStringView withoutByteOrderMark(QStringView s);

// The value of a hexadecimal digit (0-9, a-f, A-F), else -1.
int hexDigitValue(char32_t c);

// Length of the text in UTF-8 bytes.
qsizetype utf8Length(QStringView s);

} // namespace Text
