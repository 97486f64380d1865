#pragma once

#include "store/ClipboardItem.h"
#include "platform/base/Text.h"

#include <QList>
#include <QString>

// One clip found by the history search: its total score and, for each field
// value that matched, the matched ranges in UTF-16 units of that value's
// lower-cased text (ranges of `preview` index the clip's preview).
struct FuzzySearchResult {
    struct MatchRange {
        // The searched fields, in the order they are scored.
        enum class MatchField {
            preview,
            sourceAppName,
            sourceFileName,
            fileExtension,
            tags,
            imageTextContent,
            ocrDetectedColors,
            ocrDetectedURLs,
            ocrCodeLanguage,
        };

        MatchField field = MatchField::preview;
        QList<Utf16Range> ranges;

        bool operator==(const MatchRange &) const = default;
    };

    ClipboardItemPtr item;
    qint64 score = 0;   // at least 1
    QList<MatchRange> matchRanges;
};

// Weighted fuzzy search of the history: every given clip scored afresh, its
// contents read as the clips give them. The history window searches its
// index instead (IndexSearch), with the same scoring and the same results.
// Main thread only.
namespace FuzzySearch {

// The clips that match `query`, best first, each with its highlight ranges;
// equal scores keep the order of `items`. An empty query finds nothing; the
// query is not trimmed.
QList<FuzzySearchResult> search(const QString &query, const QList<ClipboardItemPtr> &items);

} // namespace FuzzySearch
