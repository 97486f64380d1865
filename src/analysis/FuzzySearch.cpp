#include "FuzzySearch.h"

#include "FuzzyScoring.h"

#include <algorithm>

using MatchField = FuzzySearchResult::MatchRange::MatchField;

namespace {

constexpr qint64 previewWeight = 10;
constexpr qint64 sourceAppNameWeight = 5;
constexpr qint64 sourceFileNameWeight = 7;
constexpr qint64 fileExtensionWeight = 3;
constexpr qint64 tagWeight = 6;
constexpr qint64 imageTextWeight = 8;
constexpr qint64 colorWeight = 4;
constexpr qint64 urlWeight = 6;
constexpr qint64 codeLanguageWeight = 5;

// Lower-cased texts of the clip being scored; the buffers are reused from
// clip to clip so that scoring allocates only for matches.
struct Buffers {
    QString text;
    QString preview;
    QString field;
};

class ClipScorer
{
public:
    explicit ClipScorer(const FuzzySearch::Query &query) : m_query(query) {}

    void score(const ClipboardItem &item);
    qint64 total() const { return m_total; }
    QList<FuzzySearchResult::MatchRange> takeRanges() { return std::move(m_ranges); }

private:
    void add(MatchField field, FuzzySearch::FieldMatch &&match)
    {
        m_total += match.score;
        m_ranges.append({field, std::move(match.ranges)});
    }
    void scoreValue(MatchField field, const QString &value, qint64 weight)
    {
        const bool ascii = FuzzySearch::lowercase(value, m_buffers.field);
        if (auto match = FuzzySearch::scoreLowered(m_query, m_buffers.field, weight, ascii))
            add(field, std::move(*match));
    }
    void scoreValue(MatchField field, const std::optional<QString> &value, qint64 weight)
    {
        if (value)
            scoreValue(field, *value, weight);
    }
    void scoreValues(MatchField field, const std::optional<QStringList> &values, qint64 weight)
    {
        if (values)
            for (const QString &value : *values)
                scoreValue(field, value, weight);
    }
    void scoreMainText(const ClipboardItem &item);

    const FuzzySearch::Query &m_query;
    Buffers m_buffers;
    qint64 m_total = 0;
    QList<FuzzySearchResult::MatchRange> m_ranges;
};

void ClipScorer::score(const ClipboardItem &item)
{
    m_total = 0;
    m_ranges = {};
    scoreMainText(item);
    scoreValue(MatchField::sourceAppName, item.sourceAppName(), sourceAppNameWeight);
    scoreValue(MatchField::sourceFileName, item.sourceFileName(), sourceFileNameWeight);
    scoreValue(MatchField::fileExtension, item.fileExtension(), fileExtensionWeight);
    for (const QString &tag : item.tags())
        scoreValue(MatchField::tags, tag, tagWeight);
    scoreValue(MatchField::imageTextContent, item.imageTextContent(), imageTextWeight);
    scoreValues(MatchField::ocrDetectedColors, item.ocrDetectedColors(), colorWeight);
    scoreValues(MatchField::ocrDetectedURLs, item.ocrDetectedURLs(), urlWeight);
    scoreValue(MatchField::ocrCodeLanguage, item.ocrCodeLanguage(), codeLanguageWeight);
}

// The clip's full text, or its preview when it has none; then the preview
// when the full text did not match.
void ClipScorer::scoreMainText(const ClipboardItem &item)
{
    const QString preview = item.preview();
    const ClipboardType type = item.clipboardType();

    // Whether there is a full text and whether it equals the preview. Plain
    // ASCII content is lower-cased straight from its bytes.
    QByteArray bytes;
    std::optional<QString> text;
    bool hasText = false;
    bool textAscii = false;
    if (type != ClipboardType::image && type != ClipboardType::richText) {
        bytes = item.content();
        hasText = textAscii = FuzzySearch::lowercaseAscii(bytes, m_buffers.text);
    }
    if (!hasText) {
        text = item.getContentAsString();
        if (text) {
            hasText = true;
            textAscii = FuzzySearch::lowercase(*text, m_buffers.text);
        }
    }

    bool previewLowered = false;
    bool previewAscii = false;
    auto loweredPreview = [&]() -> QStringView {
        if (!previewLowered) {
            previewAscii = FuzzySearch::lowercase(preview, m_buffers.preview);
            previewLowered = true;
        }
        return m_buffers.preview;
    };

    const QStringView scored = hasText ? QStringView(m_buffers.text) : loweredPreview();
    const bool scoredAscii = hasText ? textAscii : previewAscii;
    // Highlights go on the preview: every occurrence of the query there, else
    // the ranges found in the scored text, which are only gathered then.
    if (auto match = FuzzySearch::scoreLowered(m_query, scored, previewWeight, scoredAscii, false)) {
        QList<Utf16Range> occurrences;
        if (FuzzySearch::appendOccurrences(loweredPreview(), m_query.text(), &occurrences) > 0)
            match->ranges = std::move(occurrences);
        else
            match = FuzzySearch::scoreLowered(m_query, scored, previewWeight, scoredAscii);
        add(MatchField::preview, std::move(*match));
        return;
    }
    if (!hasText)
        return;
    const bool textIsPreview = text ? preview == *text : preview == QLatin1StringView(bytes);
    if (!textIsPreview) {
        const QStringView lowered = loweredPreview();
        if (auto match = FuzzySearch::scoreLowered(m_query, lowered, previewWeight, previewAscii))
            add(MatchField::preview, std::move(*match));
    }
}

} // namespace

QList<FuzzySearchResult> FuzzySearch::search(const QString &query, const QList<ClipboardItemPtr> &items)
{
    QList<FuzzySearchResult> results;
    if (query.isEmpty())
        return results;
    const Query q(lowercased(query));
    ClipScorer scorer(q);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const ClipboardItemPtr &item = items[i];
        if (!item)
            continue;
        // The clips lie apart in memory: ask for the next ones early.
        if (i + 4 < items.size()) {
            const char *next = reinterpret_cast<const char *>(items[i + 4].get());
            __builtin_prefetch(next);
            __builtin_prefetch(next + 64);
            __builtin_prefetch(next + 128);
        }
        scorer.score(*item);
        if (scorer.total() >= 1)
            results.append({item, scorer.total(), scorer.takeRanges()});
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const FuzzySearchResult &a, const FuzzySearchResult &b) { return a.score > b.score; });
    return results;
}
