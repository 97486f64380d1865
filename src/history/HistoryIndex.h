#pragma once

#include "platform/base/BackgroundJob.h"
#include "store/ClipboardType.h"
#include "store/ModelChanges.h"
#include "store/SmartCollection.h"
#include "design/QBContentKind.h"
#include "HistoryTypes.h"
#include "IndexSearch.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <optional>
#include <functional>
#include <memory>
#include <vector>

class ModelContainer;
class StoreReader;

// What the history list orders, filters and counts by, for every stored
// clip, without a clip object: id, store row, times, type, display kind,
// pinned, copy count, size, source application and tags (those two interned,
// so a clip holds a number for each). Built once from the store in one query
// of these columns off the main thread (build(); `built` follows on the
// main thread), then kept up to date by the store's saves (`changed` follows
// each, once the index reads the new values). Saves made while it is built
// are read again when it lands. The counts (clips, pinned, per kind) follow
// the changes; nothing is recounted. Once built, and when asked for, the
// search's texts of every clip (IndexSearch) are read on a thread of their
// own (`searchReady` follows) and kept up to date by the same saves, so that
// a search orders the index by itself. Smart collections are listed and
// counted over the entries too: their text filter reads the clips' previews
// from the store once (off the main thread) and keeps the answer per clip
// until the clip changes. Main thread only.
class HistoryIndex : public QObject
{
    Q_OBJECT

public:
    // No kind yet (a text whose language is being guessed); never stored.
    static constexpr quint8 noKind = 0xff;

    // 56 bytes: a history of 100,000 clips holds 100,000 of them for good.
    struct Entry {
        QUuid id;
        qint64 row = 0;
        qint64 timeMs = 0;
        qint64 size = 0;
        quint32 copyCount = 0;  // held at most 2^32 - 1
        quint32 app = 0;        // appName(); 0 without one
        quint32 tagSet = 0;     // tagsOf(); 0 without tags
        quint8 typeCode = 0;    // a ClipboardType, with otherTypeName for a stored name of none
        quint8 kind = noKind;   // a QBContentKind::Value
        bool pinned = false;
        bool live = false;  // a free slot otherwise

        // The stored type name is none of the types': the clip shows, sorts
        // and groups as text, and no type filter keeps it.
        static constexpr quint8 otherTypeName = 0x80;
        ClipboardType type() const { return ClipboardType(typeCode & ~otherTypeName); }
        void setType(ClipboardType t) { typeCode = quint8(t); }
        // What a type filter keeps: the stored name is `t`'s.
        bool isStoredAs(ClipboardType t) const { return typeCode == quint8(t); }
        void setCopyCount(qint64 n) { copyCount = quint32(std::clamp<qint64>(n, 0, std::numeric_limits<quint32>::max())); }
    };

    explicit HistoryIndex(QObject *parent = nullptr);
    ~HistoryIndex() override;

    // Follows the saves of `container` and reads its file; builds nothing yet.
    void attach(ModelContainer *container);
    // Reads the whole index again off the main thread, dropping a build
    // under way; false when there is no store file to read.
    bool build();
    bool isBuilding() const { return m_build.isRunning(); }
    // A build landed: the index holds the store.
    bool isBuilt() const { return m_built; }
    // Waits for the build under way and takes it in (tests, a quit).
    void finishBuild();
    // Runs on the build's thread before it reads (tests: a slow store).
    void setBuildHook(std::function<void()> hook) { m_buildHook = std::move(hook); }
    // How many clips deleted while the last build read were left for the
    // main thread to remove as it landed (those told of before it ended are
    // removed on its thread).
    qsizetype removedAsBuilt() const { return m_removedAsBuilt; }
    // Reads and keeps the search's texts of every clip once built (not by default).
    void setKeepsSearchTexts(bool keep)
    {
        m_keepsSearchTexts = keep;
        if (keep && m_built && !m_searchReady && !m_searchBuild.isRunning())
            startSearchBuild();
    }
    // The search's texts of every clip are read: searches can be ordered.
    bool isSearchReady() const { return m_searchReady; }
    // The search's texts are held compressed, a full block of neighbouring
    // clips at a time, as the blocks fill (off the main thread) and at the
    // let-go; searches read them so. This packs the full blocks now.
    void packSearchTexts();
    bool isSearchPacked() const { return m_search.isPacked(); }
    bool isSearchDamaged() const { return m_search.isDamaged(); }
    bool isPacking() const { return m_packing.isRunning(); }
    // Runs on a searching thread before it decompresses a block of texts;
    // false fails it, and the texts are read from the store again (tests).
    void setDecompressHook(std::function<bool()> hook);
    // Runs on the thread reading the search's texts before it reads.
    void setSearchBuildHook(std::function<void()> hook) { m_searchBuildHook = std::move(hook); }

    qsizetype count() const { return m_data.count; }
    int pinnedCount() const { return m_data.pinned; }
    int kindCount(QBContentKind::Value kind) const { return m_data.kindCounts[kind]; }
    // Clips whose kind is still being worked out (none once built).
    int unknownKinds() const { return m_data.unknownKinds; }

    // The clip's entry, or null.
    const Entry *entry(const QUuid &id) const;
    // Every slot, free ones (not live) included: for passes over the whole index.
    const std::vector<Entry> &slots() const { return m_data.entries; }
    QString appName(quint32 app) const { return m_data.apps.value(qsizetype(app)); }
    const QStringList &tagsOf(quint32 tagSet) const { return m_data.tagSets[tagSet]; }
    // The interned number of an application name (0: no clip of it).
    quint32 appNumber(const QString &name) const { return m_data.appNumbers.value(name, 0); }
    // The tag sets that hold `tag`.
    QList<quint32> tagSetsWith(const QString &tag) const;

    // What a smart collection's membership reads of it, as it is now: the
    // clips added by hand and the filters that are set.
    struct CollectionRule {
        QUuid collection;
        QList<QUuid> manual;
        SmartCollection::Filters filters;
        CollectionRule() = default;
        explicit CollectionRule(const SmartCollection &collection);
        bool operator==(const CollectionRule &) const = default;
    };

    // What a list shows of the index: its filters and its order.
    struct Query {
        std::optional<ClipboardType> type;
        std::optional<QString> app;  // exact name
        std::optional<QString> tag;  // one tag exactly
        qint64 fromMs = std::numeric_limits<qint64>::min();  // [fromMs, untilMs)
        qint64 untilMs = std::numeric_limits<qint64>::max();
        bool pinnedOnly = false;
        std::optional<QBContentKind::Value> kind;
        std::optional<CollectionRule> collection;  // only its members
        SortOption sort = SortOption::copyTime;
        bool ascending = false;  // as the history list sorts
        // A search: only the clips that match it, equal keys by score
        // (best first) before the newest. Not trimmed.
        QString search;
    };
    // The first `limit` clips that pass, in the order the history list sorts
    // them (newest first within equal keys, the last stored first), over integer
    // keys only. A search needs the search's texts (none before).
    struct SearchHit {
        QUuid id;
        qint64 score = 0;
    };
    // With `among`, only those clips are ordered (a few picked ones).
    QList<QUuid> order(const Query &query, qsizetype limit, QList<SearchHit> *bestFirst = nullptr,
                       const QList<QUuid> *among = nullptr) const;
    // The same order worked out off the main thread: `ordered` follows
    // with it, unless a newer orderLater() or cancelOrdering() came first.
    // A save, a build or the search's texts landing meanwhile wait for it
    // to stop and start it again over what they changed.
    // With `firstPage`, the first that many clips are handed over first
    // (`orderedFirst`) when they are known before the rest, and the rest
    // takes a while longer (a search over a long history).
    void orderLater(const Query &query, qsizetype limit, qsizetype firstPage = 0);
    void cancelOrdering();
    bool isOrdering() const { return m_ordering.isRunning() || m_orderAwaitsTexts; }
    // Runs on the ordering's thread before it orders (tests: a slow order).
    void setOrderHook(std::function<void()> hook) { m_orderHook = std::move(hook); }
    // Runs on the ordering's and the countings' threads each time they look
    // whether they were stopped, with the step of their walk over the slots
    // (tests: how far a save lets them go before they stop).
    void setStopLookHook(std::function<void(quint32)> hook) { m_stopLookHook = std::move(hook); }
    // How long the rest of an ordering must look to take for its first page
    // to be handed over first (half a frame by default; tests: 0).
    void setFirstPageWorth(double ms) { m_firstPageWorthMs = ms; }
    // The highlight ranges of one clip for a search, as FuzzySearch::search()
    // gives them; empty when it is no hit.
    QList<FuzzySearchResult::MatchRange> matchRanges(const QString &search, const QUuid &id) const;

    // The member count of a collection as last counted with this rule (the
    // age filter's cutoff taken now); none while it is counted.
    std::optional<int> collectionCount(const CollectionRule &rule) const;
    // Counts these collections off the main thread unless they are counted
    // or being counted (the last counts stand meanwhile); `collectionsCounted`
    // follows. A saved or deleted clip then moves the counts by itself; they
    // are counted anew after a build, or when its preview cannot be read.
    void countCollections(const QList<CollectionRule> &rules);
    bool isCounting() const { return m_counting.isRunning(); }
    // Counts a collection draft's members off the main thread, once the
    // index is built: `draftCounted` follows for the newest draft, unless
    // cancelDraftCount() comes first.
    void countDraft(const CollectionRule &rule);
    void cancelDraftCount();
    // The clips that are members of a collection, in slot order (tests).
    QList<QUuid> membersOf(const CollectionRule &rule) const;

    // Bytes the index holds, its tables included.
    qint64 memoryBytes() const;
    // Bytes the search's texts hold (packed ones as packed).
    qint64 searchMemoryBytes() const { return m_search.memoryBytes(); }
    // Bytes of the packed texts, and what they held in the clear.
    qint64 packedSearchBytes() const { return m_search.packedBytes(); }
    qint64 packedSearchClearBytes() const { return m_search.packedClearBytes(); }

    // Takes the changes of one save in (what didSave of the container brings).
    void noteSaved(const ModelChanges &changes);

Q_SIGNALS:
    // A build landed (counts and entries are the store's).
    void built();
    // The search's texts of every clip are read.
    void searchReady();
    // Entries of these clips were added, changed or removed by a save.
    void changed(const QList<QUuid> &ids);
    // The store could not be read: the index keeps what it had.
    void failed(const QString &error);
    // The clips of the last orderLater(), in order.
    void ordered(const QList<QUuid> &ids);
    // The first page of the ordering under way, as `ordered` will list it.
    void orderedFirst(const QList<QUuid> &ids);
    // The collections of the last countCollections() are counted.
    void collectionsCounted();
    // The draft of countDraft(): its members, and how many of the clips
    // added by hand are held; both -1 when its previews could not be read.
    void draftCounted(int members, int manual);

private:
    struct Job;
    struct SearchJob;
    struct OrderJob;
    struct OrderPlan;
    struct GiveBackJob;
    struct PackJob;
    struct CountJob;
    struct Members;
    class OrderingPause;
    struct BuildDeletions;
    // The slot of each live entry by its id: open addressing over slot
    // numbers alone (the ids are read from the entries), 4 bytes a bucket.
    class SlotTable
    {
    public:
        std::optional<quint32> find(const QUuid &id, const std::vector<Entry> &entries) const;
        bool contains(const QUuid &id, const std::vector<Entry> &entries) const { return find(id, entries).has_value(); }
        // Adds the entry in `slot` by its id, or moves its id there.
        void insert(quint32 slot, const std::vector<Entry> &entries);
        // False when no entry has the id.
        bool erase(const QUuid &id, const std::vector<Entry> &entries);
        // Room for `count` ids without growing.
        void reserve(qsizetype count, const std::vector<Entry> &entries);
        qsizetype size() const { return m_size; }
        qint64 memoryBytes() const { return qint64(m_buckets.capacity() * sizeof(quint32)); }

    private:
        static constexpr quint32 empty = std::numeric_limits<quint32>::max();
        size_t home(const QUuid &id) const;
        // The bucket holding `id`, or the empty one where it would go.
        size_t bucketOf(const QUuid &id, const std::vector<Entry> &entries) const;
        void rehash(size_t buckets, const std::vector<Entry> &entries);
        std::vector<quint32> m_buckets;  // a slot, or empty; a power of two of them
        qsizetype m_size = 0;
    };

    // The entries with their tables and counts; a build makes one of its own.
    struct Data {
        std::vector<Entry> entries;
        SlotTable slotOf;
        std::vector<quint32> free;
        QStringList apps{QString()};
        QHash<QString, quint32> appNumbers;
        QList<QStringList> tagSets{QStringList()};
        QHash<QByteArray, quint32> tagSetNumbers;
        qsizetype count = 0;
        int pinned = 0;
        int unknownKinds = 0;
        std::array<int, 6> kindCounts{};

        quint32 add(const Entry &entry);
        // Lets most of the spare room of a built index go.
        void trimCapacity();
        // The slot let go, if the clip had one.
        std::optional<quint32> remove(const QUuid &id);
        void tally(const Entry &entry, int delta);
        quint32 internApp(QByteArrayView utf8);
        quint32 internTags(QByteArrayView json);
    };
    // What order() works out on the main thread before it reads the entries:
    // nothing when no clip can pass.
    std::optional<OrderPlan> plan(const Query &query, qsizetype limit) const;
    // The first page of an ordering, handed over (from its thread) once final.
    struct FirstPage {
        qsizetype rows = 0;
        double worthMs = 0;  // handed over only when the rest looks to take that long
        std::function<void(const QList<QUuid> &ids)> handOver;
    };
    // Orders the slots of `among`, else every slot.
    static QList<QUuid> orderBy(const OrderPlan &plan, const Data &data, const IndexSearch &search,
                                QList<SearchHit> *bestFirst, const std::atomic<bool> *cancelled,
                                const std::vector<quint32> *among = nullptr, const FirstPage *firstPage = nullptr);
    // Reads the store rows' previews: visit(row, UTF-8 preview). Throws StoreError.
    using ReadPreviews = std::function<void(const QList<qint64> &rows,
                                            const std::function<void(qint64, QByteArrayView)> &visit)>;
    // A collection's test prepared over the entries; the text answers known so far.
    Members membersTest(const CollectionRule &rule) const;
    // Keeps the text answers a pass read, for the entries as they are now.
    void keepTextAnswers(const Members &members) const;
    void startCounting();
    void startDraftCount();
    // Whether the tallies are those of the collections asked for, as they are now.
    bool talliesCurrent() const;
    // The clips in these slots join (+1) or leave (-1) the tallies; false
    // when their previews could not be read.
    bool tally(const QList<quint32> &slots, int delta);
    QList<quint32> slotsOf(const QList<QUuid> &ids) const;
    ReadPreviews previewReader() const;
    void startOrdering();
    void landBuild(std::unique_ptr<Job> job);
    void reread(const QList<QUuid> &ids);
    void removeClip(const QUuid &id);
    void startSearchBuild();
    void landSearchBuild(std::unique_ptr<SearchJob> job);
    // Ends a packing under way before the texts are replaced.
    void stopPacking();
    void landPacked(std::unique_ptr<PackJob> job);
    // Hands what the heaps hold free back to the system, off this thread,
    // unless a read or a packing under way will end with that itself.
    void giveBackFree();
    // A packed block could not be decompressed: read from the store again.
    void readSearchTextsAgain();
    // Reads the search's texts of these slots' clips. Throws StoreError.
    void readSearchTexts(const QList<quint32> &slots);
    // The main thread's connection, opened when first needed. Throws StoreError.
    StoreReader &reader() const;

    QPointer<ModelContainer> m_container;
    mutable std::unique_ptr<StoreReader> m_reader;  // the main thread's, for saves and searches
    std::function<void()> m_buildHook;
    std::function<void()> m_searchBuildHook;
    bool m_built = false;
    bool m_keepsSearchTexts = false;
    bool m_searchReady = false;
    QSet<QUuid> m_savedDuringBuild;
    QSet<QUuid> m_deletedDuringBuild;
    std::shared_ptr<BuildDeletions> m_buildDeletions;  // the build under way's
    qsizetype m_removedAsBuilt = 0;
    QSet<QUuid> m_savedDuringSearchBuild;
    Data m_data;
    IndexSearch m_search;
    BackgroundJob<Job> m_build;
    BackgroundJob<SearchJob> m_searchBuild;
    // Reads m_data and m_search: declared after them, so it ends first.
    std::function<void()> m_orderHook;
    std::function<void(quint32)> m_stopLookHook;
    Query m_orderQuery;  // what orderLater() was last asked
    qsizetype m_orderLimit = 0;
    qsizetype m_orderFirstPage = 0;
    double m_firstPageWorthMs = 8;
    quint64 m_orderRequests = 0;
    quint64 m_orderStarts = 0;
    BackgroundJob<OrderJob> m_ordering;
    // Per text filter, per slot: 1 the clip's preview holds it, 0 not, -1 not read.
    mutable QHash<QString, std::vector<qint8>> m_textAnswers;
    struct CollectionTally {
        CollectionRule rule;
        int always = 0;              // members whatever the day
        std::vector<qint64> recent;  // times of members while recent enough, sorted
    };
    QList<CollectionRule> m_countRules;  // what countCollections() was last asked
    QHash<QUuid, CollectionTally> m_tallies;
    bool m_recount = false;  // the entries changed: count the collections again
    BackgroundJob<CountJob> m_counting;
    std::optional<CollectionRule> m_draftRule;  // what countDraft() was last asked
    BackgroundJob<CountJob> m_draftCounting;
    BackgroundJob<GiveBackJob> m_giveBack;
    // Read m_search's blocks: declared after it, so they end first.
    std::function<bool()> m_decompressHook;
    bool m_orderAwaitsTexts = false;  // an ordering with a search waits for the texts read again
    BackgroundJob<PackJob> m_packing;
};
