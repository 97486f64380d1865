#include "MainWindowViewModel.h"

#include "platform/AnalyticsService.h"
#include "capture/ClipboardMonitor.h"
#include "ui/clips/ItemDisplay.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "store/SmartCollection.h"
#include "store/StoreError.h"
#include "ui/clips/ThumbnailCache.h"
#include "platform/base/Heaps.h"
#include "platform/base/Timings.h"

namespace {

// The rows listed first: a few pages.
constexpr int kFirstRows = 100;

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
    m_rows.setReadsInBackground(this);
    // What an action wrote reaches the list through the index; a merged clip is selected.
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
    m_reloadTimer.setTimerType(Qt::CoarseTimer);
    // The rows' times and day sections move on; a read that failed is tried again.
    connect(&m_reloadTimer, &QTimer::timeout, this, [this] {
        m_listModel.refreshAll();
        if (m_readFailed)
            loadAllItems();
    });
    m_index.setKeepsSearchTexts(true);
    if (context) {
        m_index.attach(context->container());
        if (ModelContainer *container = context->container()) {
            connect(container, &ModelContainer::didSave, this, [this](const ModelChanges &changes) {
                // The clips held are read again when next drawn, also those
                // saved before the index follows the saves.
                QList<QUuid> clips;
                bool collectionChanged = false;
                for (const ModelChange &change : changes.changes) {
                    if (change.entity == ClipboardItem::schema().name)
                        clips.append(change.id);
                    else if (change.entity == SmartCollection::schema().name)
                        collectionChanged = true;
                }
                m_rows.forget(clips);
                if (!clips.isEmpty())
                    ++m_rowsRevision;
                // A changed collection changes what its sidebar row lists.
                if (collectionChanged && m_listed
                    && m_sidebarSelection.selectionCase == SidebarSelection::Case::collection)
                    filterItems();
            });
        }
    }
    connect(&m_index, &HistoryIndex::built, this, [this] {
        m_readFailed = false;
        ++m_rowsRevision;
        Q_EMIT countsChanged();
        // Listed on a later turn, so that the turn taking the index in stays
        // short; the loading look stands meanwhile, and what is saved or
        // typed meanwhile is in the listing. Read again (a repaired store),
        // the list follows.
        if (m_listed)
            filterItems();
        else
            QMetaObject::invokeMethod(this, &MainWindowViewModel::listFirstTime, Qt::QueuedConnection);
    });
    connect(&m_index, &HistoryIndex::failed, this, &MainWindowViewModel::indexFailed);
    // A search typed before the search's texts were read is listed now.
    connect(&m_index, &HistoryIndex::searchReady, this, [this] {
        if (m_listed && !m_searchQuery.isEmpty())
            filterItems();
    });
    connect(&m_index, &HistoryIndex::ordered, this, [this](const QList<QUuid> &ids) {
        takeIndexOrder(ids, m_orderedQuery);
    });
    // A search's first hits, while the rest are still ordered.
    connect(&m_index, &HistoryIndex::orderedFirst, this, [this](const QList<QUuid> &ids) {
        takeIndexOrder(ids, m_orderedQuery, false);
    });
    connect(&m_index, &HistoryIndex::collectionsCounted, this, &MainWindowViewModel::countsChanged);
    connect(&m_index, &HistoryIndex::changed, this, [this](const QList<QUuid> &ids) {
        m_rows.forget(ids);
        ++m_rowsRevision;
        Q_EMIT countsChanged();
        filterItems();
    });
}

MainWindowViewModel::~MainWindowViewModel() = default;

void MainWindowViewModel::startIndex()
{
    if (!m_index.isBuilt() && !m_index.isBuilding())
        m_index.build();
}

// ---- set-up and listing ----

void MainWindowViewModel::setup()
{
    if (!m_context)
        return;
    m_isSetUp = true;
    m_actions.setReady(true);
    const bool wasReleased = std::exchange(m_released, false);
    m_reloadTimer.start(m_monitor ? m_timing.reloadIntervalMs : m_timing.reloadIntervalWithoutMonitorMs);
    if (m_listed) {
        // Kept through a let-go, its rows' times and day sections moved on meanwhile.
        if (wasReleased)
            m_listModel.refreshAll();
        return;
    }
    startIndex();
    if (m_index.isBuilt())
        listByIndex();
    else if (m_index.isBuilding())
        setLoading(true);  // the loading look until it is in, not an empty history
}

void MainWindowViewModel::releaseLoadedHistory(int shownRows)
{
    if (!m_isSetUp || m_released)
        return;
    m_released = true;
    m_reloadTimer.stop();
    // The list stays, ordered and selected as it is, and follows the saves
    // meanwhile: only the clips of the rows not shown go.
    QList<QUuid> kept = m_listModel.rowIds().mid(0, qMax(0, shownRows));
    if (m_selectedItem)
        kept.append(m_selectedItem->id());
    m_rows.keepOnly(kept);
    m_index.packSearchTexts();
    ThumbnailCache::shared().clear();
    if (m_context)
        m_context->releaseMemory();
    // Off this thread: walking the heaps holds each, this thread's too.
    Heaps::giveBackWhenQuiet();
}

void MainWindowViewModel::loadAllItems()
{
    if (!m_isSetUp || !m_context)
        return;
    // A read that failed is tried again; else the index follows the saves.
    if (!m_readFailed || m_index.isBuilding())
        return;
    if (m_index.build() && !m_listed)
        setLoading(true);
}

void MainWindowViewModel::indexFailed(const QString &error)
{
    m_readFailed = true;
    setErrorMessage(QStringLiteral("Failed to load items: ") + error);
    // Nothing to list (the index never came in), or a search waiting for
    // texts that could not be read: the loading look goes.
    if (!m_index.isBuilding() && (!m_index.isBuilt() || (!m_searchQuery.isEmpty() && !m_index.isSearchReady())))
        setLoading(false);
}

void MainWindowViewModel::listFirstTime()
{
    // Listed meanwhile, or let go before it could be.
    if (m_listed || !m_isSetUp || m_released || !m_index.isBuilt())
        return;
    listByIndex();
}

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

void MainWindowViewModel::filterItems()
{
    // Listed once the index is in, with what is asked for then.
    if (!m_listed)
        return;
    listByIndex();
}

void MainWindowViewModel::listByIndex()
{
    m_listed = true;
    m_index.cancelOrdering();
    m_pendingOrder.reset();
    if (!m_searchQuery.isEmpty() && !m_index.isSearchReady()) {
        // The loading look until the search's texts are read (searchReady),
        // set before the rows go: never an empty result.
        setLoading(true);
        m_appliedQuery = m_searchQuery;
        m_listModel.setRowIds({}, [this](int row, const QUuid &) { return m_rows.clipAt(m_listModel.rowIds(), row); });
        setGrouped(false);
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
        takeIndexOrder(m_index.order(query, kFirstRows), QString(), false);
    else if (opening)
        setLoading(true);
    m_orderedQuery = m_searchQuery;
    m_index.orderLater(query, m_index.count(), m_searchQuery.isEmpty() ? 0 : kFirstRows);
}

void MainWindowViewModel::takeIndexOrder(const QList<QUuid> &ids, const QString &query, bool whole)
{
    m_pendingOrder.reset();
    if (m_rows.readsInBackground()) {
        // The rows drawn first: the top, and those around a selected clip
        // the list keeps.
        QList<QUuid> first = ids.mid(0, kFirstRows);
        if (const qsizetype at = m_selectedItem ? ids.indexOf(m_selectedItem->id()) : -1; at >= kFirstRows)
            first += ids.mid(qMax<qsizetype>(kFirstRows, at - kFirstRows / 2), kFirstRows);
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
    // Superseded meanwhile by a newer order.
    if (!m_pendingOrder || serial != m_pendingSerial)
        return;
    const PendingOrder order = *std::exchange(m_pendingOrder, std::nullopt);
    // A clip saved meanwhile is read where it is drawn.
    listIndexOrder(order.ids, order.query, order.whole);
}

void MainWindowViewModel::listIndexOrder(const QList<QUuid> &ids, const QString &query, bool whole)
{
    // A row that keeps its clip reads again only its search highlights, when
    // the search changed, unless a save or a sort since the last listing may
    // have changed more of it.
    std::optional<QList<int>> keptRoles;
    if (m_listedRevision == m_rowsRevision) {
        keptRoles.emplace();
        if (query != m_appliedQuery)
            keptRoles->append(HistoryListModel::TitleHighlightsRole);
    }
    m_listedRevision = m_rowsRevision;
    m_appliedQuery = query;
    m_listModel.setRowIds(
        ids, [this](int row, const QUuid &) { return m_rows.clipAt(m_listModel.rowIds(), row); }, keptRoles);
    setGrouped((m_sortOption == SortOption::type || m_sortOption == SortOption::app) && !ids.isEmpty());
    Timings::mark(QStringLiteral("history listed by index %1").arg(ids.size()));
    if (whole && !m_appliedQuery.isEmpty())
        AnalyticsService::shared().signal(QStringLiteral("searchPerformed"),
                                          {{QStringLiteral("resultCount"), QString::number(ids.size())}});
    else if (whole && m_filters.isActive())
        AnalyticsService::shared().signal(QStringLiteral("filterApplied"));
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
    setHistoryReady(true);
}

void MainWindowViewModel::setGrouped(bool grouped)
{
    if (assign(m_grouped, grouped))
        Q_EMIT groupingChanged();
}

QList<int> MainWindowViewModel::collectionCounts(const QList<SmartCollectionPtr> &collections)
{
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

ClipboardItemPtr MainWindowViewModel::item(const QUuid &id) const { return m_rows.clip(id); }

std::vector<qint64> MainWindowViewModel::clipTimes() const
{
    std::vector<qint64> out;
    out.reserve(size_t(m_index.count()));
    for (const HistoryIndex::Entry &e : m_index.slots())
        if (e.live)
            out.push_back(e.timeMs);
    return out;
}

QList<ClipboardItemPtr> MainWindowViewModel::displayItems() const
{
    QList<ClipboardItemPtr> out;
    out.reserve(m_listModel.count());
    for (int row = 0; row < m_listModel.count(); ++row)
        if (ClipboardItemPtr clip = m_listModel.itemAt(row))
            out.append(std::move(clip));
    return out;
}

QList<ClipboardItemPtr> MainWindowViewModel::filteredAmong(const QList<QUuid> &ids) const
{
    if (ids.isEmpty())
        return {};
    HistoryIndex::Query query = indexQuery();
    query.pinnedOnly = false;
    query.kind.reset();
    query.collection.reset();
    query.search = m_appliedQuery;
    QList<ClipboardItemPtr> out;
    for (const QUuid &id : m_index.order(query, ids.size(), nullptr, &ids))
        if (ClipboardItemPtr clip = item(id))
            out.append(std::move(clip));
    return out;
}

// While an order is worked out: the selected clip stays selected, listed or
// not (the whole order follows), and a listed first row is selected without one.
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
    // Grouped: the type's label, or the application's name ("Unknown" without one).
    if (m_sortOption == SortOption::type)
        return ClipboardTypes::displayName(item.clipboardType());
    if (m_sortOption == SortOption::app)
        return item.sourceAppName().value_or(QStringLiteral("Unknown"));
    return ItemDisplay::sectionTitle(item.timestamp());
}

QList<FuzzySearchResult::MatchRange> MainWindowViewModel::matchRanges(const ClipboardItemPtr &item)
{
    if (m_appliedQuery.isEmpty() || !item)
        return {};
    return m_index.matchRanges(m_appliedQuery, item->id());
}

QList<FuzzySearchResult> MainWindowViewModel::searchResults() const
{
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
    if (assign(m_sortOption, option)) {
        ++m_rowsRevision;  // the rows' sections
        Q_EMIT sortOptionChanged();
    }
    AnalyticsService::shared().signal(QStringLiteral("sortChanged"),
                                      {{QStringLiteral("option"), SortOptions::rawValue(option)}});
    filterItems();
}

void MainWindowViewModel::setSortAscending(bool ascending)
{
    if (assign(m_sortAscending, ascending))
        Q_EMIT sortAscendingChanged();
    filterItems();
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
    const std::optional<SidebarSelection::Case> c = SidebarRowCases::caseOf(rowCase);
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
    filterItems();
}

HistoryStates::SidebarRowCase MainWindowViewModel::sidebarCase() const
{
    return SidebarRowCases::of(m_sidebarSelection.selectionCase);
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

void MainWindowViewModel::setHistoryReady(bool ready)
{
    if (assign(m_historyReady, ready))
        Q_EMIT historyReadyChanged();
}

void MainWindowViewModel::setLoading(bool loading)
{
    if (loading == m_isLoading)
        return;
    m_isLoading = loading;
    Q_EMIT isLoadingChanged();
}
