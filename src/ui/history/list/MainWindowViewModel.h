#pragma once

#include "store/ClipboardItem.h"
#include "capture/ClipboardMonitor.h"
#include "store/ModelContext.h"
#include "analysis/SearchCorpus.h"
#include "ClipRowCache.h"
#include "HistoryFiltering.h"
#include "HistoryIndex.h"
#include "HistoryListModel.h"
#include "HistoryLoader.h"
#include "HistoryTypes.h"
#include "ui/clips/StoreClipActions.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>


// The state behind the history window: the whole history as last read from
// the store (newest first, HistoryLoader), the filtered, searched and sorted
// list it shows (`items`, narrowed further by the sidebar row), the search
// hits and the selected clip. It owns the clip actions on its clips
// (`clipActions`), which it hands to its panes.
//
// It reloads from the store on a new capture (100 ms after the last one), on
// "expiredItemsDeleted" and "linkPreviewUpdated", and every 30 s (5 s without
// a capture monitor) when a clip was saved meanwhile (else the rows are only
// redrawn, for their times); the list follows the search field 0.3 s after
// the last keystroke. A reload reads only the clips saved since the last one
// (the store container reports every save), the whole history the first time
// and after many changes. Filters, sort and sidebar writes apply at once. An
// action that wrote the store reloads at once; a failed one, or a failed load,
// leaves its text in `errorMessage`, which only the next failure replaces.
//
// The selection always names a listed clip: when the filters, the search or a
// deletion hide it, the first listed clip is selected (none for an empty list).
//
// Listed by index (setListsByIndex()), the list needs no clip objects while
// the list's rows are the index's order of ids (searches, filters, sorts
// and collection rows alike) and each row's clip is read by id as the row is
// drawn (a few pages held, ClipRowCache); a search's highlights are worked
// out for the rows drawn, and the collections are counted over the index.
// What needs every clip (loadHistoryNow()) reads the whole history, as
// above, until it is let go.
//
// Usage signals: "sortChanged" (option), "searchPerformed" (resultCount),
// "filterApplied". Main thread only.
class MainWindowViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    // The listed clips, one row each (see HistoryListModel for the roles).
    Q_PROPERTY(HistoryListModel *items READ items CONSTANT)
    // The search field's text; the list follows it 0.3 s after the last write.
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    // Type filter: a stored type name ("plainText", "richText", "image",
    // "file", "color", "link"), empty for none.
    Q_PROPERTY(QString selectedType READ selectedTypeName WRITE setSelectedTypeName NOTIFY selectedTypeChanged)
    // Exact source application name, empty for none.
    Q_PROPERTY(QString selectedSourceApp READ selectedSourceAppName WRITE setSelectedSourceAppName NOTIFY
                   selectedSourceAppChanged)
    // Exact tag, empty for none.
    Q_PROPERTY(QString selectedTag READ selectedTagName WRITE setSelectedTagName NOTIFY selectedTagChanged)
    // false: newest, most copied, largest first, and names from A to Z.
    Q_PROPERTY(bool sortAscending READ sortAscending WRITE setSortAscending NOTIFY sortAscendingChanged)
    // The date filter by whole local days; an invalid date leaves that end open.
    Q_PROPERTY(QDate dateRangeStart READ dateRangeStart WRITE setDateRangeStart NOTIFY dateRangeStartChanged)
    Q_PROPERTY(QDate dateRangeEnd READ dateRangeEnd WRITE setDateRangeEnd NOTIFY dateRangeEndChanged)
    Q_PROPERTY(bool hasDateRange READ hasDateRange NOTIFY dateRangeChanged)
    // The group of the sidebar row in force; set with selectSidebar().
    Q_PROPERTY(HistoryStates::SidebarRowCase sidebarCase READ sidebarCase NOTIFY sidebarSelectionChanged)
    // The display kind of a "type" row ("text", "link", …), else empty.
    Q_PROPERTY(QString sidebarKind READ sidebarKind NOTIFY sidebarSelectionChanged)
    // The collection id of a "collection" row, else empty.
    Q_PROPERTY(QString sidebarCollectionId READ sidebarCollectionId NOTIFY sidebarSelectionChanged)
    // The selected clip: its id (empty for none) and its row in `items` (-1).
    Q_PROPERTY(QString selectedItemId READ selectedItemId NOTIFY selectedItemChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedItemChanged)
    // The list is sorted by type or by application and shows their sections.
    Q_PROPERTY(bool isGrouped READ isGrouped NOTIFY groupingChanged)
    // A search query is applied (the list holds search hits).
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY listChanged)
    // Counts over the whole history, for the sidebar.
    Q_PROPERTY(int allCount READ allCount NOTIFY countsChanged)
    Q_PROPERTY(int pinnedCount READ pinnedCount NOTIFY countsChanged)
    // Clips per display kind ("text", "link", "image", "code", "file", "color"),
    // every kind present. Kinds are worked out off the main thread after a
    // load (the language guess reads the contents of text clips); until they
    // are, the counts of the previous load stay.
    Q_PROPERTY(QVariantMap kindCounts READ kindCounts NOTIFY countsChanged)
    // The kinds of the last load are all counted.
    Q_PROPERTY(bool kindCountsReady READ kindCountsReady NOTIFY countsChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The history has been read and listed since setup(), with its kinds
    // counted: the window shows the store, not a load under way. Stays true
    // through later reloads; false again once a list that is not kept is let
    // go (see releaseLoadedHistory()).
    Q_PROPERTY(bool historyReady READ historyReady NOTIFY historyReadyChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    // Delays of the reload triggers and the search debounce.
    struct Timing {
        int searchDebounceMs = 300;
        int captureReloadDebounceMs = 100;
        int reloadIntervalMs = 30000;               // with a capture monitor
        int reloadIntervalWithoutMonitorMs = 5000;
    };

    // `context` is the store context of the window (not owned); `monitor` the
    // running capture object, or none. Nothing is read before setup().
    explicit MainWindowViewModel(ModelContext *context, ClipboardMonitor *monitor = nullptr,
                                 QObject *parent = nullptr);
    ~MainWindowViewModel() override;

    void setTiming(const Timing &timing) { m_timing = timing; }
    // Reads the whole history on a thread of its own (with a store connection
    // of its own), so the window answers while it loads: `isLoading` until the
    // clips are in. Off: every load is read where it is asked for.
    void setLoadsInBackground(bool background) { m_loader.setReadsInBackground(background); }
    void setBackgroundReadHook(HistoryLoader::ReadHook hook) { m_loader.setReadHook(std::move(hook)); }
    // Lists by the history's index where it can (see above); set before setup().
    void setListsByIndex(bool byIndex)
    {
        m_listsByIndex = byIndex;
        m_index.setKeepsSearchTexts(byIndex);
    }
    // Runs on the thread reading the search's texts of the index (tests: a slow store).
    void setSearchBuildHook(std::function<void()> hook) { m_index.setSearchBuildHook(std::move(hook)); }
    // Runs on the thread ordering a search by the index (tests: a slow order).
    void setOrderHook(std::function<void()> hook) { m_index.setOrderHook(std::move(hook)); }
    // Listed by index, the clips of the rows a new order draws first, and
    // the pages ahead of the rows drawn, are read off this thread; the order
    // is listed once its first rows are read (see ClipRowCache).
    void setReadsRowsInBackground(bool background) { m_rows.setReadsInBackground(background ? this : nullptr); }
    // Runs on the thread reading rows, after each read (tests: a read under way).
    void setRowReadHook(std::function<void()> hook) { m_rows.setReadHook(std::move(hook)); }
    // The list shows the index's order, its rows read by id.
    bool listsByIndex() const { return m_rowsByIndex; }
    // A search's order is worked out off this thread, and its first rows
    // read: the list shows the previous one until it is in (listChanged).
    bool isOrdering() const { return m_rowsByIndex && (m_index.isOrdering() || m_pendingOrder.has_value()); }
    // Reads the whole history now where it is not read (the list then shows
    // it as loaded): for what needs every clip, such as a collection's editor.
    void loadHistoryNow();

    // Loads the history and starts the reload triggers (once; a later call
    // only reloads). Without a store context it does nothing.
    Q_INVOKABLE void setup();
    // Lets go of what the hidden window can do without: the loaded history
    // with its search texts, the thumbnails and the store's cached pages.
    // Listed by the index, the list stays as it is (its order, rows and
    // selection, following the saves meanwhile) and only the clips of its
    // first `shownRows` rows and the selected one stay held. Else the list
    // empties and the next setup() lists the history again; nothing is
    // reloaded until then. The filters, the search text and the selected
    // clip stay. The index's search texts are packed until the next setup().
    void releaseLoadedHistory(int shownRows = 0);
    bool isReleased() const { return m_loader.isReleased(); }
    // The window was hidden: the periodic reload stops (the next setup()
    // reloads and starts it again); saved clips still reload the history.
    void stopPeriodicReload() { m_reloadTimer.stop(); }
    bool reloadsPeriodically() const { return m_reloadTimer.isActive(); }
    // Reads the whole history again and rebuilds the list.
    Q_INVOKABLE void loadAllItems();
    // Applies the filters and the search to the loaded clips, then sorts.
    Q_INVOKABLE void filterItems();

    // Copy, delete, pin, edit, merge … of the loaded clips; their failures
    // land in `errorMessage`.
    StoreClipActions *clipActions() { return &m_actions; }

    // ---- sidebar ----
    // `payload` is the kind ("code") of a TypeRow and the collection id of a
    // CollectionRow. An unknown case or payload changes nothing.
    Q_INVOKABLE void selectSidebar(HistoryStates::SidebarRowCase rowCase, const QString &payload = {});
    void setSidebarSelection(const SidebarSelection &selection);
    SidebarSelection sidebarSelection() const { return m_sidebarSelection; }

    // The number of clips of one display kind in the whole history.
    Q_INVOKABLE int kindCount(const QString &kind) const;

    // ---- state ----
    HistoryListModel *items() { return &m_listModel; }
    // Every stored clip, newest first, as last loaded (none while listed by
    // index: loadHistoryNow() reads them).
    const QList<ClipboardItemPtr> &allItems() const { return m_loader.items(); }
    // Filtered, searched and sorted (before the sidebar row narrows it); none
    // while listed by index.
    const QList<ClipboardItemPtr> &filteredItems() const { return m_filteredItems; }
    // The capture times of every stored clip (milliseconds since the epoch),
    // from the index once it is built, else from the loaded history.
    std::vector<qint64> clipTimes() const;
    // How many clips are filtered (all listed ones while listed by index).
    qsizetype filteredCount() const { return m_rowsByIndex ? m_listModel.count() : m_filteredItems.size(); }
    // What the list shows: `filteredItems` narrowed by the sidebar row. Listed
    // by index, every listed clip is read for it: the window reads its rows
    // through items() instead.
    QList<ClipboardItemPtr> displayItems() const;
    // The type or application sections of `filteredItems`; empty for other orders.
    const QList<ItemSection> &groupedItems() const { return m_groupedItems; }
    // The search hits, best first with their scores; empty without a query.
    const SearchHits &searchHits() const { return m_searchHits; }
    // The same as results, without highlight ranges (see matchRanges()); listed
    // by index, the hits' clips are read for it.
    QList<FuzzySearchResult> searchResults() const;
    // The highlight ranges of a clip for the applied query; empty when it is
    // no hit. Worked out per call: for the rows on screen.
    QList<FuzzySearchResult::MatchRange> matchRanges(const ClipboardItemPtr &item);
    ClipboardItemPtr selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const ClipboardItemPtr &item);
    // A stored clip by id (as loaded, else read), or null.
    ClipboardItemPtr item(const QUuid &id) const;
    ClipboardMonitor *clipboardMonitor() const { return m_monitor; }
    ModelContext *modelContext() const { return m_context; }

    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);
    std::optional<ClipboardType> selectedType() const { return m_filters.type; }
    void setSelectedType(std::optional<ClipboardType> type);
    QString selectedTypeName() const;
    void setSelectedTypeName(const QString &name);
    std::optional<QString> selectedSourceApp() const { return m_filters.sourceApp; }
    void setSelectedSourceApp(const std::optional<QString> &app);
    QString selectedSourceAppName() const { return m_filters.sourceApp.value_or(QString()); }
    void setSelectedSourceAppName(const QString &app);
    std::optional<QString> selectedTag() const { return m_filters.tag; }
    void setSelectedTag(const std::optional<QString> &tag);
    QString selectedTagName() const { return m_filters.tag.value_or(QString()); }
    void setSelectedTagName(const QString &tag);
    SortOption sortOption() const { return m_sortOption; }
    void setSortOption(SortOption option);
    bool sortAscending() const { return m_sortAscending; }
    void setSortAscending(bool ascending);
    QDate dateRangeStart() const { return m_filters.start; }
    void setDateRangeStart(const QDate &date);
    QDate dateRangeEnd() const { return m_filters.end; }
    void setDateRangeEnd(const QDate &date);
    bool hasDateRange() const { return m_filters.start.isValid() || m_filters.end.isValid(); }
    HistoryStates::SidebarRowCase sidebarCase() const { return SidebarSelection::rowCase(m_sidebarSelection.selectionCase); }
    QString sidebarKind() const;
    QString sidebarCollectionId() const;
    QString selectedItemId() const;
    int selectedIndex() const;
    void setSelectedIndex(int row);
    bool isGrouped() const { return m_rowsByIndex ? m_groupedByIndex : !m_groupedItems.isEmpty(); }
    bool isSearching() const { return !m_appliedQuery.isEmpty(); }
    // The counts come from the history's index once it is built (kept up to
    // date save by save), else from the loaded history.
    int allCount() const { return m_index.isBuilt() ? int(m_index.count()) : int(m_loader.items().size()); }
    int pinnedCount() const { return m_index.isBuilt() ? m_index.pinnedCount() : m_loader.pinnedCount(); }
    // allCount() and pinnedCount() are of a built index or a loaded history,
    // the kind counts of a counted one (else they read 0 for nothing counted yet).
    bool countsKnown() const { return m_index.isBuilt() || m_loader.hasHistory(); }
    bool kindCountsKnown() const { return m_index.isBuilt() || m_loader.kindsEverCounted(); }
    // The collections are counted over the index once it is built (listed by
    // index), else over the loaded history.
    bool collectionCountsKnown() const { return countsCollectionsByIndex() || m_loader.hasHistory(); }
    QVariantMap kindCounts() const;
    bool kindCountsReady() const { return m_index.isBuilt() || m_loader.kindCountsReady(); }
    // The clips of one display kind in the whole history, from the counts.
    int kindCountOf(QBContentKind kind) const
    {
        return m_index.isBuilt() ? m_index.kindCount(kind) : m_loader.kindCountOf(kind);
    }
    // The list shows the index's first rows while the history is read.
    bool showsIndexRows() const { return !m_historyListed && m_listModel.count() > 0; }
    // What the list orders and counts by, for every stored clip.
    const HistoryIndex &index() const { return m_index; }
    HistoryIndex &index() { return m_index; }
    // Set to list by the index (setListsByIndex()).
    bool usesIndex() const { return m_listsByIndex; }
    // Builds the index off the main thread (once; it then follows the saves).
    void startIndex();
    // The member count of each collection, in their order (see collectionCountsKnown()).
    QList<int> collectionCounts(const QList<SmartCollectionPtr> &collections);
    bool isLoading() const { return m_isLoading; }
    bool historyReady() const { return m_historyReady; }
    QString errorMessage() const { return m_errorMessage; }

Q_SIGNALS:
    void searchQueryChanged();
    void selectedTypeChanged();
    void selectedSourceAppChanged();
    void selectedTagChanged();
    void sortOptionChanged();
    void sortAscendingChanged();
    void dateRangeStartChanged();
    void dateRangeEndChanged();
    void dateRangeChanged();
    void sidebarSelectionChanged();
    void selectedItemChanged();
    void groupingChanged();
    void listChanged();
    void countsChanged();
    void isLoadingChanged();
    void historyReadyChanged();
    void errorMessageChanged();

private:
    void historyLoaded(HistoryLoader::Load load, const QString &error);
    // What the index alone can list now.
    bool indexCanList() const;
    HistoryIndex::Query indexQuery() const;
    // The list as the index orders it, rows by id.
    void listByIndex();
    // The list awaited the index, which is in now.
    void listAwaitedIndex();
    // The rows of an order the index worked out for `query`.
    // Only the first rows (`whole` false): a selected clip not among them stays selected.
    // With rows read in the background, listed once the rows drawn first are read.
    void takeIndexOrder(const QList<QUuid> &ids, const QString &query, bool whole = true);
    void listIndexOrder(const QList<QUuid> &ids, const QString &query, bool whole);
    void takePendingOrder(quint64 serial);
    // Something needs the clips: the whole history is read, as without the index.
    void leaveIndexRows();
    void setGroupedByIndex(bool grouped);
    bool countsCollectionsByIndex() const { return m_listsByIndex && m_index.isBuilt(); }
    // Until the history is listed: its first rows as the index orders them.
    void showIndexRows();
    bool listsHistory() const { return !m_loader.isReleased() && !m_loader.awaitsHistory(); }
    void sortItems();
    void showList();
    void reloadIfStoreChanged();
    void keepSelectionListed();
    void keepSelection();
    void setErrorMessage(const QString &message);
    void setLoading(bool loading);
    // Ready once a load is listed and its kinds are counted.
    void updateHistoryReady();
    QString sectionOf(const ClipboardItem &item) const;
    QList<Utf16Range> titleHighlights(const ClipboardItemPtr &item, const QString &title);

    QPointer<ModelContext> m_context;
    QPointer<ClipboardMonitor> m_monitor;
    Timing m_timing;
    bool m_isSetUp = false;

    HistoryLoader m_loader;
    HistoryIndex m_index;
    mutable ClipRowCache m_rows;  // the clips of rows listed by id
    // An order whose first rows are being read.
    struct PendingOrder {
        QList<QUuid> ids;
        QString query;
        bool whole = true;
    };
    std::optional<PendingOrder> m_pendingOrder;
    quint64 m_pendingSerial = 0;  // the read each pending order waits for
    bool m_listsByIndex = false;
    bool m_rowsByIndex = false;
    bool m_awaitsIndex = false;  // set up, listing once the index is built
    bool m_needsClips = false;   // the history is read until it is let go
    StoreClipActions m_actions;
    // The integer keys of the loaded clips, and the positions among them of
    // `m_filteredItems`, in their order.
    HistoryFiltering::Keys m_keys;
    std::vector<quint32> m_order;
    QList<ClipboardItemPtr> m_filteredItems;
    bool m_filteredInStoreOrder = false;  // filtered clips still newest first, as loaded
    QList<ItemSection> m_groupedItems;
    bool m_groupedByIndex = false;  // listed by index in type or application order
    SearchCorpus m_corpus;
    SearchHits m_searchHits;
    ClipboardItemPtr m_selectedItem;
    HistoryListModel m_listModel;

    QString m_searchQuery;
    QString m_appliedQuery;  // the query of the last filter pass
    QString m_orderedQuery;  // the query of the order under way off this thread
    QUuid m_selectWhenOrdered;  // a clip to select once that order lists it
    HistoryFiltering::Filters m_filters;
    SortOption m_sortOption = SortOption::copyTime;
    bool m_sortAscending = false;
    SidebarSelection m_sidebarSelection;

    bool m_isLoading = false;
    bool m_historyListed = false;  // a load was listed since setup() or the last release
    bool m_historyReady = false;
    bool m_loadAgain = false;  // asked for while a load was read in the background
    QString m_errorMessage;

    QTimer m_searchDebounce;
    QTimer m_captureDebounce;
    QTimer m_reloadTimer;
};
