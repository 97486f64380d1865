#pragma once

// Shared by the content detectors and the other text scanners of this
// library; not part of the analysis interface.

#include "Text.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class Regex;

namespace DetectorSupport {

// The UTF-16 start of every character (grapheme cluster), followed by the
// text's length; nothing when the text has more than `max` characters. Stops
// reading as soon as the limit is passed.
std::optional<QList<qsizetype>> boundariesAtMost(QStringView s, qsizetype max);
// Every character boundary of a text, as boundariesAtMost() gives them.
QList<qsizetype> boundaries(QStringView s);
// Number of characters, counting no further than max + 1.
qsizetype characterCountUpTo(QStringView s, qsizetype max);

// The first code point of a character.
char32_t firstScalar(QStringView character);
// A character with the Unicode numeric property (not only decimal digits).
bool isNumber(QStringView character);
// The integer value of a single-scalar numeric character, else nothing.
std::optional<int> wholeNumberValue(QStringView character);
// A character whose first code point is a letter.
bool isLetter(QStringView character);
// The characters of a text that are numbers, in order.
QStringList numberCharacters(QStringView s, const QList<qsizetype> &bounds);
// Any white space or line break in the text.
bool containsWhitespace(QStringView s);

// Calls f(character) for every character of a text.
template <typename F>
void forEachCharacter(QStringView s, const QList<qsizetype> &bounds, F &&f)
{
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i)
        f(s.mid(bounds[i], bounds[i + 1] - bounds[i]));
}

// Whether the pattern (which may be missing) finds a match anywhere in the text.
// Work limit of every built-in pattern, in the regex engine's steps: ordinary
// text stays far below it, while crafted text that makes a pattern backtrack
// (say "-eyJ" repeated) stops there instead of freezing the program.
inline constexpr int kPatternWorkLimit = 2000;

// Whether the pattern finds a match within the work limit (a time-out is no
// match); `timedOut` tells the two apart when given.
bool search(const std::shared_ptr<const Regex> &regex, QStringView text, bool *timedOut = nullptr);

// A link found in running text without the punctuation of the sentence
// around it at its end: any character of `punctuation`, and closing brackets
// that open nowhere in the link.
QStringView withoutTrailingPunctuation(QStringView link, QStringView punctuation);

// A decimal integer written in ASCII digits (optional sign), as a whole; nothing
// when it does not read or does not fit.
std::optional<qint64> parseInteger(QStringView s);

} // namespace DetectorSupport

// The structured-data detectors: each answers with a one-line summary or
// nothing.
namespace StructuredDetectors {
std::optional<QString> creditCard(QStringView text);
std::optional<QString> oneTimeCode(QStringView text);
std::optional<QString> email(QStringView text);
std::optional<QString> phone(QStringView text);
std::optional<QString> iban(QStringView text);
std::optional<QString> trackingURL(QStringView text);
std::optional<QString> privateIP(QStringView text);
QString cardBrand(QStringView digits);
// The e-mail pattern, also used by the password heuristic.
const std::shared_ptr<const Regex> &emailRegex();
} // namespace StructuredDetectors
