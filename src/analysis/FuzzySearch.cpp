#include "FuzzySearch.h"

#include "SearchCorpus.h"

#include <limits>

QList<FuzzySearchResult> FuzzySearch::search(const QString &query, const QList<ClipboardItemPtr> &items)
{
    if (query.isEmpty())
        return {};
    SearchCorpus corpus(std::numeric_limits<qint64>::max());
    const SearchHits hits = corpus.search(query, items);
    QList<FuzzySearchResult> results;
    results.reserve(hits.size());
    for (qsizetype i = 0; i < hits.size(); ++i)
        results.append({hits.item(i), hits.score(i), corpus.matchRanges(query, hits.item(i))});
    return results;
}
