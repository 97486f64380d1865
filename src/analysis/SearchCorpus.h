#pragma once

#include "FuzzySearch.h"
#include "SearchRows.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// What one search of a SearchCorpus found: the matching clips best first,
// equal scores in the order of the searched list, with the scores that
// FuzzySearch::search() gives. Holds no highlight ranges: the corpus works
// them out for the rows on screen (SearchCorpus::matchRanges()).
class SearchHits
{
public:
    // The query as typed.
    QString query() const { return m_query; }
    qsizetype size() const { return qsizetype(m_hits.size()); }
    bool isEmpty() const { return m_hits.empty(); }
    const ClipboardItemPtr &item(qsizetype i) const { return m_items[m_hits[size_t(i)].position]; }
    qint64 score(qsizetype i) const { return m_hits[size_t(i)].score; }
    // Where hit i stood in the searched list.
    qsizetype position(qsizetype i) const { return m_hits[size_t(i)].position; }
    // The clips, best first.
    QList<ClipboardItemPtr> items() const;
    // The searched list.
    const QList<ClipboardItemPtr> &searchedItems() const { return m_items; }
    // The hits as FuzzySearch::search() gives them, but without ranges.
    QList<FuzzySearchResult> results() const;

    using Hit = FuzzySearch::ScoredHit;

private:
    friend class SearchCorpus;
    QString m_query;
    QList<ClipboardItemPtr> m_items;  // the searched list
    std::vector<Hit> m_hits;
};

// The clips of the history made ready for the fuzzy search: each clip's
// searched texts lower-cased once and kept (within a memory budget), so that
// a keystroke neither reads the store nor lower-cases anything again. Results
// and their order are exactly those of FuzzySearch::search().
//
// Use: sync() or syncInBackground() after each load of the history (cheap
// for clips that did not change), update() or remove() for single clips in
// between, search() on
// each keystroke, matchRanges() for the rows on screen. A search spreads its
// work over the machine's cores and returns when it is done; a query that
// grows from an earlier one over the same clips only scores that search's
// hits again, where that cannot change the result.
//
// Clips that only the corpus still holds are dropped now and then, so a
// corpus that is searched without sync() does not keep deleted clips.
//
// Belongs to one thread (normally the main thread): every call, the searches
// included, comes from it.
class SearchCorpus
{
public:
    // Bytes of lower-cased text kept at most. The texts of clips beyond it
    // are read from the store again by each search that needs them.
    static constexpr qint64 defaultMemoryBudget = qint64(192) << 20;

    explicit SearchCorpus(qint64 memoryBudget = defaultMemoryBudget);
    ~SearchCorpus();
    SearchCorpus(const SearchCorpus &) = delete;
    SearchCorpus &operator=(const SearchCorpus &) = delete;

    // Makes the corpus hold exactly `items` (null entries are ignored).
    // Clips held already (the same object, unchanged since: see
    // PersistentModel::revision()) keep what was made ready; new and changed
    // clips are made ready now, their contents read from the store a batch of
    // rows at a time. A content that cannot be read counts as empty, as the
    // clip itself would give it.
    void sync(const QList<ClipboardItemPtr> &items);
    // The same, with the texts made ready on a worker thread: the clips are
    // taken now (the worker never touches them), their contents read through
    // store connections of its own. Every other call first waits for it to
    // end, so a search that comes early finds what it finds after sync();
    // sync(), syncInBackground(), clear() and the destructor cancel it
    // instead, keeping what it made ready.
    void syncInBackground(const QList<ClipboardItemPtr> &items);
    // A background sync was started and not yet waited for.
    bool isSyncing() const;
    // Adds one clip, or makes it ready again when it changed.
    void update(const ClipboardItemPtr &item);
    void remove(const ClipboardItem *item);
    void clear();

    qsizetype size() const;
    bool contains(const ClipboardItem *item) const;
    // Bytes held for the lower-cased texts.
    qint64 memoryBytes() const;
    // Changes whenever a clip is added, made ready again or removed.
    quint64 generation() const;

    // The clips of `items` that match `query`, best first, equal scores in
    // the order of `items`: FuzzySearch::search(query, items) without the
    // ranges. Clips of `items` that the corpus does not hold, or that changed
    // since they were made ready, are added or made ready again first. An
    // empty query finds nothing; the query is not trimmed.
    SearchHits search(const QString &query, const QList<ClipboardItemPtr> &items);

    // search() with the highlight ranges of every hit: what
    // FuzzySearch::search() gives.
    QList<FuzzySearchResult> searchWithRanges(const QString &query, const QList<ClipboardItemPtr> &items);

    // Forgets the earlier searches that a repeated or growing query would
    // take its hits from (the next search scores every clip).
    void forgetPastSearches();

    // The highlight ranges of one clip for `query`, as FuzzySearch::search()
    // gives them; empty when the clip does not match.
    QList<FuzzySearchResult::MatchRange> matchRanges(const QString &query, const ClipboardItemPtr &item);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
