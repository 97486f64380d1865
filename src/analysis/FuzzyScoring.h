#pragma once

// The scoring core of FuzzySearch, over UTF-16 text that is already
// lower-cased. Shared with its tests and benchmarks.

#include "Text.h"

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

    QStringView text() const { return m_text; }
    qsizetype characterCount() const { return m_characterCount; }
    // The pieces between spaces, when there are at least two.
    const QList<QStringView> &words() const { return m_words; }
    // Whether the subsequence rule can apply (at most four characters).
    bool allowsSubsequence() const { return m_characterCount <= 4; }

    // The query's characters in canonical composed form, for the subsequence walk.
    const QStringList &characters() const { return m_characters; }
    // Every character is one ASCII unit.
    bool isAscii() const { return m_ascii; }

private:
    QString m_text;
    qsizetype m_characterCount = 0;
    QList<QStringView> m_words;
    QStringList m_characters;
    bool m_ascii = true;
};

// The full Unicode lower-case mapping, independent of the locale.
QString lowercased(QStringView text);
// The same into a buffer that is reused from call to call.
void lowercase(QStringView text, QString &out);

// Scores one field whose text is lower-cased already; nothing when it does not match.
std::optional<FieldMatch> scoreLowered(const Query &query, QStringView loweredText, qint64 weight);
// Scores one field: `loweredQuery` against the field text, lower-cased here.
std::optional<FieldMatch> scoreField(QStringView loweredQuery, QStringView text, qint64 weight);
// The greedy, leftmost subsequence of the query's characters in the text: the
// range from the first to the last matched character, or nothing when a
// character is missing or the span is longer than three times the query.
std::optional<Utf16Range> fuzzyMatch(const Query &query, QStringView loweredText);

// Every non-overlapping occurrence of `needle`, in order, appended to `out`;
// returns how many were found.
qsizetype appendOccurrences(QStringView text, QStringView needle, QList<Utf16Range> &out);

} // namespace FuzzySearch
