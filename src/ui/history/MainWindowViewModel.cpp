#include "MainWindowViewModel.h"

#include "AnalyticsService.h"
#include "ClipboardMonitor.h"
#include "ContentKindCache.h"
#include "Dates.h"
#include "ItemDisplay.h"
#include "MergeText.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "NotificationCenter.h"
#include "Pasteboard.h"
#include "PersistenceService.h"
#include "RuleEffects.h"
#include "SmartCollection.h"
#include "StoreError.h"
#include "Text.h"
#include "ThumbnailCache.h"
#include "Timings.h"


#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

const QString kMergedSourceApp = QStringLiteral("Quillbox (Merged)");

// More saved clips than this since the last load: read the whole history.
constexpr qsizetype kIncrementalLoadLimit = 500;

QString typeLabel(const ClipboardItem &item) { return ClipboardTypes::displayName(item.clipboardType()); }

// How strictly a mask hides a clip: previews too, the list only, not at all.
int maskStrictness(const std::optional<QString> &mask)
{
    if (!mask)
        return 0;
    return *mask == u"listAndPreviews" ? 2 : 1;
}

// A clip made from other clips keeps the strictest mask and the earliest
// expiry among them, so that it is no plainer and lives no longer than they do.
void inheritProtection(ClipboardItem &made, const QList<ClipboardItemPtr> &sources)
{
    std::optional<QString> mask;
    std::optional<QDateTime> expiry;
    for (const ClipboardItemPtr &source : sources) {
        if (maskStrictness(source->maskMode()) > maskStrictness(mask))
            mask = source->maskMode();
        if (const std::optional<QDateTime> at = source->expiresAt(); at && (!expiry || *at < *expiry))
            expiry = at;
    }
    made.setMaskMode(mask);
    made.setExpiresAt(expiry);
}

QUuid uuidOf(const QString &text) { return QUuid::fromString(text); }

// Stores a new value; true when it differs from the old one.
template <typename T>
bool assign(T &slot, const T &value)
{
    if (slot == value)
        return false;
    slot = value;
    return true;
}

} // namespace

MainWindowViewModel::MainWindowViewModel(ModelContext *context, ClipboardMonitor *monitor, QObject *parent)
    : QObject(parent), m_context(context), m_monitor(monitor)
{
    m_listModel.setContext({[this](const ClipboardItem &item) { return sectionOf(item); },
                            [this](const ClipboardItemPtr &item, const QString &title) {
                                return titleHighlights(item, title);
                            }});
    m_searchDebounce.setSingleShot(true);
    connect(&m_searchDebounce, &QTimer::timeout, this, &MainWindowViewModel::filterItems);
    m_captureDebounce.setSingleShot(true);
    connect(&m_captureDebounce, &QTimer::timeout, this, &MainWindowViewModel::loadAllItems);
    m_reloadTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_reloadTimer, &QTimer::timeout, this, &MainWindowViewModel::reloadIfStoreChanged);
    connect(&m_classifier, &KindClassifier::finished, this, &MainWindowViewModel::countKinds);
}

MainWindowViewModel::~MainWindowViewModel() { NotificationCenter::defaultCenter().removeObservers(this); }

// ---- set-up and loading ----

void MainWindowViewModel::setup()
{
    if (!m_context)
        return;
    if (!m_isSetUp) {
        m_isSetUp = true;
        NotificationCenter &center = NotificationCenter::defaultCenter();
        for (const QString &name : {NotificationName::expiredItemsDeleted, NotificationName::linkPreviewUpdated})
            center.addObserver(name, this, [this](const Notification &) { loadAllItems(); });
        if (m_monitor) {
            connect(m_monitor, &ClipboardMonitor::latestItemChanged, this, [this] {
                if (m_monitor && m_monitor->latestItem())
                    m_captureDebounce.start(m_timing.captureReloadDebounceMs);
            });
        }
        // Saved clips are read by the next reload; a changed collection
        // changes what its sidebar row lists at once.
        if (ModelContainer *container = m_context->container()) {
            connect(container, &ModelContainer::didSave, this, &MainWindowViewModel::noteSavedClips);
        }
    }
    m_released = false;
    m_reloadTimer.start(m_monitor ? m_timing.reloadIntervalMs : m_timing.reloadIntervalWithoutMonitorMs);
    loadAllItems();
}

void MainWindowViewModel::releaseLoadedHistory()
{
    if (!m_isSetUp || m_released)
        return;
    m_released = true;
    m_reloadTimer.stop();
    m_captureDebounce.stop();
    m_uncounted.clear();
    // The next load is a full one and counts every kind again; the counts
    // shown stay until then.
    m_countedKinds = {};
    m_collectionCounts.clear();
    m_corpus.clear();
    m_searchHits = {};
    m_listModel.setItems({});
    m_groupedItems = {};
    m_filteredItems = {};
    m_allItems = {};
    m_fullLoadNeeded = true;
    m_savedIDs = {};
    m_deletedIDs = {};
    ThumbnailCache::shared().clear();
    if (m_context)
        m_context->releaseMemory();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void MainWindowViewModel::noteSavedClips(const ModelChanges &changes)
{
    bool collectionChanged = false;
    for (const ModelChange &change : changes.changes) {
        if (change.entity == ClipboardItem::schema().name) {
            if (change.kind == ModelChange::Deleted) {
                m_savedIDs.remove(change.id);
                m_deletedIDs.insert(change.id);
            } else {
                m_savedIDs.insert(change.id);
            }
        }
        collectionChanged |= change.entity == SmartCollection::schema().name;
    }
    if (m_savedIDs.size() + m_deletedIDs.size() > kIncrementalLoadLimit)
        m_fullLoadNeeded = true;
    if (collectionChanged && m_sidebarSelection.selectionCase == SidebarSelection::Case::collection)
        showList();
}

// The loaded history with the clips saved since the last load read again,
// newest first; `saved` gets those read. Throws StoreError.
QList<ClipboardItemPtr> MainWindowViewModel::fetchChanges(QList<ClipboardItemPtr> &saved)
{
    if (!m_savedIDs.isEmpty()) {
        FetchDescriptor<ClipboardItem> d;
        d.predicate = ClipboardItem::Fields::id.in(QList<QUuid>(m_savedIDs.cbegin(), m_savedIDs.cend()));
        d.sortBy = {{ClipboardItem::Fields::timestamp, SortDescriptor::Reverse}};
        saved = m_context->fetch(d);
    }
    // One pass over the loaded clips: the changed ones leave, the saved ones
    // go in where their time puts them.
    QList<ClipboardItemPtr> merged;
    merged.reserve(m_allItems.size() + saved.size());
    qsizetype next = 0;
    for (const ClipboardItemPtr &item : std::as_const(m_allItems)) {
        const QUuid id = item->id();
        if (m_deletedIDs.contains(id) || m_savedIDs.contains(id))
            continue;
        if (next < saved.size()) {
            const qint64 time = item->timestamp().toMSecsSinceEpoch();
            while (next < saved.size() && saved[next]->timestamp().toMSecsSinceEpoch() > time)
                merged.append(saved[next++]);
        }
        merged.append(item);
    }
    while (next < saved.size())
        merged.append(saved[next++]);
    return merged;
}

void MainWindowViewModel::loadAllItems()
{
    if (!m_isSetUp || m_released || !m_context)
        return;
    setLoading(true);
    QList<ClipboardItemPtr> loaded;
    QList<ClipboardItemPtr> saved;
    const bool fullLoad = m_fullLoadNeeded;
    try {
        loaded = fullLoad ? PersistenceService(*m_context).fetchAllItems() : fetchChanges(saved);
    } catch (const StoreError &e) {
        setErrorMessage(QStringLiteral("Failed to load items: ") + e.description());
        m_fullLoadNeeded = true;
        setLoading(false);
        return;
    }
    m_fullLoadNeeded = false;
    Timings::mark(QStringLiteral("history loaded %1").arg(loaded.size()));
    // The counts follow the changed clips only, after a partial load.
    if (fullLoad) {
        m_pinnedIDs.clear();
        for (const ClipboardItemPtr &item : std::as_const(loaded))
            if (item->isPinned())
                m_pinnedIDs.insert(item->id());
        m_recountKinds = true;
        m_uncounted.clear();
        m_collectionCounts.reset(loaded);
    } else {
        for (const QSet<QUuid> *ids : {&m_savedIDs, &m_deletedIDs}) {
            for (const QUuid &id : *ids) {
                m_pinnedIDs.remove(id);
                m_uncounted.remove(id);
                if (const auto counted = m_countedKinds.constFind(id); counted != m_countedKinds.cend()) {
                    --m_kindCounts[*counted];
                    m_countedKinds.erase(counted);
                }
            }
        }
        for (const ClipboardItemPtr &item : std::as_const(saved)) {
            if (item->isPinned())
                m_pinnedIDs.insert(item->id());
            m_uncounted.insert(item->id(), item);
        }
        QList<QUuid> gone(m_savedIDs.cbegin(), m_savedIDs.cend());
        gone.append(QList<QUuid>(m_deletedIDs.cbegin(), m_deletedIDs.cend()));
        m_collectionCounts.update(gone, saved);
    }
    m_savedIDs.clear();
    m_deletedIDs.clear();
    m_allItems = std::move(loaded);
    // The search's texts are made ready meanwhile (the first keystroke
    // would otherwise read every content); after a partial load the next
    // search makes the few new and changed clips ready itself.
    if (fullLoad)
        m_corpus.syncInBackground(m_allItems);
    m_pinnedCount = int(m_pinnedIDs.size());
    // The kinds of new clips are worked out meanwhile; the type rows wait for them.
    if (m_classifier.classify(m_recountKinds ? m_allItems : m_uncounted.values()))
        countKinds();
    filterItems();
    Q_EMIT countsChanged();
    setLoading(false);
}

void MainWindowViewModel::reloadIfStoreChanged()
{
    if (m_released)
        return;
    if (storeChanged())
        loadAllItems();
    else
        m_listModel.refreshAll();  // times and day sections move on
}

ClipboardItemPtr MainWindowViewModel::item(const QUuid &id) const
{
    for (const ClipboardItemPtr &item : m_allItems)
        if (item->id() == id)
            return item;
    return nullptr;
}

QMetaObject::Connection MainWindowViewModel::onClipsChanged(QObject *context, std::function<void()> changed)
{
    // Each load ends with countsChanged; listChanged also comes with every
    // search and filter, which change no clip.
    return connect(this, &MainWindowViewModel::countsChanged, context, std::move(changed));
}

// Counts the kinds once the classifier has them: of every loaded clip after
// a full load (the last counts stay until then), else of the clips read since.
void MainWindowViewModel::countKinds()
{
    // A count that ends after the history was let go waits for the next load.
    if (m_released)
        return;
    ContentKindCache &kinds = ContentKindCache::shared();
    // A clip the classifier could not read is judged here.
    auto kindOf = [&kinds](const ClipboardItem &item) {
        const std::optional<QBContentKind> known = kinds.known(item);
        return QBContentKind::Value(known ? *known : kinds.kind(item));
    };
    if (m_recountKinds) {
        m_recountKinds = false;
        m_kindCounts.clear();
        m_countedKinds.clear();
        m_countedKinds.reserve(m_allItems.size());
        for (const ClipboardItemPtr &item : std::as_const(m_allItems)) {
            const QBContentKind::Value kind = kindOf(*item);
            ++m_kindCounts[kind];
            m_countedKinds.insert(item->id(), kind);
        }
    } else {
        for (const ClipboardItemPtr &item : std::as_const(m_uncounted)) {
            const QBContentKind::Value kind = kindOf(*item);
            ++m_kindCounts[kind];
            m_countedKinds.insert(item->id(), kind);
        }
    }
    m_uncounted.clear();
    Q_EMIT countsChanged();
}

// The list of one kind needs every kind: wait for the classifier rather than
// read the same contents here.
void MainWindowViewModel::waitForKinds()
{
    if (!m_classifier.isBusy())
        return;
    m_classifier.finishNow();
    countKinds();
}

// ---- filtering, search, sorting ----

void MainWindowViewModel::filterItems()
{
    // Let go, nothing is listed: the next load applies the search, filters
    // and sort, and the selection waits for it.
    if (m_released)
        return;
    if (!m_searchQuery.isEmpty())
        Timings::mark(QStringLiteral("search start"));
    QList<ClipboardItemPtr> list = HistoryFiltering::filter(m_allItems, m_filters);
    m_appliedQuery = m_searchQuery;
    if (!m_appliedQuery.isEmpty()) {
        // The corpus keeps each clip's searched texts from keystroke to keystroke.
        m_searchHits = m_corpus.search(m_appliedQuery, list);
        // Newest first (the usual order) comes from the list's own order.
        std::optional<QList<ClipboardItemPtr>> newestFirst;
        if (m_sortOption == SortOption::copyTime && !m_sortAscending)
            newestFirst = HistoryFiltering::hitsNewestFirst(m_searchHits);
        m_filteredInStoreOrder = newestFirst.has_value();
        m_filteredItems = newestFirst ? std::move(*newestFirst) : m_searchHits.items();
        Timings::mark(QStringLiteral("search found %1").arg(m_filteredItems.size()));
        AnalyticsService::shared().signal(QStringLiteral("searchPerformed"),
                                          {{QStringLiteral("resultCount"), QString::number(m_filteredItems.size())}});
    } else {
        m_filteredItems = std::move(list);
        m_filteredInStoreOrder = true;
        m_searchHits = SearchHits();
        if (m_filters.isActive())
            AnalyticsService::shared().signal(QStringLiteral("filterApplied"));
    }
    sortItems();
}

void MainWindowViewModel::sortItems()
{
    // The loaded history is newest first already.
    const bool inStoreOrder = std::exchange(m_filteredInStoreOrder, false);
    if (!(inStoreOrder && m_sortOption == SortOption::copyTime && !m_sortAscending))
        HistoryFiltering::sort(m_filteredItems, m_sortOption, m_sortAscending);
    const bool wasGrouped = isGrouped();
    m_groupedItems = HistoryFiltering::sections(m_filteredItems, m_sortOption);
    if (wasGrouped != isGrouped())
        Q_EMIT groupingChanged();
    showList();
}

// Narrows the filtered clips by the sidebar row and hands them to the list.
void MainWindowViewModel::showList()
{
    if (m_released)
        return;
    QList<ClipboardItemPtr> shown;
    switch (m_sidebarSelection.selectionCase) {
    case SidebarSelection::Case::type: {
        waitForKinds();
        ContentKindCache &kinds = ContentKindCache::shared();
        for (const ClipboardItemPtr &item : std::as_const(m_filteredItems))
            if (kinds.kind(*item) == m_sidebarSelection.kind)
                shown.append(item);
        break;
    }
    case SidebarSelection::Case::pinned:
        for (const ClipboardItemPtr &item : std::as_const(m_filteredItems))
            if (item->isPinned())
                shown.append(item);
        break;
    case SidebarSelection::Case::collection: {
        SmartCollectionPtr collection;
        if (m_context) {
            try {
                collection = m_context->find<SmartCollection>(m_sidebarSelection.collectionID);
            } catch (const StoreError &) {
                // Shown like a collection that no longer exists: unnarrowed.
            }
        }
        shown = collection ? collection->filter(m_filteredItems) : m_filteredItems;
        break;
    }
    default:
        shown = m_filteredItems;
        break;
    }
    m_listModel.setItems(shown);
    keepSelectionListed();
    Q_EMIT listChanged();
}

void MainWindowViewModel::keepSelectionListed()
{
    const QUuid oldID = m_selectedItem ? m_selectedItem->id() : QUuid();
    const int row = m_selectedItem ? m_listModel.rowOf(oldID) : -1;
    m_selectedItem = row >= 0 ? m_listModel.itemAt(row) : m_listModel.itemAt(0);
    const QUuid newID = m_selectedItem ? m_selectedItem->id() : QUuid();
    m_listModel.setSelectedID(newID);
    // The row may have moved while the id stayed.
    Q_EMIT selectedItemChanged();
}

QString MainWindowViewModel::sectionOf(const ClipboardItem &item) const
{
    if (m_sortOption == SortOption::type || m_sortOption == SortOption::app)
        return HistoryFiltering::sectionName(item, m_sortOption);
    return ItemDisplay::sectionTitle(item.timestamp());
}

QList<FuzzySearchResult::MatchRange> MainWindowViewModel::matchRanges(const ClipboardItemPtr &item)
{
    if (m_appliedQuery.isEmpty() || !item)
        return {};
    return m_corpus.matchRanges(m_appliedQuery, item);
}

// The preview ranges of the clip's search hit, when its title is its preview.
QList<Utf16Range> MainWindowViewModel::titleHighlights(const ClipboardItemPtr &item, const QString &title)
{
    if (m_appliedQuery.isEmpty() || title != item->displayPreview())
        return {};
    for (const FuzzySearchResult::MatchRange &match : matchRanges(item))
        if (match.field == FuzzySearchResult::MatchRange::MatchField::preview)
            return match.ranges;
    return {};
}

// ---- settable fields ----

void MainWindowViewModel::setSearchQuery(const QString &query)
{
    if (assign(m_searchQuery, query))
        Q_EMIT searchQueryChanged();
    m_searchDebounce.start(m_timing.searchDebounceMs);
}

void MainWindowViewModel::setSelectedType(std::optional<ClipboardType> type)
{
    if (assign(m_filters.type, type))
        Q_EMIT selectedTypeChanged();
    filterItems();
}

QString MainWindowViewModel::selectedTypeName() const
{
    return m_filters.type ? ClipboardTypes::rawValue(*m_filters.type) : QString();
}

void MainWindowViewModel::setSelectedTypeName(const QString &name)
{
    const std::optional<ClipboardType> type = ClipboardTypes::fromRawValue(name);
    if (!name.isEmpty() && !type)
        return;  // no such type: the filter stays as it is
    setSelectedType(type);
}

void MainWindowViewModel::setSelectedSourceApp(const std::optional<QString> &app)
{
    if (assign(m_filters.sourceApp, app))
        Q_EMIT selectedSourceAppChanged();
    filterItems();
}

void MainWindowViewModel::setSelectedSourceAppName(const QString &app)
{
    setSelectedSourceApp(app.isEmpty() ? std::nullopt : std::optional<QString>(app));
}

void MainWindowViewModel::setSelectedTag(const std::optional<QString> &tag)
{
    if (assign(m_filters.tag, tag))
        Q_EMIT selectedTagChanged();
    filterItems();
}

void MainWindowViewModel::setSelectedTagName(const QString &tag)
{
    setSelectedTag(tag.isEmpty() ? std::nullopt : std::optional<QString>(tag));
}

void MainWindowViewModel::setSortOption(SortOption option)
{
    if (assign(m_sortOption, option))
        Q_EMIT sortOptionChanged();
    AnalyticsService::shared().signal(QStringLiteral("sortChanged"),
                                      {{QStringLiteral("option"), SortOptions::rawValue(option)}});
    sortItems();
}

void MainWindowViewModel::setSortOptionName(const QString &name)
{
    if (const std::optional<SortOption> option = SortOptions::fromRawValue(name))
        setSortOption(*option);
}

QStringList MainWindowViewModel::sortOptionNames()
{
    QStringList names;
    for (const SortOption option : SortOptions::allCases())
        names.append(SortOptions::rawValue(option));
    return names;
}

void MainWindowViewModel::setSortAscending(bool ascending)
{
    if (assign(m_sortAscending, ascending))
        Q_EMIT sortAscendingChanged();
    sortItems();
}

void MainWindowViewModel::setDateRangeStart(const QDate &date)
{
    const QDate value = date.isValid() ? date : QDate();
    if (assign(m_filters.start, value)) {
        Q_EMIT dateRangeStartChanged();
        Q_EMIT dateRangeChanged();
    }
    filterItems();
}

void MainWindowViewModel::setDateRangeEnd(const QDate &date)
{
    const QDate value = date.isValid() ? date : QDate();
    if (assign(m_filters.end, value)) {
        Q_EMIT dateRangeEndChanged();
        Q_EMIT dateRangeChanged();
    }
    filterItems();
}

void MainWindowViewModel::selectSidebar(const QString &caseName, const QString &payload)
{
    const std::optional<SidebarSelection::Case> c = SidebarSelection::caseFromName(caseName);
    if (!c)
        return;
    if (*c == SidebarSelection::Case::type) {
        const std::optional<QBContentKind> kind = QBContentKind::fromRawValue(payload);
        if (kind)
            setSidebarSelection(SidebarSelection::ofType(*kind));
    } else if (*c == SidebarSelection::Case::collection) {
        const QUuid id = uuidOf(payload);
        if (!id.isNull())
            setSidebarSelection(SidebarSelection::ofCollection(id));
    } else {
        setSidebarSelection(SidebarSelection::ofCase(*c));
    }
}

void MainWindowViewModel::setSidebarSelection(const SidebarSelection &selection)
{
    if (selection == m_sidebarSelection)
        return;
    m_sidebarSelection = selection;
    Q_EMIT sidebarSelectionChanged();
    showList();
}

QString MainWindowViewModel::sidebarKind() const
{
    return m_sidebarSelection.selectionCase == SidebarSelection::Case::type ? m_sidebarSelection.kind.rawValue()
                                                                            : QString();
}

QString MainWindowViewModel::sidebarCollectionId() const
{
    return m_sidebarSelection.selectionCase == SidebarSelection::Case::collection
               ? m_sidebarSelection.collectionID.toString(QUuid::WithoutBraces)
               : QString();
}

void MainWindowViewModel::setSelectedItem(const ClipboardItemPtr &item)
{
    // Only a listed clip can be selected.
    const int row = item ? m_listModel.rowOf(item->id()) : -1;
    if (item && row < 0)
        return;
    m_selectedItem = item ? m_listModel.itemAt(row) : nullptr;
    m_listModel.setSelectedID(m_selectedItem ? m_selectedItem->id() : QUuid());
    Q_EMIT selectedItemChanged();
}

QString MainWindowViewModel::selectedItemId() const
{
    return m_selectedItem ? m_selectedItem->id().toString(QUuid::WithoutBraces) : QString();
}

int MainWindowViewModel::selectedIndex() const
{
    return m_selectedItem ? m_listModel.rowOf(m_selectedItem->id()) : -1;
}

void MainWindowViewModel::setSelectedIndex(int row)
{
    if (row == -1)
        setSelectedItem(nullptr);
    else if (const ClipboardItemPtr item = m_listModel.itemAt(row))
        setSelectedItem(item);
}

int MainWindowViewModel::kindCount(const QString &kind) const
{
    const std::optional<QBContentKind> k = QBContentKind::fromRawValue(kind);
    return k ? kindCounts().value(k->rawValue()).toInt() : 0;
}

QVariantMap MainWindowViewModel::kindCounts() const
{
    QVariantMap out;
    for (const QBContentKind kind : QBContentKind::allCases())
        out.insert(kind.rawValue(), m_kindCounts.value(kind, 0));
    return out;
}

void MainWindowViewModel::setErrorMessage(const QString &message)
{
    const bool changed = message != m_errorMessage;
    m_errorMessage = message;
    if (changed)
        Q_EMIT errorMessageChanged();
}

void MainWindowViewModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}

// ---- item actions ----

bool MainWindowViewModel::save(const QString &failure)
{
    try {
        m_context->save();
        return true;
    } catch (const StoreError &e) {
        m_context->rollback();
        setErrorMessage(failure + e.description());
        return false;
    }
}

ClipboardItemPtr MainWindowViewModel::itemForId(const QString &clipId) const { return item(uuidOf(clipId)); }

void MainWindowViewModel::copyToClipboard(const QString &clipId) { copyToClipboard(itemForId(clipId)); }
void MainWindowViewModel::deleteItem(const QString &clipId) { deleteItem(itemForId(clipId)); }
void MainWindowViewModel::togglePin(const QString &clipId) { togglePin(itemForId(clipId)); }
bool MainWindowViewModel::editItem(const QString &clipId, const QString &newContent)
{
    return editItem(itemForId(clipId), newContent);
}
void MainWindowViewModel::saveOCRTextAsNewItem(const QString &text, const QString &originalClipId)
{
    saveOCRTextAsNewItem(text, itemForId(originalClipId));
}
bool MainWindowViewModel::mergeItems(const QStringList &clipIds)
{
    QList<QUuid> ids;
    ids.reserve(clipIds.size());
    for (const QString &id : clipIds)
        ids.append(uuidOf(id));
    return mergeItems(ids);
}

void MainWindowViewModel::copyToClipboard(const ClipboardItemPtr &item)
{
    if (!item)
        return;
    // A clip with nothing to write leaves the clipboard alone and counts no use.
    const QList<Pasteboard::Entry> entries = ClipboardMonitor::clipboardEntries(*item);
    const bool empty = std::all_of(entries.cbegin(), entries.cend(),
                                   [](const Pasteboard::Entry &entry) { return entry.second.isEmpty(); });
    if (empty) {
        setErrorMessage(QStringLiteral("Failed to copy item: it holds nothing that can be put on the clipboard"));
        return;
    }
    const bool written = m_monitor ? m_monitor->copyToClipboard(item) : Pasteboard::general().write(entries);
    if (!written) {
        setErrorMessage(QStringLiteral("Failed to copy item: the clipboard did not take it"));
        return;
    }
    AnalyticsService::shared().signal(QStringLiteral("itemCopied"), {{QStringLiteral("type"), typeLabel(*item)}});
    if (!m_monitor) {
        RuleEffects::itemWasUsed(*item);
        if (!m_isSetUp || !m_context)
            return;
        item->recordCopy();
    }
    // The use is counted on the clip, which belongs to this context.
    if (m_context && item->modelContext() == m_context && m_context->hasChanges())
        save(QStringLiteral("Failed to record copy: "));
    loadAllItems();
}

void MainWindowViewModel::deleteItem(const ClipboardItemPtr &item)
{
    if (!m_isSetUp || !m_context || !item)
        return;
    if (item->isPinned()) {
        setErrorMessage(QStringLiteral("Cannot delete pinned items. Unpin the item first."));
        return;
    }
    const QString type = typeLabel(*item);
    m_context->remove(item);
    if (!save(QStringLiteral("Failed to delete item: ")))
        return;
    AnalyticsService::shared().signal(QStringLiteral("itemDeleted"), {{QStringLiteral("type"), type}});
    if (m_selectedItem && m_selectedItem->id() == item->id())
        m_selectedItem.reset();
    loadAllItems();
}

void MainWindowViewModel::togglePin(const ClipboardItemPtr &item)
{
    if (!m_isSetUp || !m_context || !item)
        return;
    try {
        PersistenceService(*m_context).togglePin(*item);
    } catch (const StoreError &e) {
        m_context->rollback();
        setErrorMessage(QStringLiteral("Failed to toggle pin: ") + e.description());
        return;
    }
    loadAllItems();
}

void MainWindowViewModel::setExpiry(const QString &clipId, int seconds)
{
    setExpiry(itemForId(clipId), seconds);
}

void MainWindowViewModel::setExpiry(const ClipboardItemPtr &item, int seconds)
{
    if (!m_isSetUp || !m_context || !item)
        return;
    std::optional<QDateTime> expiry;
    if (seconds > 0)
        expiry = Clock::now().addSecs(seconds);
    item->setExpiresAt(expiry);
    try {
        m_context->save();
    } catch (const StoreError &e) {
        m_context->rollback();
        setErrorMessage(QStringLiteral("Failed to set expiry: ") + e.description());
        return;
    }
    static const QHash<int, QString> durations = {
        {30, QStringLiteral("30s")}, {60, QStringLiteral("1m")}, {300, QStringLiteral("5m")}, {1800, QStringLiteral("30m")}};
    if (const auto it = durations.constFind(seconds); it != durations.cend())
        AnalyticsService::shared().signal(QStringLiteral("expirySet"), {{QStringLiteral("duration"), *it}});
    loadAllItems();
}

bool MainWindowViewModel::editItem(const ClipboardItemPtr &item, const QString &newContent)
{
    if (!m_isSetUp || !m_context || !item) {
        setErrorMessage(QStringLiteral("Failed to edit item: the item is no longer in the history"));
        return false;
    }
    if (!QStringView(newContent).isValidUtf16()) {
        setErrorMessage(QStringLiteral("Failed to convert content to data"));
        return false;
    }
    try {
        PersistenceService service(*m_context);
        service.updateItemContent(*item, newContent.toUtf8(), ClipboardType::plainText, [](ClipboardItem &edited) {
            // Text edited into a secret is masked as a new copy of it would be.
            ClipboardMonitor::maskIfSensitive(edited);
        });
    } catch (const StoreError &e) {
        m_context->rollback();
        setErrorMessage(QStringLiteral("Failed to edit item: ") + e.description());
        return false;
    }
    loadAllItems();
    return true;
}

void MainWindowViewModel::storeNewItem(const ClipboardItemPtr &item, const QString &failure)
{
    try {
        PersistenceService(*m_context).saveClipboardItem(item);
    } catch (const StoreError &e) {
        m_context->rollback();
        setErrorMessage(failure + e.description());
    }
}

void MainWindowViewModel::saveOCRTextAsNewItem(const QString &text, const ClipboardItemPtr &originalItem)
{
    if (!m_isSetUp || !m_context || !originalItem)
        return;
    if (!QStringView(text).isValidUtf16()) {
        setErrorMessage(QStringLiteral("Failed to convert text to data"));
        return;
    }
    ClipboardItem::Values v;
    v.content = text.toUtf8();
    v.preview = text;
    v.size = v.content.size();
    v.sourceAppName = originalItem->sourceAppName();
    v.sourceAppBundleID = originalItem->sourceAppBundleID();
    v.sourceAppIcon = originalItem->sourceAppIcon();
    const auto made = std::make_shared<ClipboardItem>(v);
    inheritProtection(*made, {originalItem});
    storeNewItem(made, QStringLiteral("Failed to save text as new item: "));
    if (made->modelContext() != m_context)
        return;  // not stored
    loadAllItems();
}

bool MainWindowViewModel::mergeItems(const QList<QUuid> &ids)
{
    if (!m_isSetUp || !m_context || ids.size() < 2)
        return true;
    QList<ClipboardItemPtr> clips;
    for (const QUuid &id : ids)
        if (const ClipboardItemPtr clip = item(id))
            clips.append(clip);
    if (clips.size() < 2)
        return true;
    for (const ClipboardItemPtr &clip : std::as_const(clips))
        if (MergeText::isNonText(*clip))
            return true;
    AnalyticsService::shared().signal(QStringLiteral("itemsMerged"),
                                      {{QStringLiteral("count"), QString::number(ids.size())}});
    const QString joined = MergeText::joined(clips);

    ClipboardItem::Values v;
    v.content = joined.toUtf8();
    v.preview = Text::characterPrefix(joined, 500);
    v.size = v.content.size();
    v.sourceAppName = kMergedSourceApp;
    const auto merged = std::make_shared<ClipboardItem>(v);
    inheritProtection(*merged, clips);
    // The new clip and the trim to the item limit are one transaction: a
    // refused write leaves the history exactly as it was.
    try {
        m_context->insert(merged);
        PersistenceService(*m_context).removeItemsOverLimit();
        m_context->save();
    } catch (const StoreError &e) {
        m_context->rollback();
        setErrorMessage(QStringLiteral("Failed to merge items: ") + e.description());
        return false;
    }
    loadAllItems();
    if (m_listModel.rowOf(merged->id()) >= 0)
        setSelectedItem(m_listModel.itemAt(m_listModel.rowOf(merged->id())));
    return true;
}

bool MainWindowViewModel::deleteItems(const QList<ClipboardItemPtr> &items)
{
    if (!m_isSetUp || !m_context)
        return true;
    QList<ClipboardItemPtr> doomed;
    for (const ClipboardItemPtr &item : items)
        if (item && !item->isPinned() && item->modelContext() == m_context)
            doomed.append(item);
    if (doomed.isEmpty())
        return true;
    for (const ClipboardItemPtr &item : std::as_const(doomed))
        m_context->remove(item);
    if (!save(QStringLiteral("Failed to delete items: ")))
        return false;
    for (const ClipboardItemPtr &item : std::as_const(doomed)) {
        AnalyticsService::shared().signal(QStringLiteral("itemDeleted"), {{QStringLiteral("type"), typeLabel(*item)}});
        if (m_selectedItem && m_selectedItem->id() == item->id())
            m_selectedItem.reset();
    }
    loadAllItems();
    return true;
}
