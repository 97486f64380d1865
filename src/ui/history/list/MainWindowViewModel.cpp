#include "MainWindowViewModel.h"

#include "platform/AnalyticsService.h"
#include "capture/ClipboardMonitor.h"
#include "ui/clips/ContentKindCache.h"
#include "ui/clips/ItemDisplay.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "platform/base/NotificationCenter.h"
#include "store/SmartCollection.h"
#include "store/StoreError.h"
#include "ui/clips/ThumbnailCache.h"
#include "platform/base/Heaps.h"
#include "platform/base/Timings.h"

#include <algorithm>
#include <numeric>


namespace {

// The rows the index gives while the history is read: a few pages.
constexpr int kIndexRows = 100;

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
    : QObject(parent), m_context(context), m_monitor(monitor), m_rows(context),
      m_actions(context, monitor, [this](const QUuid &id) { return item(id); })
{
    // An action that wrote the store is read back at once; a merged clip is selected.
    connect(&m_actions, &StoreClipActions::changed, this, &MainWindowViewModel::loadAllItems);
    connect(&m_actions, &StoreClipActions::merged, this, [this](const ClipboardItemPtr &clip) {
        if (const int row = m_listModel.rowOf(clip->id()); row >= 0)
            setSelectedItem(m_listModel.itemAt(row));
        else if (isOrdering())
            m_selectWhenOrdered = clip->id();  // once the order under way lists it
    });
    connect(&m_actions, &StoreClipActions::failed, this, &MainWindowViewModel::setErrorMessage);
    // A clip changed by a pane (a tag) redraws its row at once.
    if (context)
        m_listModel.followChanges(context);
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
    connect(&m_loader, &HistoryLoader::kindsCounted, this, &MainWindowViewModel::countsChanged);
    connect(&m_loader, &HistoryLoader::kindsCounted, this, &MainWindowViewModel::updateHistoryReady);
    connect(&m_loader, &HistoryLoader::loaded, this, &MainWindowViewModel::historyLoaded);
    // The counts follow the index as it lands and as clips change.
    if (context)
        m_index.attach(context->container());
    connect(&m_index, &HistoryIndex::built, this, [this] {
        Q_EMIT countsChanged();
        // Listed on a later turn, so that the turn taking the index in stays
        // short; the loading look stands meanwhile, and what is saved or
        // typed meanwhile is in the listing.
        if (m_awaitsIndex) {
            QMetaObject::invokeMethod(this, &MainWindowViewModel::listAwaitedIndex, Qt::QueuedConnection);
            return;
        }
        showIndexRows();
    });
    connect(&m_index, &HistoryIndex::failed, this, [this] {
        if (std::exchange(m_awaitsIndex, false) || (m_rowsByIndex && !m_index.isSearchReady() && !m_searchQuery.isEmpty()))
            leaveIndexRows();
    });
    // A search typed before the search's texts were read is listed now.
    connect(&m_index, &HistoryIndex::searchReady, this, [this] {
        if (m_rowsByIndex && !m_searchQuery.isEmpty())
            filterItems();
    });
    connect(&m_index, &HistoryIndex::ordered, this, [this](const QList<QUuid> &ids) {
        if (m_rowsByIndex)
            takeIndexOrder(ids, m_orderedQuery);
    });
    connect(&m_index, &HistoryIndex::collectionsCounted, this, &MainWindowViewModel::countsChanged);
    connect(&m_index, &HistoryIndex::changed, this, [this](const QList<QUuid> &ids) {
        m_rows.forget(ids);
        Q_EMIT countsChanged();
        if (m_rowsByIndex)
            filterItems();  // the new order, or the whole history read when a collection came
        else if (!m_awaitsIndex)
            showIndexRows();  // clips copied while the history is read
    });
}

void MainWindowViewModel::startIndex()
{
    if (!m_index.isBuilt() && !m_index.isBuilding())
        m_index.build();
}

MainWindowViewModel::~MainWindowViewModel() { NotificationCenter::defaultCenter().removeObservers(this); }

// ---- set-up and loading ----

void MainWindowViewModel::setup()
{
    if (!m_context)
        return;
    if (!m_isSetUp) {
        m_isSetUp = true;
        m_actions.setReady(true);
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
            connect(container, &ModelContainer::didSave, this, [this](const ModelChanges &changes) {
                if (m_loader.noteSaved(changes)
                    && (m_rowsByIndex || m_sidebarSelection.selectionCase == SidebarSelection::Case::collection))
                    showList();
            });
        }
    }
    const bool wasReleased = m_loader.isReleased();
    m_loader.resume();
    startIndex();
    m_reloadTimer.start(m_monitor ? m_timing.reloadIntervalMs : m_timing.reloadIntervalWithoutMonitorMs);
    if (m_rowsByIndex || m_awaitsIndex) {
        // Listed already (kept through a let-go, its rows' times and day
        // sections moved on meanwhile), or once the index is built.
        if (wasReleased && m_rowsByIndex)
            m_listModel.refreshAll();
        return;
    }
    if (m_listsByIndex && !m_loader.hasHistory() && indexCanList()) {
        if (m_index.isBuilt()) {
            listByIndex();
            return;
        }
        if (m_index.isBuilding()) {
            // The loading look until then (not an empty history).
            m_awaitsIndex = true;
            setLoading(true);
            return;
        }
    }
    loadAllItems();
}

void MainWindowViewModel::releaseLoadedHistory(int shownRows)
{
    if (!m_isSetUp || m_loader.isReleased())
        return;
    m_reloadTimer.stop();
    m_captureDebounce.stop();
    m_loader.release();  // a load under way is dropped
    if (m_rowsByIndex) {
        // The list stays, ordered and selected as it is, and follows the
        // saves meanwhile: only the clips of the rows not shown go.
        QList<QUuid> kept = m_listModel.rowIds().mid(0, qMax(0, shownRows));
        if (m_selectedItem)
            kept.append(m_selectedItem->id());
        m_rows.keepOnly(kept);
    } else {
        m_index.cancelOrdering();
        setGroupedByIndex(false);
        m_loadAgain = false;
        m_rows.clear();
        m_pendingOrder.reset();
        m_awaitsIndex = false;
        m_needsClips = false;
        setLoading(false);
        m_searchHits = {};
        m_listModel.setItems({});
        m_groupedItems = {};
        m_filteredItems = {};
        m_order = {};
        m_historyListed = false;
        updateHistoryReady();
    }
    m_corpus.clear();
    m_keys = {};
    m_index.packSearchTexts();
    ThumbnailCache::shared().clear();
    if (m_context)
        m_context->releaseMemory();
    Heaps::giveBackFree();
}

void MainWindowViewModel::loadAllItems()
{
    if (!m_isSetUp || m_loader.isReleased() || !m_context)
        return;
    // Listed by index, the index's changes list the saves.
    if (m_rowsByIndex || m_awaitsIndex)
        return;
    // What changed meanwhile is read once the load under way is in.
    if (m_loader.isReading()) {
        m_loadAgain = true;
        return;
    }
    setLoading(true);
    if (m_loader.startLoad(*m_context)) {
        showIndexRows();
        return;  // historyLoaded() follows
    }
    QString error;
    historyLoaded(m_loader.load(*m_context, &error), error);
}

void MainWindowViewModel::historyLoaded(HistoryLoader::Load load, const QString &error)
{
    if (load == HistoryLoader::Load::Failed) {
        m_loadAgain = false;
        setErrorMessage(QStringLiteral("Failed to load items: ") + error);
        setLoading(false);
        return;
    }
    // The search's texts are made ready meanwhile (the first keystroke
    // would otherwise read every content); after a partial load the next
    // search makes the few new and changed clips ready itself.
    if (load == HistoryLoader::Load::Full)
        m_corpus.syncInBackground(m_loader.items());
    m_historyListed = true;
    m_keys = {};  // of the clips as they were read before
    filterItems();
    Q_EMIT countsChanged();
    setLoading(false);
    updateHistoryReady();
    // Clips saved while the history was read in the background.
    if (std::exchange(m_loadAgain, false) || m_loader.storeChanged())
        loadAllItems();
}

void MainWindowViewModel::reloadIfStoreChanged()
{
    if (m_loader.isReleased())
        return;
    if (m_loader.storeChanged() && !m_rowsByIndex)
        loadAllItems();
    else
        m_listModel.refreshAll();  // times and day sections move on
}

// ---- listed by index ----

bool MainWindowViewModel::indexCanList() const { return m_listsByIndex && !m_needsClips && m_context; }

HistoryIndex::Query MainWindowViewModel::indexQuery() const
{
    HistoryIndex::Query query;
    query.type = m_filters.type;
    query.app = m_filters.sourceApp;
    query.tag = m_filters.tag;
    if (m_filters.start.isValid())
        query.fromMs = m_filters.start.startOfDay().toMSecsSinceEpoch();
    if (m_filters.end.isValid())
        query.untilMs = m_filters.end.addDays(1).startOfDay().toMSecsSinceEpoch();
    const SidebarSelection::Case shownCase = m_sidebarSelection.selectionCase;
    query.pinnedOnly = shownCase == SidebarSelection::Case::pinned;
    if (shownCase == SidebarSelection::Case::type)
        query.kind = m_sidebarSelection.kind;
    if (shownCase == SidebarSelection::Case::collection && m_context) {
        // A collection that no longer exists, or cannot be read, is shown unnarrowed.
        try {
            if (const SmartCollectionPtr c = m_context->find<SmartCollection>(m_sidebarSelection.collectionID))
                query.collection = HistoryIndex::CollectionRule(*c);
        } catch (const StoreError &) {
        }
    }
    query.sort = m_sortOption;
    query.ascending = m_sortAscending;
    query.search = m_searchQuery;
    return query;
}

void MainWindowViewModel::listByIndex()
{
    m_rowsByIndex = true;
    m_historyListed = true;
    m_searchHits = {};
    m_filteredItems = {};
    m_order = {};
    if (!std::exchange(m_groupedItems, {}).isEmpty())
        Q_EMIT groupingChanged();
    m_index.cancelOrdering();
    m_pendingOrder.reset();
    if (!m_searchQuery.isEmpty() && !m_index.isSearchReady()) {
        // The loading look until the search's texts are read (searchReady),
        // set before the rows go: never an empty result.
        setLoading(true);
        m_appliedQuery = m_searchQuery;
        m_listModel.setRowIds({}, [this](int row, const QUuid &) { return m_rows.clipAt(m_listModel.rowIds(), row); });
        setGroupedByIndex(false);
        keepSelection();
        Q_EMIT listChanged();
        return;
    }
    // The order is worked out off this thread (a search scored, the whole
    // index sorted): the list keeps its rows (and its highlights) until it
    // is in. With nothing listed (an opening), the first rows are listed at
    // once, or for a search the loading look, never an empty result.
    if (!m_searchQuery.isEmpty())
        Timings::mark(QStringLiteral("search start"));
    const HistoryIndex::Query query = indexQuery();
    const bool opening = m_listModel.count() == 0;
    // A collection's text filter may have previews to read first: not here.
    const bool readsTexts = query.collection && query.collection->filters.text;
    if (opening && m_searchQuery.isEmpty() && !readsTexts)
        takeIndexOrder(m_index.order(query, kIndexRows), QString(), false);
    else if (opening)
        setLoading(true);
    m_orderedQuery = m_searchQuery;
    m_index.orderLater(query, m_index.count());
}

void MainWindowViewModel::listAwaitedIndex()
{
    // Left meanwhile (let go, or the index failed), or listed already.
    if (!m_index.isBuilt() || !std::exchange(m_awaitsIndex, false))
        return;
    if (indexCanList())
        listByIndex();
    else
        leaveIndexRows();
}

void MainWindowViewModel::takeIndexOrder(const QList<QUuid> &ids, const QString &query, bool whole)
{
    m_pendingOrder.reset();
    if (m_rows.readsInBackground()) {
        // The rows drawn first: the top, and those around a selected clip
        // the list keeps.
        QList<QUuid> first = ids.mid(0, kIndexRows);
        if (const qsizetype at = m_selectedItem ? ids.indexOf(m_selectedItem->id()) : -1; at >= kIndexRows)
            first += ids.mid(qMax<qsizetype>(kIndexRows, at - kIndexRows / 2), kIndexRows);
        // A read landed for an order before this one may still hand it over
        // on a later turn: only this order's own read lists it.
        const quint64 serial = ++m_pendingSerial;
        if (m_rows.readFirst(first, [this, serial] { takePendingOrder(serial); })) {
            m_pendingOrder = PendingOrder{ids, query, whole};
            // The loading look meanwhile, never an empty list.
            if (m_listModel.count() == 0)
                setLoading(true);
            return;
        }
    }
    listIndexOrder(ids, query, whole);
}

void MainWindowViewModel::takePendingOrder(quint64 serial)
{
    // Superseded meanwhile (a newer order, or the list no longer by index).
    if (!m_pendingOrder || !m_rowsByIndex || serial != m_pendingSerial)
        return;
    const PendingOrder order = *std::exchange(m_pendingOrder, std::nullopt);
    // A clip saved meanwhile is read where it is drawn.
    listIndexOrder(order.ids, order.query, order.whole);
}

void MainWindowViewModel::listIndexOrder(const QList<QUuid> &ids, const QString &query, bool whole)
{
    m_appliedQuery = query;
    m_listModel.setRowIds(ids, [this](int row, const QUuid &) { return m_rows.clipAt(m_listModel.rowIds(), row); });
    setGroupedByIndex((m_sortOption == SortOption::type || m_sortOption == SortOption::app) && !ids.isEmpty());
    Timings::mark(QStringLiteral("history listed by index %1").arg(ids.size()));
    if (!m_appliedQuery.isEmpty())
        AnalyticsService::shared().signal(QStringLiteral("searchPerformed"),
                                          {{QStringLiteral("resultCount"), QString::number(ids.size())}});
    // The first rows only: a selected clip further down stays selected.
    const int asked = whole ? m_listModel.rowOf(std::exchange(m_selectWhenOrdered, {})) : -1;
    if (asked >= 0)
        setSelectedItem(m_listModel.itemAt(asked));
    else if (whole)
        keepSelectionListed();
    else
        keepSelection();
    Q_EMIT listChanged();
    Q_EMIT countsChanged();
    setLoading(false);
    updateHistoryReady();
}

void MainWindowViewModel::setGroupedByIndex(bool grouped)
{
    const bool was = isGrouped();
    m_groupedByIndex = grouped;
    if (was != isGrouped())
        Q_EMIT groupingChanged();
}

QList<int> MainWindowViewModel::collectionCounts(const QList<SmartCollectionPtr> &collections)
{
    if (!countsCollectionsByIndex())
        return m_loader.collectionCounts(collections);
    // Counted off this thread: a collection not counted yet reads -1 meanwhile.
    QList<HistoryIndex::CollectionRule> rules;
    QList<int> out;
    rules.reserve(collections.size());
    out.reserve(collections.size());
    for (const SmartCollectionPtr &c : collections) {
        rules.append(HistoryIndex::CollectionRule(*c));
        out.append(m_index.collectionCount(rules.last()).value_or(-1));
    }
    m_index.countCollections(rules);
    return out;
}

void MainWindowViewModel::leaveIndexRows()
{
    setGroupedByIndex(false);
    m_index.cancelOrdering();
    m_pendingOrder.reset();
    m_needsClips = true;
    m_rowsByIndex = false;
    m_awaitsIndex = false;
    m_historyListed = false;
    loadAllItems();
}

void MainWindowViewModel::loadHistoryNow()
{
    if (!m_isSetUp || !m_context || m_loader.isReleased() || (m_loader.hasHistory() && !m_rowsByIndex))
        return;
    setGroupedByIndex(false);
    m_index.cancelOrdering();
    m_pendingOrder.reset();
    m_needsClips = true;
    m_rowsByIndex = false;
    m_awaitsIndex = false;
    m_historyListed = false;
    QString error;
    historyLoaded(m_loader.load(*m_context, &error), error);
}

ClipboardItemPtr MainWindowViewModel::item(const QUuid &id) const
{
    if (m_loader.hasHistory())
        if (ClipboardItemPtr loaded = m_loader.item(id))
            return loaded;
    return m_rows.clip(id);
}

std::vector<qint64> MainWindowViewModel::clipTimes() const
{
    std::vector<qint64> out;
    if (m_index.isBuilt()) {
        out.reserve(size_t(m_index.count()));
        for (const HistoryIndex::Entry &e : m_index.slots())
            if (e.live)
                out.push_back(e.timeMs);
    } else {
        out.reserve(size_t(m_loader.items().size()));
        for (const ClipboardItemPtr &item : m_loader.items())
            out.push_back(item->timestamp().toMSecsSinceEpoch());
    }
    return out;
}

QList<ClipboardItemPtr> MainWindowViewModel::displayItems() const
{
    if (!m_listModel.rowsById())
        return m_listModel.items();
    QList<ClipboardItemPtr> out;
    out.reserve(m_listModel.count());
    for (int row = 0; row < m_listModel.count(); ++row)
        if (ClipboardItemPtr clip = m_listModel.itemAt(row))
            out.append(std::move(clip));
    return out;
}

// ---- filtering, search, sorting ----

void MainWindowViewModel::filterItems()
{
    // Listed by index: the index's new order, unless the clips are needed now.
    if (m_rowsByIndex) {
        if (indexCanList())
            listByIndex();
        else
            leaveIndexRows();
        return;
    }
    // Listed once the index is built, with what is asked for then.
    if (m_awaitsIndex)
        return;
    // Let go or not read yet, nothing is listed: the next load applies the
    // search, filters and sort, and the selection waits for it; the index
    // gives the first rows meanwhile.
    if (!listsHistory() || !m_historyListed) {
        showIndexRows();
        return;
    }
    if (!m_searchQuery.isEmpty())
        Timings::mark(QStringLiteral("search start"));
    // Filters, hits and orders are worked out over the clips' integer keys
    // (positions in the loaded history); the clips are gathered once at the end.
    // The keys are made when first needed: the whole history newest first
    // (a reload after a copy) needs none.
    const QList<ClipboardItemPtr> &all = m_loader.items();
    const bool filtered = m_filters.isActive();
    std::vector<quint32> passed;
    if (filtered || !m_searchQuery.isEmpty() || m_sortOption != SortOption::copyTime || m_sortAscending) {
        if (!m_keys.isOf(all))
            m_keys = HistoryFiltering::Keys(all);
        passed = m_keys.filter(m_filters);
    } else {
        passed.resize(size_t(all.size()));
        std::iota(passed.begin(), passed.end(), 0u);
    }
    m_appliedQuery = m_searchQuery;
    if (!m_appliedQuery.isEmpty()) {
        // The corpus keeps each clip's searched texts from keystroke to keystroke.
        QList<ClipboardItemPtr> list;
        if (filtered) {
            list.reserve(qsizetype(passed.size()));
            for (const quint32 p : passed)
                list.append(all[p]);
        } else {
            list = all;
        }
        m_searchHits = m_corpus.search(m_appliedQuery, list);
        // Newest first (the usual order) comes from the list's own order.
        std::optional<std::vector<quint32>> newestFirst;
        if (m_sortOption == SortOption::copyTime && !m_sortAscending)
            newestFirst = m_keys.hitsNewestFirst(m_searchHits, filtered ? &passed : nullptr);
        m_filteredInStoreOrder = newestFirst.has_value();
        if (newestFirst) {
            m_order = std::move(*newestFirst);
        } else {
            m_order.clear();
            m_order.reserve(size_t(m_searchHits.size()));
            for (qsizetype i = 0; i < m_searchHits.size(); ++i)
                m_order.push_back(filtered ? passed[size_t(m_searchHits.position(i))]
                                           : quint32(m_searchHits.position(i)));
        }
        Timings::mark(QStringLiteral("search found %1").arg(m_order.size()));
        AnalyticsService::shared().signal(QStringLiteral("searchPerformed"),
                                          {{QStringLiteral("resultCount"), QString::number(m_order.size())}});
    } else {
        m_order = std::move(passed);
        m_filteredInStoreOrder = true;
        m_searchHits = SearchHits();
        if (filtered)
            AnalyticsService::shared().signal(QStringLiteral("filterApplied"));
    }
    sortItems();
}

void MainWindowViewModel::sortItems()
{
    if (m_rowsByIndex || m_awaitsIndex) {
        filterItems();
        return;
    }
    // m_order holds positions in the loaded history: a load or a let-go
    // orders it anew (filterItems()) or empties it.
    const QList<ClipboardItemPtr> &all = m_loader.items();
    Q_ASSERT(std::all_of(m_order.cbegin(), m_order.cend(), [&all](quint32 p) { return p < quint32(all.size()); }));
    // The loaded history is newest first already.
    const bool inStoreOrder = std::exchange(m_filteredInStoreOrder, false);
    if (!(inStoreOrder && m_sortOption == SortOption::copyTime && !m_sortAscending)) {
        if (!m_keys.isOf(all))
            m_keys = HistoryFiltering::Keys(all);
        m_keys.sort(m_order, m_sortOption, m_sortAscending);
    }
    if (inStoreOrder && m_appliedQuery.isEmpty() && !m_filters.isActive() && m_sortOption == SortOption::copyTime
        && !m_sortAscending && m_order.size() == size_t(all.size())) {
        m_filteredItems = all;  // every clip, as loaded
    } else {
        m_filteredItems.clear();
        m_filteredItems.reserve(qsizetype(m_order.size()));
        for (const quint32 p : m_order)
            m_filteredItems.append(all[p]);
    }
    const bool wasGrouped = isGrouped();
    m_groupedItems = HistoryFiltering::sections(m_filteredItems, m_sortOption);
    if (wasGrouped != isGrouped())
        Q_EMIT groupingChanged();
    showList();
}

// Narrows the filtered clips by the sidebar row and hands them to the list.
void MainWindowViewModel::showList()
{
    if (m_rowsByIndex || m_awaitsIndex) {
        filterItems();
        return;
    }
    if (!listsHistory() || !m_historyListed) {
        showIndexRows();
        return;
    }
    QList<ClipboardItemPtr> shown;
    switch (m_sidebarSelection.selectionCase) {
    case SidebarSelection::Case::type: {
        // The index knows every clip's kind; a clip it does not hold yet is
        // judged as its row draws it.
        const quint8 kind = QBContentKind::Value(m_sidebarSelection.kind);
        if (!m_index.isBuilt())
            m_loader.waitForKinds();
        ContentKindCache &kinds = ContentKindCache::shared();
        for (const ClipboardItemPtr &item : std::as_const(m_filteredItems)) {
            const HistoryIndex::Entry *e = m_index.isBuilt() ? m_index.entry(item->id()) : nullptr;
            if (e && e->kind != HistoryIndex::noKind ? e->kind == kind : kinds.kind(*item) == m_sidebarSelection.kind)
                shown.append(item);
        }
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

void MainWindowViewModel::showIndexRows()
{
    // Let go (the window hidden), nothing is read until the next setup().
    if (m_historyListed || !m_isSetUp || !m_context || m_loader.isReleased())
        return;
    // A search or a collection needs the clips themselves: the loading look
    // stands until they are read.
    const SidebarSelection::Case shownCase = m_sidebarSelection.selectionCase;
    if (!m_index.isBuilt() || !m_searchQuery.isEmpty() || shownCase == SidebarSelection::Case::collection) {
        if (m_listModel.count() > 0) {
            m_listModel.setItems({});
            keepSelection();
            Q_EMIT listChanged();
        }
        return;
    }
    const QList<QUuid> ids = m_index.order(indexQuery(), kIndexRows);
    QList<ClipboardItemPtr> rows;
    if (!ids.isEmpty()) {
        FetchDescriptor<ClipboardItem> d;
        d.predicate = ClipboardItem::Fields::id.in(ids);
        QHash<QUuid, ClipboardItemPtr> read;
        try {
            for (ClipboardItemPtr &clip : m_context->fetch(d))
                read.insert(clip->id(), std::move(clip));
        } catch (const StoreError &) {
            return;  // the load under way says what failed
        }
        rows.reserve(ids.size());
        for (const QUuid &id : ids)
            if (const ClipboardItemPtr clip = read.value(id))
                rows.append(clip);
    }
    const bool wasGrouped = isGrouped();
    m_groupedItems = HistoryFiltering::sections(rows, m_sortOption);
    if (wasGrouped != isGrouped())
        Q_EMIT groupingChanged();
    m_listModel.setItems(rows);
    keepSelection();
    Q_EMIT listChanged();
}

// While the history is read: the selected clip stays selected, listed or not
// (the whole list follows), and a listed first row is selected without one.
void MainWindowViewModel::keepSelection()
{
    if (m_selectedItem && m_listModel.rowOf(m_selectedItem->id()) < 0) {
        m_listModel.setSelectedID(m_selectedItem->id());
        Q_EMIT selectedItemChanged();
        return;
    }
    keepSelectionListed();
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
    if (m_rowsByIndex)
        return m_index.matchRanges(m_appliedQuery, item->id());
    return m_corpus.matchRanges(m_appliedQuery, item);
}

QList<FuzzySearchResult> MainWindowViewModel::searchResults() const
{
    if (!m_rowsByIndex)
        return m_searchHits.results();
    if (m_appliedQuery.isEmpty())
        return {};
    HistoryIndex::Query query = indexQuery();
    query.search = m_appliedQuery;
    QList<HistoryIndex::SearchHit> hits;
    m_index.order(query, 0, &hits);
    QList<FuzzySearchResult> out;
    for (const HistoryIndex::SearchHit &hit : std::as_const(hits))
        if (ClipboardItemPtr clip = item(hit.id))
            out.append({std::move(clip), hit.score, {}});
    return out;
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

void MainWindowViewModel::selectSidebar(HistoryStates::SidebarRowCase rowCase, const QString &payload)
{
    const std::optional<SidebarSelection::Case> c = SidebarSelection::caseOf(rowCase);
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
    m_selectWhenOrdered = {};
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
    return k ? kindCountOf(*k) : 0;
}

QVariantMap MainWindowViewModel::kindCounts() const
{
    if (!m_index.isBuilt())
        return m_loader.kindCounts();
    QVariantMap out;
    for (const QBContentKind kind : QBContentKind::allCases())
        out.insert(kind.rawValue(), m_index.kindCount(kind));
    return out;
}

void MainWindowViewModel::setErrorMessage(const QString &message)
{
    const bool changed = message != m_errorMessage;
    m_errorMessage = message;
    if (changed)
        Q_EMIT errorMessageChanged();
}

void MainWindowViewModel::updateHistoryReady()
{
    // Once ready, a reload's kinds counted meanwhile do not take it back.
    const bool ready = m_historyListed && (m_historyReady || m_loader.kindCountsReady());
    if (ready == m_historyReady)
        return;
    m_historyReady = ready;
    Q_EMIT historyReadyChanged();
}

void MainWindowViewModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}
