#include "PickerFilters.h"

#include "analysis/FoldedText.h"
#include "analysis/SearchThreads.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <vector>

using FuzzySearch::FoldedText;

QList<ClipboardItemPtr> PopoverFilter::candidates(const QList<ClipboardItemPtr> &items, const QString &query)
{
    QList<ClipboardItemPtr> out;
    for (const ClipboardItemPtr &item : items) {
        if (item->hideFromPopover())
            continue;
        if (!query.isEmpty()) {
            const bool inPreview = !item->maskMode() && item->preview().contains(query, Qt::CaseInsensitive);
            if (!inPreview && !item->sourceAppName().value_or(QString()).contains(query, Qt::CaseInsensitive))
                continue;
        }
        out.append(item);
    }
    return out;
}

namespace {

FoldedText folded(const QString &text) { return FoldedText::fromText(text.normalized(QString::NormalizationForm_C)); }

} // namespace

struct QuickPasteFilter::Private {
    struct Entry {
        quint64 revision = 0;
        FoldedText text;
        bool ready = false;
    };
    QHash<QUuid, Entry> texts;

    const FoldedText &textOf(const ClipboardItem &item)
    {
        Entry &entry = texts[item.id()];
        const quint64 revision = item.revision();
        if (!entry.ready || entry.revision != revision) {
            entry.text = folded(item.searchableContent());
            entry.revision = revision;
            entry.ready = true;
        }
        return entry.text;
    }
};

QuickPasteFilter::QuickPasteFilter() : d(std::make_unique<Private>()) {}
QuickPasteFilter::~QuickPasteFilter() = default;

qsizetype QuickPasteFilter::size() const { return d->texts.size(); }

QList<ClipboardItemPtr> QuickPasteFilter::filter(const QList<ClipboardItemPtr> &items, const QString &query)
{
    if (query.isEmpty())
        return items;
    const FoldedText q = folded(query);
    // The texts are made ready here (on this thread); the scan runs in pieces.
    std::vector<FuzzySearch::FoldedView> views;
    views.reserve(size_t(items.size()));
    for (const ClipboardItemPtr &item : items)
        views.push_back(d->textOf(*item).view());
    std::vector<char> hit(views.size(), 0);
    constexpr qsizetype perPiece = 4096;
    const qsizetype count = qsizetype(views.size());
    const qsizetype pieces = (count + perPiece - 1) / perPiece;
    const FuzzySearch::FoldedView needle = q.view();
    auto scan = [&](qsizetype piece) {
        const qsizetype end = std::min(count, (piece + 1) * perPiece);
        for (qsizetype i = piece * perPiece; i < end; ++i)
            hit[size_t(i)] = views[size_t(i)].indexOf(needle) >= 0;
    };
    if (pieces > 1)
        SearchThreads::forEachPiece(pieces, scan);
    else if (pieces == 1)
        scan(0);
    QList<ClipboardItemPtr> out;
    for (qsizetype i = 0; i < count; ++i)
        if (hit[size_t(i)])
            out.append(items[i]);
    return out;
}

void QuickPasteFilter::keepOnly(const QList<ClipboardItemPtr> &items)
{
    QSet<QUuid> ids;
    ids.reserve(items.size());
    for (const ClipboardItemPtr &item : items)
        ids.insert(item->id());
    for (auto it = d->texts.begin(); it != d->texts.end();)
        it = ids.contains(it.key()) ? std::next(it) : d->texts.erase(it);
}
