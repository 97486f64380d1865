#include "FuzzySearch.h"

#include "SearchCorpus.h"

QList<FuzzySearchResult> FuzzySearch::search(const QString &query, const QList<ClipboardItemPtr> &items)
{
    // What was made ready for one search serves the next ones (the history
    // window searches the same clips keystroke after keystroke).
    static SearchCorpus corpus;
    return corpus.searchWithRanges(query, items);
}
