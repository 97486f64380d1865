#pragma once

#include "store/ClipboardItem.h"
#include "capture/ClipboardMonitor.h"
#include "store/ModelContext.h"
#include "ClipRowCache.h"
#include "history/HistoryIndex.h"
#include "HistoryListModel.h"
#include "HistoryStates.h"
#include "history/HistoryTypes.h"
#include "ui/clips/StoreClipActions.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>


// The state behind the history window: the filtered, searched and sorted
// list it shows (`items`, narrowed further by the sidebar row), the search
// hits and the selected clip. It owns the clip actions on its clips
// (`clipActions`), which it hands to its panes.
//
// Everything is listed through the history's index (HistoryIndex): the list's
// rows are the index's order of ids (searches, filters, sorts and sidebar
// rows alike), worked out off the main thread, and each row's clip is read
// by id as the row is drawn (a few pages held, ClipRowCache; the first rows
// of a new order are read off the main thread before it is listed). A
// search's highlights are worked out for the rows drawn; the counts
// (clips, pinned, kinds, collections) are the index's. What needs a clip
// reads it by id (item()).
//
// The index is read once, off the main thread, and then follows the store's
// saves: a capture, a deletion or an action of the window lists the new
// order on its own. The list follows the search field 0.3 s after the last
// keystroke; filters, sort and sidebar writes apply at once. Every 30 s (5 s
// without a capture monitor) the rows are redrawn, for their times. A failed
// read leaves its text in `errorMessage`, which only the next failure
// replaces; the next reload tries again.
//
// The selection always names a listed clip: when the filters, the search or a
// deletion hide it, the first listed clip is selected (none for an empty list).
//
// Usage signals: "sortChanged" (option), "searchPerformed" (resultCount),
// "filterApplied". Main thread only.
class MainWindowViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    // The listed clips, one row each (see HistoryListModel for the roles).
    Q_PROPERTY(HistoryListModel *items READ items CONSTANT FINAL)
    // The search field's text; the list follows it 0.3 s after the last write.
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged FINAL)
    // Type filter: a stored type name ("plainText", "richText", "image",
    // "file", "color", "link"), empty for none.
    Q_PROPERTY(QString selectedType READ selectedTypeName WRITE setSelectedTypeName NOTIFY selectedTypeChanged FINAL)
    // Exact source application name, empty for none.
    Q_PROPERTY(QString selectedSourceApp READ selectedSourceAppName WRITE setSelectedSourceAppName NOTIFY
                   selectedSourceAppChanged FINAL)
    // Exact tag, empty for none.
    Q_PROPERTY(QString selectedTag READ selectedTagName WRITE setSelectedTagName NOTIFY selectedTagChanged FINAL)
    // false: newest, most copied, largest first, and names from A to Z.
    Q_PROPERTY(bool sortAscending READ sortAscending WRITE setSortAscending NOTIFY sortAscendingChanged FINAL)
    // The date filter by whole local days; an invalid date leaves that end open.
    Q_PROPERTY(QDate dateRangeStart READ dateRangeStart WRITE setDateRangeStart NOTIFY dateRangeStartChanged FINAL)
    Q_PROPERTY(QDate dateRangeEnd READ dateRangeEnd WRITE setDateRangeEnd NOTIFY dateRangeEndChanged FINAL)
    Q_PROPERTY(bool hasDateRange READ hasDateRange NOTIFY dateRangeChanged FINAL)
    // The group of the sidebar row in force; set with selectSidebar().
    Q_PROPERTY(HistoryStates::SidebarRowCase sidebarCase READ sidebarCase NOTIFY sidebarSelectionChanged FINAL)
    // The display kind of a "type" row ("text", "link", …), else empty.
    Q_PROPERTY(QString sidebarKind READ sidebarKind NOTIFY sidebarSelectionChanged FINAL)
    // The collection id of a "collection" row, else empty.
    Q_PROPERTY(QString sidebarCollectionId READ sidebarCollectionId NOTIFY sidebarSelectionChanged FINAL)
    // The selected clip: its id (empty for none) and its row in `items` (-1).
    Q_PROPERTY(QString selectedItemId READ selectedItemId NOTIFY selectedItemChanged FINAL)
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedItemChanged FINAL)
    // The list is sorted by type or by application and shows their sections.
    Q_PROPERTY(bool isGrouped READ isGrouped NOTIFY groupingChanged FINAL)
    // A search query is applied (the list holds search hits).
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY listChanged FINAL)
    // Counts over the whole history, for the sidebar.
    Q_PROPERTY(int allCount READ allCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(int pinnedCount READ pinnedCount NOTIFY countsChanged FINAL)
    // Clips per display kind ("text", "link", "image", "code", "file", "color"),
    // every kind present; all 0 until the history's index is read.
    Q_PROPERTY(QVariantMap kindCounts READ kindCounts NOTIFY countsChanged FINAL)
    // The counts are of the store (its index is read).
    Q_PROPERTY(bool kindCountsReady READ countsKnown NOTIFY countsChanged FINAL)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged FINAL)
    // The history has been listed since setup(), with its counts: the window
    // shows the store, not a read under way. Stays true through later changes.
    Q_PROPERTY(bool historyReady READ historyReady NOTIFY historyReadyChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged FINAL)

public:
    // Delays of the search debounce and the redraw of the rows' times.
    struct Timing {
        int searchDebounceMs = 300;
        int reloadIntervalMs = 30000;               // with a capture monitor
        int reloadIntervalWithoutMonitorMs = 5000;
    };

    // The filters of the list; an unset field does not filter.
    struct Filters {
        std::optional<ClipboardType> type;   // the stored type must equal it
        std::optional<QString> sourceApp;    // exact application name
        std::optional<QString> tag;          // one tag exactly equal
        QDate start;                         // first day, from its start
        QDate end;                           // last day, up to the start of the next day

        bool isActive() const { return type || sourceApp || tag || start.isValid() || end.isValid(); }
    };

    // `context` is the store context of the window (not owned); `monitor` the
    // running capture object, or none. Nothing is read before setup() or
    // startIndex().
    explicit MainWindowViewModel(ModelContext *context, ClipboardMonitor *monitor = nullptr,
                                 QObject *parent = nullptr);
    ~MainWindowViewModel() override;

    void setTiming(const Timing &timing) { m_timing = timing; }
    // The clips of the rows a new order draws first, and the pages ahead of
    // the rows drawn, are read off this thread, and the order is listed once
    // its first rows are read (see ClipRowCache); on by default. Off, rows are
    // read where they are drawn (for measurements).
    void setReadsRowsInBackground(bool background) { m_rows.setReadsInBackground(background ? this : nullptr); }
    // Runs on the thread reading rows, after each read (tests: a read under way).
    void setRowReadHook(std::function<void()> hook) { m_rows.setReadHook(std::move(hook)); }
    // Runs on the thread reading the search's texts of the index (tests: a slow store).
    void setSearchBuildHook(std::function<void()> hook) { m_index.setSearchBuildHook(std::move(hook)); }
    // Runs on the thread ordering a search by the index (tests: a slow order).
    void setOrderHook(std::function<void()> hook) { m_index.setOrderHook(std::move(hook)); }
    // An order is worked out off this thread, or its first rows read: the
    // list shows the previous one until it is in (listChanged).
    bool isOrdering() const { return m_index.isOrdering() || m_pendingOrder.has_value(); }

    // Lists the history and starts the periodic redraw (the first call reads
    // the index, unless startIndex() did; a later call after a let-go
    // redraws the rows kept). Without a store context it does nothing.
    Q_INVOKABLE void setup();
    // Lets go of what the hidden window can do without: the thumbnails and
    // the store's cached pages, and the clips of the rows but its first
    // `shownRows` and the selected one. The list stays as it is (its order,
    // rows and selection, following the saves meanwhile); the index's search
    // texts are packed until the next setup().
    void releaseLoadedHistory(int shownRows = 0);
    bool isReleased() const { return m_released; }
    // The window was hidden: the periodic redraw (and retry of a failed
    // read) stops, the next setup() starts it again; saved clips are still
    // listed.
    void stopPeriodicReload() { m_reloadTimer.stop(); }
    bool reloadsPeriodically() const { return m_reloadTimer.isActive(); }
    // Reads the history again where a read failed; the list otherwise
    // follows the store by itself.
    Q_INVOKABLE void loadAllItems();
    // Lists the index's order for the filters, the search and the sidebar row.
    Q_INVOKABLE void filterItems();

    // Copy, delete, pin, edit, merge … of the listed clips; their failures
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
    // The capture times of every stored clip (milliseconds since the epoch).
    std::vector<qint64> clipTimes() const;
    // How many clips are listed.
    qsizetype filteredCount() const { return m_listModel.count(); }
    // The clips of every listed row, each read for it: the window reads its
    // rows through items() instead.
    QList<ClipboardItemPtr> displayItems() const;
    // Of the clips `ids`, those the filters and the applied search list, in
    // the list's order, whatever the sidebar row narrows the list to (the
    // ticked clips a merge takes); each read for it.
    QList<ClipboardItemPtr> filteredAmong(const QList<QUuid> &ids) const;
    // The search hits, best first with their scores, without highlight
    // ranges (see matchRanges()); the hits' clips are read for it.
    QList<FuzzySearchResult> searchResults() const;
    // The highlight ranges of a clip for the applied query; empty when it is
    // no hit. Worked out per call: for the rows on screen.
    QList<FuzzySearchResult::MatchRange> matchRanges(const ClipboardItemPtr &item);
    ClipboardItemPtr selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const ClipboardItemPtr &item);
    // A stored clip by id (held, else read), or null.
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
    HistoryStates::SidebarRowCase sidebarCase() const;
    QString sidebarKind() const;
    QString sidebarCollectionId() const;
    QString selectedItemId() const;
    int selectedIndex() const;
    void setSelectedIndex(int row);
    bool isGrouped() const { return m_grouped; }
    bool isSearching() const { return !m_appliedQuery.isEmpty(); }
    // The counts are the index's, kept up to date save by save.
    int allCount() const { return int(m_index.count()); }
    int pinnedCount() const { return m_index.pinnedCount(); }
    // The counts are of the store: its index is read (else they read 0 for
    // nothing counted yet).
    bool countsKnown() const { return m_index.isBuilt(); }
    QVariantMap kindCounts() const;
    // The clips of one display kind in the whole history, from the counts.
    int kindCountOf(QBContentKind kind) const { return m_index.kindCount(kind); }
    // What the list orders and counts by, for every stored clip.
    const HistoryIndex &index() const { return m_index; }
    HistoryIndex &index() { return m_index; }
    // Reads the index off the main thread (once; it then follows the saves).
    void startIndex();
    // The member count of each collection, in their order; -1 for one not
    // counted yet (counted off the main thread; countsChanged follows).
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
    HistoryIndex::Query indexQuery() const;
    // The first listing once the index is in (on a later turn than its landing).
    void listFirstTime();
    // Asks the index for the order of what is asked for now.
    void listByIndex();
    // The rows of an order the index worked out for `query`.
    // Only the first rows (`whole` false): a selected clip not among them stays selected.
    // With rows read in the background, listed once the rows drawn first are read.
    void takeIndexOrder(const QList<QUuid> &ids, const QString &query, bool whole = true);
    void listIndexOrder(const QList<QUuid> &ids, const QString &query, bool whole);
    void takePendingOrder(quint64 serial);
    void setGrouped(bool grouped);
    void indexFailed(const QString &error);
    void keepSelectionListed();
    void keepSelection();
    void setErrorMessage(const QString &message);
    void setLoading(bool loading);
    void setHistoryReady(bool ready);
    QString sectionOf(const ClipboardItem &item) const;
    QList<Utf16Range> titleHighlights(const ClipboardItemPtr &item, const QString &title);

    QPointer<ModelContext> m_context;
    QPointer<ClipboardMonitor> m_monitor;
    Timing m_timing;
    bool m_isSetUp = false;
    bool m_released = false;
    bool m_listed = false;  // the index's order has been listed
    bool m_readFailed = false;  // the store could not be read: the next reload reads it again

    HistoryIndex m_index;
    mutable ClipRowCache m_rows;  // the clips of the listed rows
    // An order whose first rows are being read.
    struct PendingOrder {
        QList<QUuid> ids;
        QString query;
        bool whole = true;
    };
    std::optional<PendingOrder> m_pendingOrder;
    quint64 m_pendingSerial = 0;  // the read each pending order waits for
    StoreClipActions m_actions;
    bool m_grouped = false;  // listed in type or application order
    ClipboardItemPtr m_selectedItem;
    HistoryListModel m_listModel;

    QString m_searchQuery;
    QString m_appliedQuery;  // the query of the order listed
    // Counts what may change how a listed clip's row reads (a save, a sort):
    // rows that keep their clip across a listing read only the highlights
    // again while it stands.
    quint64 m_rowsRevision = 0;
    quint64 m_listedRevision = ~quint64(0);  // the count at the last listing
    QString m_orderedQuery;  // the query of the order under way off this thread
    QUuid m_selectWhenOrdered;  // a clip to select once that order lists it
    Filters m_filters;
    SortOption m_sortOption = SortOption::copyTime;
    bool m_sortAscending = false;
    SidebarSelection m_sidebarSelection;

    bool m_isLoading = false;
    bool m_historyReady = false;
    QString m_errorMessage;

    QTimer m_searchDebounce;
    QTimer m_reloadTimer;
};
