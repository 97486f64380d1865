#include "FuzzySearch.h"

#include "FuzzyScoring.h"
#include "SearchRows.h"

#include <algorithm>

using namespace FuzzySearch;

namespace {

// The secondary fields of a clip, in scoring order.
template <typename F>
void forEachFieldValue(const ClipboardItem &item, F &&f)
{
    auto one = [&](MatchField field, const std::optional<QString> &value) {
        if (value && !value->isEmpty())
            f(field, *value);
    };
    auto many = [&](MatchField field, const std::optional<QStringList> &values) {
        if (values)
            for (const QString &value : *values)
                if (!value.isEmpty())
                    f(field, value);
    };
    one(MatchField::sourceAppName, item.sourceAppName());
    one(MatchField::sourceFileName, item.sourceFileName());
    one(MatchField::fileExtension, item.fileExtension());
    for (const QString &tag : item.tags())
        if (!tag.isEmpty())
            f(MatchField::tags, tag);
    one(MatchField::imageTextContent, item.imageTextContent());
    many(MatchField::ocrDetectedColors, item.ocrDetectedColors());
    many(MatchField::ocrDetectedURLs, item.ocrDetectedURLs());
    one(MatchField::ocrCodeLanguage, item.ocrCodeLanguage());
}

} // namespace

QList<FuzzySearchResult> FuzzySearch::search(const QString &query, const QList<ClipboardItemPtr> &items)
{
    if (query.isEmpty())
        return {};
    const Query q(lowercased(query));
    QList<FuzzySearchResult> results;
    for (const ClipboardItemPtr &item : items) {
        if (!item)
            continue;
        const ClipboardType type = item->clipboardType();
        ClipTexts texts;
        bool hasText = false;
        if (type != ClipboardType::image) {
            if (std::optional<FoldedText> main = foldContent(type, item->content())) {
                texts.main = std::move(*main);
                hasText = true;
            }
        }
        placePreview(texts, hasText, FoldedText::fromText(item->preview()));
        ValueTable values;
        std::vector<FieldValue> fields;
        forEachFieldValue(*item, [&](MatchField field, const QString &value) {
            fields.push_back({field, values.acquire(value)});
        });
        const Row row = Row::of(texts, fields.data(), quint32(fields.size()), true);
        const qint64 total = scoreRow(row, q, values.scoresForWeight5(q));
        if (total >= 1)
            results.append({item, total, rangesOf(row, q, values)});
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const FuzzySearchResult &a, const FuzzySearchResult &b) { return a.score > b.score; });
    return results;
}
