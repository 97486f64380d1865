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

// Lower-cases UTF-8 that is pure ASCII straight into `out`; false (and `out`
// unspecified) when a byte is not ASCII.
bool lowercaseAscii(const QByteArray &bytes, QString &out)
{
    const qsizetype n = bytes.size();
    const auto *s = reinterpret_cast<const uchar *>(bytes.constData());
    out.resize(n);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = s[i];
        if (c >= 0x80)
            return false;
        d[i] = char16_t(uchar(c - 'A') < 26 ? c | 0x20 : c);
    }
    return true;
}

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
        FuzzySearch::lowercase(value, m_buffers.field);
        if (auto match = FuzzySearch::scoreLowered(m_query, m_buffers.field, weight))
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
    bool hasText = false;
    bool textIsPreview = false;
    if (type != ClipboardType::image && type != ClipboardType::richText) {
        const QByteArray bytes = item.content();
        if (lowercaseAscii(bytes, m_buffers.text)) {
            hasText = true;
            textIsPreview = preview == QLatin1StringView(bytes);
        }
    }
    if (!hasText) {
        if (const std::optional<QString> text = item.getContentAsString()) {
            hasText = true;
            textIsPreview = preview == *text;
            FuzzySearch::lowercase(*text, m_buffers.text);
        }
    }

    bool previewLowered = false;
    auto loweredPreview = [&]() -> QStringView {
        if (!previewLowered) {
            FuzzySearch::lowercase(preview, m_buffers.preview);
            previewLowered = true;
        }
        return m_buffers.preview;
    };

    const QStringView scored = hasText ? QStringView(m_buffers.text) : loweredPreview();
    if (auto match = FuzzySearch::scoreLowered(m_query, scored, previewWeight)) {
        // Highlights go on the preview: every occurrence of the query there,
        // else the ranges found in the full text.
        QList<Utf16Range> occurrences;
        if (FuzzySearch::appendOccurrences(loweredPreview(), m_query.text(), occurrences) > 0)
            match->ranges = std::move(occurrences);
        add(MatchField::preview, std::move(*match));
        return;
    }
    if (hasText && !textIsPreview) {
        if (auto match = FuzzySearch::scoreLowered(m_query, loweredPreview(), previewWeight))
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
    for (const ClipboardItemPtr &item : items) {
        if (!item)
            continue;
        scorer.score(*item);
        if (scorer.total() >= 1)
            results.append({item, scorer.total(), scorer.takeRanges()});
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const FuzzySearchResult &a, const FuzzySearchResult &b) { return a.score > b.score; });
    return results;
}
