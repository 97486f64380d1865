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

// Weighted fuzzy search of the history. Results are those of scoring every
// given clip afresh; behind it, a shared SearchCorpus keeps each clip's
// lower-cased texts from one call to the next. A caller that searches the
// same clips again and again (the history window) is better off with a
// SearchCorpus of its own: hits without ranges, ranges only for the rows
// shown. Main thread only.
namespace FuzzySearch {

// The clips that match `query`, best first, each with its highlight ranges;
// equal scores keep the order of `items`. An empty query finds nothing; the
// query is not trimmed.
QList<FuzzySearchResult> search(const QString &query, const QList<ClipboardItemPtr> &items);

} // namespace FuzzySearch
