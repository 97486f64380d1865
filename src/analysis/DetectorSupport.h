#pragma once

// Shared by the content detectors and the other text scanners of this
// library; not part of the analysis interface.

#include "platform/base/Regex.h"
#include "platform/base/Text.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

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

// Work limit of every built-in pattern, in the regex engine's steps: ordinary
// text stays far below it, while crafted text that makes a pattern backtrack
// (say "-eyJ" repeated) stops there instead of freezing the program.
inline constexpr int kPatternWorkLimit = 2000;

// Whether the pattern (which may be missing) finds a match anywhere in the
// text within the work limit. A search that cannot finish (out of time, or the
// engine gave up) is no match here and sets `*unfinished`, which nothing
// clears: a caller can collect it over several searches.
bool search(const std::shared_ptr<const Regex> &regex, QStringView text, bool *unfinished = nullptr);
// The first match, searched like search().
std::optional<Regex::Match> firstMatch(const std::shared_ptr<const Regex> &regex, QStringView text,
                                       bool *unfinished = nullptr);
// Every match within the work limit; none, with `*unfinished` set, when the
// search cannot finish.
QList<Regex::Match> allMatches(const std::shared_ptr<const Regex> &regex, QStringView text,
                               bool *unfinished = nullptr);

// A link found in running text without the punctuation of the sentence
// around it at its end: any character of `punctuation`, and closing brackets
// that open nowhere in the link.
QStringView withoutTrailingPunctuation(QStringView link, QStringView punctuation);

// A decimal integer written in ASCII digits (optional sign), as a whole; nothing
// when it does not read or does not fit.
std::optional<qint64> parseInteger(QStringView s);

} // namespace DetectorSupport

// The structured-data detectors: each answers with a one-line summary or
// nothing. Those that search the whole text set `*unfinished` when a search
// cannot finish; the others' patterns are anchored and bounded.
namespace StructuredDetectors {
std::optional<QString> creditCard(QStringView text);
std::optional<QString> oneTimeCode(QStringView text);
std::optional<QString> email(QStringView text);
std::optional<QString> phone(QStringView text);
std::optional<QString> iban(QStringView text);
std::optional<QString> trackingURL(QStringView text, bool *unfinished = nullptr);
std::optional<QString> privateIP(QStringView text, bool *unfinished = nullptr);
QString cardBrand(QStringView digits);
// The e-mail pattern, also used by the password heuristic.
const std::shared_ptr<const Regex> &emailRegex();
// Compiles the patterns of this file's detectors.
void compilePatterns();
} // namespace StructuredDetectors
