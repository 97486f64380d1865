#pragma once

// What the history search keeps of a clip and scores, shared by the searches
// over clip objects (FuzzySearch::search()) and over stored rows (the history's
// index): the folded texts of a clip, its field values interned in a table,
// the row a search reads, and the scoring of rows.

#include "FoldedText.h"
#include "FuzzySearch.h"
#include "store/ClipboardType.h"

#include <QHash>

#include <optional>
#include <vector>

namespace FuzzySearch {

using MatchField = FuzzySearchResult::MatchRange::MatchField;

constexpr qint64 mainWeight = 10;
qint64 weightOf(MatchField field);

// A field value of a clip: which field, and its text in the value table.
struct FieldValue {
    MatchField field;
    quint32 value;
};

// The folded texts of one clip: its full text (its preview when it has no
// text) and its preview, kept once when it is a part of the full text.
struct ClipTexts {
    // The full text, lower-cased; the lower-cased preview when there is none.
    FoldedText main;
    // The lower-cased preview, when it is not a part of `main`.
    FoldedText ownPreview;
    // Otherwise where in `main` it is.
    qsizetype previewAt = 0;
    qsizetype previewUnits = 0;
    // The preview is scored when the full text does not match.
    bool secondTry = false;

    FoldedView preview() const
    {
        if (!ownPreview.isEmpty() || previewUnits == 0)
            return ownPreview.view();
        return main.view().sliced(previewAt, previewUnits);
    }
    qint64 memoryBytes() const { return main.memoryBytes() + ownPreview.memoryBytes(); }
};

// The full text of a clip of `type` from its stored content, folded: the
// plain text of rich text, the text of any other type but images; nothing
// when the content is no text.
std::optional<FoldedText> foldContent(ClipboardType type, QByteArrayView content);
// Places the folded preview in `texts` whose `main` is the full text when
// `hasText` (else the preview becomes the full text, tried once).
void placePreview(ClipTexts &texts, bool hasText, FoldedText preview);

// What a search reads of one clip, laid out one after the other for the
// searched list so that a search walks memory in order.
struct Row {
    enum Flag : quint8 { MainAscii = 1, PreviewAscii = 2, SecondTry = 4, Kept = 8 };
    const char *main = nullptr;
    const char *preview = nullptr;
    const FieldValue *fields = nullptr;
    qsizetype mainUnits = 0;
    qsizetype previewUnits = 0;
    quint32 fieldCount = 0;
    quint8 flags = 0;
    bool present = false;

    static Row of(const ClipTexts &texts, const FieldValue *fields, quint32 fieldCount, bool kept);
    FoldedView mainView() const { return FoldedView(main, mainUnits, flags & MainAscii); }
    FoldedView previewView() const { return FoldedView(preview, previewUnits, flags & PreviewAscii); }
};

// Field values shared between clips (application names, tags, extensions and
// the like repeat): each distinct text is lower-cased once and scored once
// per search.
class ValueTable
{
public:
    quint32 acquire(const QString &text);
    void release(quint32 id);
    void clear() { *this = ValueTable(); }

    const FoldedText &text(quint32 id) const { return m_texts[id]; }
    qsizetype size() const { return qsizetype(m_texts.size()); }
    qint64 memoryBytes() const { return m_bytes; }

    // Each value's score with weight 5, or -1. A field's score with weight w
    // is then w × that / 5: linear rules give w × factor, and the subsequence
    // rule gives (w × factor) / 5, which weight 5 gives as the factor itself.
    std::vector<qint64> scoresForWeight5(const Query &query) const;

private:
    std::vector<FoldedText> m_texts;
    std::vector<QString> m_originals;
    std::vector<quint32> m_refs;
    std::vector<quint32> m_free;
    QHash<QString, quint32> m_index;
    qint64 m_bytes = 0;
};

// The clip's total (below 1 when it is not a hit).
qint64 scoreRow(const Row &r, const Query &query, const std::vector<qint64> &valueScores);

// The highlight ranges of one row, as FuzzySearch::search() gives them;
// empty when it is no hit.
QList<FuzzySearchResult::MatchRange> rangesOf(const Row &r, const Query &query, const ValueTable &values);

// One hit: its score and where it stood in the searched list.
struct ScoredHit {
    qint64 score;
    qsizetype position;
};
// Hits in list order, sorted by score, highest first, stably: a radix sort
// on the score when there are many, as after a query of one common letter.
void sortByScore(std::vector<ScoredHit> &hits);

// Scores rows 0 … count - 1 (rowAt(i)) over the search threads; the hits in
// list order. Rows not kept are left to the caller. `readAhead`: the texts
// of the rows a few places on are asked for early (rowAt() called for them).
template <typename RowAt>
std::vector<ScoredHit> scoreKeptRows(qsizetype count, RowAt &&rowAt, const Query &query,
                                     const std::vector<qint64> &valueScores, bool readAhead = true);

} // namespace FuzzySearch

#include "SearchThreads.h"

#include <algorithm>

template <typename RowAt>
std::vector<FuzzySearch::ScoredHit> FuzzySearch::scoreKeptRows(qsizetype count, RowAt &&rowAt, const Query &query,
                                                                const std::vector<qint64> &valueScores, bool readAhead)
{
    const int threads = SearchThreads::threadCount();
    const qsizetype perPiece = std::max<qsizetype>(1024, count / (qsizetype(threads) * 6) + 1);
    const qsizetype pieces = (count + perPiece - 1) / perPiece;
    std::vector<std::vector<ScoredHit>> found(static_cast<size_t>(pieces));
    SearchThreads::forEachPiece(pieces, [&](qsizetype piece) {
        std::vector<ScoredHit> &hits = found[size_t(piece)];
        const qsizetype begin = piece * perPiece;
        const qsizetype end = std::min(count, begin + perPiece);
        constexpr qsizetype ahead = 6;
        for (qsizetype i = begin; i < end; ++i) {
            // The texts lie apart in memory: ask for the next ones early.
            if (readAhead && i + ahead < end) {
                const Row &next = rowAt(i + ahead);
                __builtin_prefetch(next.main);
                __builtin_prefetch(next.fields);
            }
            const Row &r = rowAt(i);
            if (!(r.flags & Row::Kept))
                continue;
            const qint64 total = scoreRow(r, query, valueScores);
            if (total >= 1)
                hits.push_back({total, i});
        }
    });
    std::vector<ScoredHit> hits;
    size_t total = 0;
    for (const auto &f : found)
        total += f.size();
    hits.reserve(total);
    for (const auto &f : found)
        hits.insert(hits.end(), f.begin(), f.end());
    return hits;
}
