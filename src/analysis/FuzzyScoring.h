#pragma once

// The scoring core of FuzzySearch, over UTF-16 text that is already
// lower-cased. Shared with its tests and benchmarks.

#include "platform/base/Text.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace FuzzySearch {

// A field's score and its matched ranges (UTF-16 units of the lower-cased text).
struct FieldMatch {
    qint64 score = 0;
    QList<Utf16Range> ranges;
};

// A lower-cased query with what every field score needs of it, worked out once.
class Query
{
public:
    explicit Query(QString lowered);
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    QStringView text() const { return m_text; }
    qsizetype characterCount() const { return m_characterCount; }
    // The pieces between spaces, when there are at least two.
    const QList<QStringView> &words() const { return m_words; }
    // Where the first word starts in the query.
    qsizetype firstWordOffset() const { return m_firstWordOffset; }
    // Whether the subsequence rule can apply (at most four characters).
    bool allowsSubsequence() const { return m_characterCount <= 4; }

    // The query's characters in canonical composed form, for the subsequence walk.
    const QStringList &characters() const { return m_characters; }
    // Every character is one ASCII unit.
    bool isAscii() const { return m_ascii; }
    // ASCII without line breaks: no character can pair with a neighbour.
    bool isAsciiWithoutBreaks() const { return m_asciiWithoutBreaks; }

    // How a text that is all ASCII can match this query.
    enum class AsciiTextMatch : quint8 {
        allRules,         // every rule, unit by unit (an ASCII query without line feeds)
        subsequenceOnly,  // only the subsequence rule, over asciiUnits()
        none,             // not at all
        asUtf16,          // only by the general rules over UTF-16 text
    };
    AsciiTextMatch asciiTextMatch() const { return m_asciiTextMatch; }
    // The query as bytes (allRules) and its words as pieces of them.
    QByteArrayView latin1() const { return m_latin1; }
    const QList<QByteArrayView> &latin1Words() const { return m_latin1Words; }
    // One ASCII unit per character, for the subsequence rule over ASCII text
    // (allRules and subsequenceOnly).
    QByteArrayView asciiUnits() const { return m_asciiUnits; }

private:
    QString m_text;
    qsizetype m_characterCount = 0;
    QList<QStringView> m_words;
    qsizetype m_firstWordOffset = 0;
    QStringList m_characters;
    bool m_ascii = true;
    bool m_asciiWithoutBreaks = true;
    AsciiTextMatch m_asciiTextMatch = AsciiTextMatch::allRules;
    QByteArray m_latin1;
    QList<QByteArrayView> m_latin1Words;
    QByteArray m_asciiUnits;
};

// The full Unicode lower-case mapping, independent of the locale.
QString lowercased(QStringView text);
// The same into a buffer that is reused from call to call; true when the
// text was all ASCII.
bool lowercase(QStringView text, QString &out);
// Lower-cases UTF-8 bytes that are all ASCII into `out`; false (and `out`
// unspecified) when a byte is not ASCII.
bool lowercaseAscii(QByteArrayView bytes, QString &out);

// Scores one field whose text is lower-cased already; nothing when it does not
// match. `ascii` tells that the text is known to be all ASCII. Without
// `withRanges` the score is the same but no range is gathered.
std::optional<FieldMatch> scoreLowered(const Query &query, QStringView loweredText, qint64 weight,
                                       bool ascii = false, bool withRanges = true);
// The score of a lower-cased text that is all ASCII, one byte per unit; -1
// when it does not match. Agrees with scoreLowered() over the same text, the
// ranges included when `ranges` is given (they are appended to it).
qint64 scoreAscii(const Query &query, QByteArrayView loweredAscii, qint64 weight, QList<Utf16Range> *ranges = nullptr);
// The subsequence rule alone (no match for queries of more than four characters).
std::optional<FieldMatch> subsequence(const Query &query, QStringView loweredText, qint64 weight, bool ascii);
// Scores one field: `loweredQuery` against the field text, lower-cased here.
std::optional<FieldMatch> scoreField(QStringView loweredQuery, QStringView text, qint64 weight);
// The greedy, leftmost subsequence of the query's characters in the text: the
// range from the first to the last matched character, or nothing when a
// character is missing or the span is longer than three times the query.
std::optional<Utf16Range> fuzzyMatch(const Query &query, QStringView loweredText);

// Where `needle` first occurs in `text` at or after `from`, or -1.
qsizetype find(QStringView text, QStringView needle, qsizetype from = 0);

// Every non-overlapping occurrence of `needle` at or after `from`, in order,
// appended to `out` (only counted when `out` is null); returns how many.
qsizetype appendOccurrences(QStringView text, QStringView needle, QList<Utf16Range> *out, qsizetype from = 0);

} // namespace FuzzySearch
