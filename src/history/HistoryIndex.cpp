#include "HistoryIndex.h"

#include "analysis/CodeDetector.h"
#include "store/ClipboardItem.h"
#include "store/ModelContainer.h"
#include "store/SmartCollection.h"
#include "store/StoreError.h"
#include "store/StoreReader.h"
#include "ui/clips/ContentKindCache.h"
#include "platform/base/Heaps.h"
#include "platform/base/Text.h"
#include "platform/base/Timings.h"
#include "analysis/SearchThreads.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <mutex>
#include <numeric>

namespace {

QString utf8Text(QByteArrayView bytes) { return QString::fromUtf8(bytes.data(), bytes.size()); }

// The search holds every clip's text whole: a search reads no store.
constexpr qint64 wholeContents = std::numeric_limits<qint64>::max();

// A stored type name without making a string; none for a name of no type.
std::optional<ClipboardType> storedType(QByteArrayView raw)
{
    static const QList<std::pair<QByteArray, ClipboardType>> names = [] {
        QList<std::pair<QByteArray, ClipboardType>> out;
        for (const ClipboardType type : ClipboardTypes::allCases())
            out.append({ClipboardTypes::rawValue(type).toUtf8(), type});
        return out;
    }();
    for (const auto &[name, type] : names)
        if (raw == name)
            return type;
    return std::nullopt;
}

// The type a stored name reads as: plain text for a name of no type.
ClipboardType typeOf(QByteArrayView raw) { return storedType(raw).value_or(ClipboardType::plainText); }

// A text clip whose language was never stored: what a guess reads of it.
struct Unguessed {
    quint32 slot = 0;
    ClipboardItem::Values values;
};

QBContentKind::Value guessKind(const ClipboardItem::Values &values)
{
    return CodeDetector::detectLanguage(ClipboardItem(values)) ? QBContentKind::code : QBContentKind::text;
}

// The entry of a row; a text clip without a stored guess gets its guess's
// fields in `unguessed` and no kind yet.
HistoryIndex::Entry entryOf(const StoreReader::IndexRow &r, std::optional<ClipboardItem::Values> &unguessed)
{
    HistoryIndex::Entry e;
    e.id = r.id;
    e.row = r.row;
    e.timeMs = r.timestampMs;
    e.size = r.size;
    e.setCopyCount(r.copyCount);
    if (const std::optional<ClipboardType> type = storedType(r.type))
        e.setType(*type);
    else
        e.typeCode = quint8(quint8(ClipboardType::plainText) | HistoryIndex::Entry::otherTypeName);
    e.pinned = r.isPinned;
    e.live = true;
    unguessed.reset();
    if (const std::optional<QBContentKind> fixed = ContentKindCache::kindOfType(e.type()))
        e.kind = *fixed;
    else if (r.codeLanguage)
        e.kind = r.codeLanguage->isEmpty() ? QBContentKind::text : QBContentKind::code;
    else {
        ClipboardItem::Values v;
        v.id = r.id;
        v.type = e.type();
        v.size = r.size;
        v.preview = utf8Text(r.preview);
        if (r.fileExtension)
            v.fileExtension = utf8Text(*r.fileExtension);
        if (r.sourceFileName)
            v.sourceFileName = utf8Text(*r.sourceFileName);
        unguessed = std::move(v);
    }
    return e;
}

// Reads the contents the guesses need (small texts only) and guesses.
void guessKinds(StoreReader &reader, std::vector<Unguessed> &unguessed, std::vector<HistoryIndex::Entry> &entries,
                const std::atomic<bool> *cancelled)
{
    QList<std::pair<qint64, qsizetype>> rows;
    for (size_t i = 0; i < unguessed.size(); ++i)
        if (unguessed[i].values.size <= CodeDetector::maxContentBytes)
            rows.append({entries[unguessed[i].slot].row, qsizetype(i)});
    // A part at a time, so that a quit does not wait for all of them (at
    // 300,000 clips on a busy machine they take many seconds).
    constexpr qsizetype kRowsAtATime = 4096;
    for (qsizetype from = 0; from < rows.size(); from += kRowsAtATime) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return;
        reader.readLazyBatch(ClipboardItem::schema(), ClipboardItem::Content, rows.mid(from, kRowsAtATime),
                             [&unguessed](qsizetype i, QByteArrayView bytes) {
                                 unguessed[size_t(i)].values.content = bytes.toByteArray();
                             });
    }
    for (const Unguessed &u : unguessed) {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
            return;
        entries[u.slot].kind = guessKind(u.values);
    }
}

} // namespace

// A build read on a worker (behind the main thread); it touches nothing of
// the index.
// The clips deleted while a build reads: it takes them off its entries on
// its own thread as it ends (the retention clean-up tells of tens of
// thousands), those told of after that are removed as it lands.
struct HistoryIndex::BuildDeletions {
    std::mutex lock;
    std::vector<QUuid> ids;
    bool ended = false;

    // False once the build has taken its last ones.
    bool add(const QList<QUuid> &more)
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (ended)
            return false;
        ids.insert(ids.end(), more.cbegin(), more.cend());
        return true;
    }
    // Those told of since the last take; none: the build takes no more.
    std::vector<QUuid> takeOrEnd()
    {
        const std::lock_guard<std::mutex> guard(lock);
        ended = ids.empty();
        return std::exchange(ids, {});
    }
};

struct HistoryIndex::Job {
    QString path;
    std::function<void()> hook;
    std::shared_ptr<BuildDeletions> deletions;
    Data data;
    QString error;
    std::atomic<bool> cancelled = false;

    void run()
    {
        if (hook)
            hook();
        try {
            StoreReader reader(path);
            std::vector<Unguessed> unguessed;
            std::optional<ClipboardItem::Values> guess;
            reader.forEachIndexRow(
                [&](const StoreReader::IndexRow &r) {
                    Entry e = entryOf(r, guess);
                    e.app = r.sourceAppName ? data.internApp(*r.sourceAppName) : 0;
                    e.tagSet = data.internTags(r.tagsJson);
                    if (guess)
                        unguessed.push_back({quint32(data.entries.size()), std::move(*guess)});
                    data.entries.push_back(e);
                },
                &cancelled);
            data.slotOf.reserve(qsizetype(data.entries.size()), data.entries);
            for (quint32 slot = 0; slot < quint32(data.entries.size()); ++slot)
                data.slotOf.insert(slot, data.entries);
            guessKinds(reader, unguessed, data.entries, &cancelled);
            for (const Entry &e : data.entries)
                data.tally(e, 1);
            if (deletions)
                for (std::vector<QUuid> gone = deletions->takeOrEnd(); !gone.empty(); gone = deletions->takeOrEnd())
                    for (const QUuid &id : gone)
                        data.remove(id);
            data.trimCapacity();
        } catch (const StoreError &e) {
            error = e.description();
        }
    }
};

// The search's texts of every clip, read on a thread of their own into the
// slots the index gave the clips when it started.
struct HistoryIndex::SearchJob {
    QString path;
    std::function<void()> hook;
    static constexpr qint64 freeSlot = std::numeric_limits<qint64>::min();
    std::vector<qint64> rowOfSlot;  // by the index's slots, free ones included
    IndexSearch search;
    QString error;
    std::atomic<bool> cancelled = false;

    void run()
    {
        if (hook)
            hook();
        QHash<qint64, quint32> slotOfRow;
        slotOfRow.reserve(qsizetype(rowOfSlot.size()));
        for (quint32 slot = 0; slot < quint32(rowOfSlot.size()); ++slot)
            if (rowOfSlot[slot] != freeSlot)
                slotOfRow.insert(rowOfSlot[slot], slot);
        try {
            StoreReader reader(path);
            search.reserve(quint32(rowOfSlot.size()));
            reader.forEachSearchRow(
                wholeContents,
                [this, &slotOfRow](const StoreReader::SearchRow &r) {
                    const auto it = slotOfRow.constFind(r.row);
                    if (it != slotOfRow.cend()) {
                        search.set(*it, typeOf(r.type), r);
                        // Packed as they fill: the texts are never all in the clear.
                        search.packFilled(16, cancelled);
                    }
                },
                &cancelled);
        } catch (const StoreError &e) {
            error = e.description();
        }
    }
};

// What an ordering needs of the index's tables, worked out where they live.
// Hands what the heaps hold free back to the system.
struct HistoryIndex::GiveBackJob {
    std::atomic<bool> cancelled = false;
    void run() { Heaps::giveBackFree(); }
};

// The search's texts compressed, off the main thread: the blocks it reads
// stay where they are until it has ended (IndexSearch::startPacking()).
struct HistoryIndex::PackJob {
    std::shared_ptr<const IndexSearch::PackSource> source;
    std::shared_ptr<const IndexSearch::Packed> packed;
    std::atomic<bool> cancelled = false;
    void run()
    {
        packed = IndexSearch::pack(*source, cancelled);
    }
};

// A walk over every slot off the main thread looks whether it was stopped
// this often (a mask): a save waits for the ordering and the counting under
// way to stop before the entries change.
constexpr quint32 kStopCheckSlots = 4095;

// A collection's membership over the entries: the clips added by hand
// (whatever the filters say), else every clip that passes all set filters;
// without filters, every clip when none was added by hand. The text filter
// is answered per slot from the previews read so far (readTexts()).
struct HistoryIndex::Members {
    std::vector<quint32> manual;  // slots of the clips added by hand, sorted
    bool anyManual = false;       // ids added by hand, of clips held or not
    bool hasFilters = false;
    bool noneFilter = false;      // a filter no clip passes (a name no clip has)
    std::optional<ClipboardType> type;
    std::optional<quint32> app;
    std::vector<bool> tagged;     // by tag set, with a tag filter
    std::optional<QStringMatcher> text;
    QString textKey;
    std::vector<qint8> textAnswers;  // by slot
    std::optional<qint64> cutoffMs;

    using Belonging = SmartCollection::Membership::Belonging;

    bool isManual(quint32 slot) const { return std::binary_search(manual.cbegin(), manual.cend(), slot); }
    // The filters answered by the entry's keys.
    bool passesKeys(const Entry &e) const
    {
        return !noneFilter && (!type || e.isStoredAs(*type)) && (!app || e.app == *app)
               && (tagged.empty() || (e.tagSet < tagged.size() && tagged[e.tagSet]));
    }
    qint8 textAnswer(quint32 slot) const { return slot < textAnswers.size() ? textAnswers[slot] : qint8(-1); }
    Belonging belonging(quint32 slot, const Entry &e) const
    {
        if (isManual(slot))
            return Belonging::always;
        if (!hasFilters)
            return anyManual ? Belonging::never : Belonging::always;
        if (!passesKeys(e) || (text && textAnswer(slot) != 1))
            return Belonging::never;
        return cutoffMs ? Belonging::whileRecent : Belonging::always;
    }
    bool contains(quint32 slot, const Entry &e) const
    {
        const Belonging b = belonging(slot, e);
        return b == Belonging::always || (b == Belonging::whileRecent && e.timeMs >= *cutoffMs);
    }
    // Reads the previews the text filter has no answer for yet, of the
    // clips the other filters let through (of `only`'s slots, when given).
    // Throws StoreError.
    void readTexts(const Data &d, const ReadPreviews &read, const std::atomic<bool> *cancelled,
                   const QList<quint32> *only = nullptr)
    {
        if (!text || noneFilter)
            return;
        textAnswers.resize(d.entries.size(), qint8(-1));
        QHash<qint64, quint32> slotOfRow;
        QList<qint64> rows;
        const auto consider = [&](quint32 slot) {
            const Entry &e = d.entries[slot];
            if (e.live && textAnswers[slot] < 0 && !isManual(slot) && passesKeys(e)) {
                slotOfRow.insert(e.row, slot);
                rows.append(e.row);
            }
        };
        if (only) {
            for (const quint32 slot : *only)
                if (slot < d.entries.size())
                    consider(slot);
        } else {
            for (quint32 slot = 0; slot < quint32(d.entries.size()); ++slot) {
                if ((slot & kStopCheckSlots) == 0 && cancelled && cancelled->load(std::memory_order_relaxed))
                    return;
                consider(slot);
            }
        }
        constexpr qsizetype batch = 20000;
        for (qsizetype from = 0; from < rows.size(); from += batch) {
            if (cancelled && cancelled->load(std::memory_order_relaxed))
                return;
            read(rows.mid(from, batch), [&](qint64 row, QByteArrayView preview) {
                if (const auto it = slotOfRow.constFind(row); it != slotOfRow.cend())
                    textAnswers[*it] =
                        SmartCollection::Membership::previewContains(*text, Text::fromUtf8(preview)) ? 1 : 0;
            });
        }
    }
};

struct HistoryIndex::OrderPlan {
    Query query;
    qsizetype limit = 0;
    quint32 app = 0;          // the interned query.app
    QList<quint32> tagSets;   // the tag sets holding query.tag
    std::vector<int> rank;    // a group's rank by its name (type and app sorts)
    std::optional<Members> members;  // query.collection's
    std::function<void(quint32)> looked;  // tests: each look whether it was stopped, by step
};

// Collections counted on a thread of their own, over the entries as they
// stay until it has ended (OrderingPause), with a connection of its own for
// the previews of text filters.
struct HistoryIndex::CountJob {
    const Data *data = nullptr;
    std::function<void(quint32)> looked;  // tests: each look whether it was stopped
    QString path;
    std::vector<Members> members;
    QList<CollectionRule> rules;
    QList<CollectionTally> tallies;
    QString error;
    std::atomic<bool> cancelled = false;

    void run()
    {
        std::unique_ptr<StoreReader> reader;
        const ReadPreviews read = [&](const QList<qint64> &rows, const std::function<void(qint64, QByteArrayView)> &visit) {
            if (!reader)
                reader = std::make_unique<StoreReader>(path);
            reader->previewsOf(rows, visit, &cancelled);
        };
        try {
            for (size_t i = 0; i < members.size(); ++i) {
                Members &m = members[i];
                m.readTexts(*data, read, &cancelled);
                CollectionTally tally{rules[qsizetype(i)], 0, {}};
                for (quint32 slot = 0; slot < quint32(data->entries.size()); ++slot) {
                    if ((slot & kStopCheckSlots) == 0) {
                        if (looked)
                            looked(slot);
                        if (cancelled.load(std::memory_order_relaxed))
                            return;
                    }
                    const Entry &e = data->entries[slot];
                    if (!e.live)
                        continue;
                    const Members::Belonging b = m.belonging(slot, e);
                    if (b == Members::Belonging::always)
                        ++tally.always;
                    else if (b == Members::Belonging::whileRecent)
                        tally.recent.push_back(e.timeMs);
                }
                if (cancelled.load(std::memory_order_relaxed))
                    return;
                std::sort(tally.recent.begin(), tally.recent.end());
                tallies.append(std::move(tally));
            }
        } catch (const StoreError &e) {
            error = e.description();
        }
    }
};

// An ordering off the main thread: it reads the index's entries and
// texts, which stay as they are until it has ended (OrderingPause), and
// the previews of a collection's text filter through a connection of its own.
struct HistoryIndex::OrderJob {
    std::optional<OrderPlan> plan;  // none: no clip passes
    const Data *data = nullptr;
    const IndexSearch *search = nullptr;
    QString path;
    std::function<void()> hook;
    FirstPage firstPage;
    QList<QUuid> ids;
    std::atomic<bool> cancelled = false;

    void run()
    {
        if (hook)
            hook();
        if (!plan || cancelled)
            return;
        std::unique_ptr<StoreReader> reader;
        if (plan->members) {
            try {
                plan->members->readTexts(*data, [&](const QList<qint64> &rows,
                                                    const std::function<void(qint64, QByteArrayView)> &visit) {
                    if (!reader)
                        reader = std::make_unique<StoreReader>(path);
                    reader->previewsOf(rows, visit, &cancelled);
                }, &cancelled);
            } catch (const StoreError &) {
                // The clips whose previews were not read are left out.
            }
        }
        ids = orderBy(*plan, *data, *search, nullptr, &cancelled, nullptr, &firstPage);
    }
};

// Stops the ordering under way while the entries or texts change, and
// starts it again over the new ones unless a newer one was asked for.
class HistoryIndex::OrderingPause
{
public:
    explicit OrderingPause(HistoryIndex &index)
        : m_index(index), m_requests(index.m_orderRequests), m_wasOrdering(index.m_ordering.isRunning()),
          m_wasCounting(index.m_counting.isRunning()), m_wasDraftCounting(index.m_draftCounting.isRunning())
    {
        index.m_ordering.cancelAndWait();
        index.m_counting.cancelAndWait();
        index.m_draftCounting.cancelAndWait();
    }
    bool wasCounting() const { return m_wasCounting; }
    ~OrderingPause()
    {
        if (m_wasOrdering && m_index.m_orderRequests == m_requests)
            m_index.startOrdering();
        // The collections are counted again over what changed.
        if (m_wasCounting || std::exchange(m_index.m_recount, false))
            m_index.startCounting();
        if (m_wasDraftCounting)
            m_index.startDraftCount();
    }
    OrderingPause(const OrderingPause &) = delete;
    OrderingPause &operator=(const OrderingPause &) = delete;

private:
    HistoryIndex &m_index;
    quint64 m_requests;
    bool m_wasOrdering;
    bool m_wasCounting;
    bool m_wasDraftCounting;
};

HistoryIndex::HistoryIndex(QObject *parent)
    // What a build read on its thread is let go as it lands: the heaps give
    // it back, off this thread, once the reads that follow it are in too
    // (giveBackFree()).
    : QObject(parent), m_build(this, Workers::Pool::Background,
                               [this](std::unique_ptr<Job> job) {
                                   landBuild(std::move(job));
                                   giveBackFree();
                               }),
      m_searchBuild(this, Workers::Pool::Background,
                    [this](std::unique_ptr<SearchJob> job) {
                        landSearchBuild(std::move(job));
                        giveBackFree();
                    }),
      m_ordering(this, Workers::Pool::Waited,
                 [this](std::unique_ptr<OrderJob> job) {
                     if (job->plan && job->plan->members)
                         keepTextAnswers(*job->plan->members);
                     if (m_search.isDamaged()) {
                         // A packed block could not be read: its clips were missed.
                         readSearchTextsAgain();
                         if (!m_orderQuery.search.isEmpty() && !m_searchReady) {
                             m_orderAwaitsTexts = true;
                             return;
                         }
                     }
                     Q_EMIT ordered(job->ids);
                 }),
      m_counting(this, Workers::Pool::Waited,
                 [this](std::unique_ptr<CountJob> job) {
                     if (!job->error.isEmpty())
                         return;  // the last counts stand
                     for (const Members &m : job->members)
                         keepTextAnswers(m);
                     m_tallies.clear();
                     for (CollectionTally &tally : job->tallies)
                         m_tallies.insert(tally.rule.collection, std::move(tally));
                     Q_EMIT collectionsCounted();
                 }),
      m_draftCounting(this, Workers::Pool::Waited,
                      [this](std::unique_ptr<CountJob> job) {
                          if (!job->error.isEmpty() || job->tallies.isEmpty()) {
                              Q_EMIT draftCounted(-1, -1);
                              return;
                          }
                          const CollectionTally &tally = job->tallies.first();
                          const CollectionRule &rule = tally.rule;
                          qsizetype recent = qsizetype(tally.recent.size());
                          if (const auto cutoff = SmartCollection::Membership::cutoffFor(rule.filters.daysBack))
                              recent = tally.recent.cend()
                                       - std::lower_bound(tally.recent.cbegin(), tally.recent.cend(),
                                                          cutoff->toMSecsSinceEpoch());
                          int manual = 0;
                          for (const QUuid &id : QSet<QUuid>(rule.manual.cbegin(), rule.manual.cend()))
                              manual += m_data.slotOf.contains(id, m_data.entries) ? 1 : 0;
                          Q_EMIT draftCounted(tally.always + int(recent), manual);
                      }),
      m_giveBack(this, Workers::Pool::Waited, [](std::unique_ptr<GiveBackJob>) {}),
      m_packing(this, Workers::Pool::Background,
                [this](std::unique_ptr<PackJob> job) {
                    landPacked(std::move(job));
                    giveBackFree();
                })
{
}

void HistoryIndex::giveBackFree()
{
    // Giving back holds each heap, the main thread's too, for as long as it
    // walks it (some 65 ms at 100,000 clips): done once, after the last of
    // the reads and the packing that follow one another, not after each.
    if (m_build.isRunning() || m_searchBuild.isRunning() || m_packing.isRunning())
        return;
    m_giveBack.start(std::make_unique<GiveBackJob>());
}

HistoryIndex::~HistoryIndex() = default;

void HistoryIndex::attach(ModelContainer *container)
{
    if (m_container)
        disconnect(m_container, nullptr, this, nullptr);
    m_container = container;
    m_reader.reset();
    if (!container)
        return;
    connect(container, &ModelContainer::didSave, this, &HistoryIndex::noteSaved);
    // A damaged store is left alone while it is rebuilt; the rebuilt one
    // (or the one kept) is read anew.
    connect(container, &ModelContainer::repairStarted, this, [this] {
        m_build.cancel();
        m_searchBuild.cancel();
        m_reader.reset();
    });
    connect(container, &ModelContainer::repairFinished, this, [this] {
        m_reader.reset();
        build();
    });
}

bool HistoryIndex::build()
{
    const QString path = m_container ? m_container->path() : QString();
    if (path.isEmpty() || !QFileInfo(path).isFile() || m_container->isRepairing())
        return false;
    auto job = std::make_unique<Job>();
    job->path = path;
    job->hook = m_buildHook;
    job->deletions = m_buildDeletions = std::make_shared<BuildDeletions>();
    m_savedDuringBuild.clear();
    m_deletedDuringBuild.clear();
    m_searchBuild.cancel();
    m_build.start(std::move(job));
    return true;
}

void HistoryIndex::finishBuild() { m_build.finishNow(); }

void HistoryIndex::landBuild(std::unique_ptr<Job> job)
{
    if (!job->error.isEmpty()) {
        Q_EMIT failed(job->error);
        return;
    }
    const OrderingPause pause(*this);
    stopPacking();
    m_data = std::move(job->data);
    m_built = true;
    m_textAnswers.clear();
    m_recount = true;
    // The slots are new: the search's texts are read for them.
    m_search.clear();
    m_searchReady = false;
    Timings::mark(QStringLiteral("history index built %1").arg(m_data.count));
    // Saves made while it read may or may not be in it: read them again.
    // Deletions only leave; those told of before it ended have left already.
    m_buildDeletions.reset();
    const QSet<QUuid> deleted = std::exchange(m_deletedDuringBuild, {});
    QSet<QUuid> saved = std::exchange(m_savedDuringBuild, {});
    m_removedAsBuilt = deleted.size();
    for (const QUuid &id : deleted) {
        saved.remove(id);
        removeClip(id);
    }
    if (!saved.isEmpty())
        reread(QList<QUuid>(saved.cbegin(), saved.cend()));
    if (m_keepsSearchTexts)
        startSearchBuild();
    startDraftCount();
    Q_EMIT built();
}

void HistoryIndex::startSearchBuild()
{
    const QString path = m_container ? m_container->path() : QString();
    if (path.isEmpty() || (m_container && m_container->isRepairing()))
        return;
    auto job = std::make_unique<SearchJob>();
    job->path = path;
    job->hook = m_searchBuildHook;
    // The rows' table is made on the job's thread, from their plain list.
    job->rowOfSlot.resize(m_data.entries.size(), SearchJob::freeSlot);
    for (size_t slot = 0; slot < m_data.entries.size(); ++slot)
        if (m_data.entries[slot].live)
            job->rowOfSlot[slot] = m_data.entries[slot].row;
    m_savedDuringSearchBuild.clear();
    m_searchBuild.start(std::move(job));
}

void HistoryIndex::landSearchBuild(std::unique_ptr<SearchJob> job)
{
    if (!job->error.isEmpty()) {
        Q_EMIT failed(job->error);
        return;
    }
    const OrderingPause pause(*this);
    stopPacking();
    m_search = std::move(job->search);
    m_search.setDecompressHook(m_decompressHook);
    // Clips saved or deleted while it read: their slots are read again or emptied.
    const QSet<QUuid> saved = std::exchange(m_savedDuringSearchBuild, {});
    QList<quint32> again;
    for (const QUuid &id : saved)
        if (const std::optional<quint32> slot = m_data.slotOf.find(id, m_data.entries))
            again.append(*slot);
    for (quint32 slot = 0; slot < quint32(m_data.entries.size()); ++slot)
        if (!m_data.entries[slot].live)
            m_search.remove(slot);
    try {
        readSearchTexts(again);
    } catch (const StoreError &e) {
        m_reader.reset();
        Q_EMIT failed(e.description());
        startSearchBuild();
        return;
    }
    m_searchReady = true;
    Timings::mark(QStringLiteral("history search texts read %1").arg(m_data.count));
    if (m_search.filledClearBlocks() > 0)
        packSearchTexts();
    if (std::exchange(m_orderAwaitsTexts, false))
        startOrdering();
    Q_EMIT searchReady();
}

// ---- packing the search's texts ----

void HistoryIndex::packSearchTexts()
{
    if (!m_searchReady || m_packing.isRunning())
        return;
    auto job = std::make_unique<PackJob>();
    job->source = m_search.startPacking();
    if (!job->source)
        return;
    m_packing.start(std::move(job));
}

void HistoryIndex::landPacked(std::unique_ptr<PackJob> job)
{
    if (!job->packed) {
        m_search.dropPacking();
        return;
    }
    // An ordering under way may be reading the blocks let go.
    const OrderingPause pause(*this);
    if (!m_search.takePacked(job->packed))
        return;
    Timings::mark(QStringLiteral("history search texts packed %1 → %2 bytes")
                      .arg(m_search.packedClearBytes())
                      .arg(m_search.packedBytes()));
}

void HistoryIndex::setDecompressHook(std::function<bool()> hook)
{
    m_decompressHook = std::move(hook);
    m_search.setDecompressHook(m_decompressHook);
}

void HistoryIndex::readSearchTextsAgain()
{
    Timings::mark(QStringLiteral("history search texts not decompressed: read again"));
    stopPacking();
    m_search.clear();
    m_searchReady = false;
    if (m_keepsSearchTexts)
        startSearchBuild();
}

void HistoryIndex::stopPacking()
{
    if (m_packing.isRunning()) {
        m_packing.cancelAndWait();
        m_search.dropPacking();
    }
}

StoreReader &HistoryIndex::reader() const
{
    if (!m_reader)
        m_reader = std::make_unique<StoreReader>(m_container ? m_container->path() : QString());
    return *m_reader;
}

void HistoryIndex::readSearchTexts(const QList<quint32> &slots)
{
    QHash<qint64, quint32> slotOfRow;
    QList<qint64> rows;
    for (const quint32 slot : slots) {
        if (slot >= m_data.entries.size() || !m_data.entries[slot].live)
            continue;
        rows.append(m_data.entries[slot].row);
        slotOfRow.insert(m_data.entries[slot].row, slot);
    }
    if (rows.isEmpty())
        return;
    reader().searchRowsOf(rows, wholeContents, [this, &slotOfRow](const StoreReader::SearchRow &r) {
        if (const auto it = slotOfRow.constFind(r.row); it != slotOfRow.cend())
            m_search.set(*it, typeOf(r.type), r);
    });
}

void HistoryIndex::removeClip(const QUuid &id)
{
    if (const std::optional<quint32> slot = m_data.remove(id)) {
        m_search.remove(*slot);
        // Its slot's next clip has its preview read anew.
        for (std::vector<qint8> &answers : m_textAnswers)
            if (*slot < answers.size())
                answers[*slot] = -1;
    }
}

void HistoryIndex::noteSaved(const ModelChanges &changes)
{
    QList<QUuid> ids;
    QList<QUuid> saved;  // inserted or updated: read again
    for (const ModelChange &change : changes.changes) {
        if (change.entity != ClipboardItem::schema().name)
            continue;
        ids.append(change.id);
        if (change.kind != ModelChange::Deleted)
            saved.append(change.id);
    }
    if (ids.isEmpty() || (m_container && m_container->isRepairing()))
        return;  // read with the rest once the store is rebuilt
    if (m_build.isRunning()) {
        QList<QUuid> deleted;
        for (const ModelChange &change : changes.changes)
            if (change.kind == ModelChange::Deleted && change.entity == ClipboardItem::schema().name)
                deleted.append(change.id);
        if (!deleted.isEmpty() && m_buildDeletions && m_buildDeletions->add(deleted)) {
            for (const QUuid &id : deleted)
                m_savedDuringBuild.remove(id);
        } else {
            m_deletedDuringBuild.unite(QSet<QUuid>(deleted.cbegin(), deleted.cend()));
        }
        m_savedDuringBuild.unite(QSet<QUuid>(saved.cbegin(), saved.cend()));
        return;
    }
    if (!m_built)
        return;
    if (m_searchBuild.isRunning())
        m_savedDuringSearchBuild.unite(QSet<QUuid>(ids.cbegin(), ids.cend()));
    const OrderingPause pause(*this);
    // The counts follow the clips that change, unless they are counted anew.
    bool follow = !m_recount && !pause.wasCounting() && talliesCurrent();
    if (follow)
        follow = tally(slotsOf(ids), -1);
    for (const QUuid &id : ids)
        removeClip(id);
    if (!saved.isEmpty())
        reread(saved);
    // New texts fill the open block: full ones are packed off this thread.
    if (m_searchReady && m_search.filledClearBlocks() > 0)
        packSearchTexts();
    if (follow && !m_build.isRunning())
        follow = tally(slotsOf(saved), +1);
    if (!follow)
        m_recount = true;
    Q_EMIT changed(ids);
    if (follow)
        Q_EMIT collectionsCounted();
}

QList<quint32> HistoryIndex::slotsOf(const QList<QUuid> &ids) const
{
    QList<quint32> slots;
    for (const QUuid &id : ids)
        if (const std::optional<quint32> slot = m_data.slotOf.find(id, m_data.entries))
            slots.append(*slot);
    return slots;
}

bool HistoryIndex::talliesCurrent() const
{
    if (m_countRules.isEmpty())
        return false;
    for (const CollectionRule &rule : m_countRules)
        if (const auto it = m_tallies.constFind(rule.collection); it == m_tallies.cend() || !(it->rule == rule))
            return false;
    return true;
}

bool HistoryIndex::tally(const QList<quint32> &slots, int delta)
{
    if (slots.isEmpty())
        return true;
    for (const CollectionRule &rule : m_countRules) {
        Members m = membersTest(rule);
        try {
            m.readTexts(m_data, previewReader(), nullptr, &slots);
        } catch (const StoreError &) {
            return false;  // counted anew
        }
        keepTextAnswers(m);
        CollectionTally &t = m_tallies[rule.collection];
        for (const quint32 slot : slots) {
            const Entry &e = m_data.entries[slot];
            if (!e.live)
                continue;
            switch (m.belonging(slot, e)) {
            case Members::Belonging::always:
                t.always += delta;
                break;
            case Members::Belonging::whileRecent:
                if (delta > 0) {
                    t.recent.insert(std::upper_bound(t.recent.begin(), t.recent.end(), e.timeMs), e.timeMs);
                } else if (const auto it = std::lower_bound(t.recent.begin(), t.recent.end(), e.timeMs);
                           it != t.recent.end() && *it == e.timeMs) {
                    t.recent.erase(it);
                }
                break;
            case Members::Belonging::never:
                break;
            }
        }
    }
    return true;
}

// The clips leave and come back as the store now has them (not at all when deleted).
void HistoryIndex::reread(const QList<QUuid> &ids)
{
    for (const QUuid &id : ids)
        removeClip(id);
    if (!m_container)
        return;
    try {
        std::vector<Unguessed> unguessed;
        std::vector<Entry> read;
        std::optional<ClipboardItem::Values> guess;
        reader().indexRowsOf(ids, [&](const StoreReader::IndexRow &r) {
            Entry e = entryOf(r, guess);
            e.app = r.sourceAppName ? m_data.internApp(*r.sourceAppName) : 0;
            e.tagSet = m_data.internTags(r.tagsJson);
            if (guess)
                unguessed.push_back({quint32(read.size()), std::move(*guess)});
            read.push_back(e);
        });
        // A new copy's guess is stored later: made here for the few clips saved.
        guessKinds(*m_reader, unguessed, read, nullptr);
        QList<quint32> slots;
        for (const Entry &e : read)
            slots.append(m_data.add(e));
        if (m_searchReady)
            readSearchTexts(slots);
    } catch (const StoreError &e) {
        // Read again whole, off this thread, once the store answers.
        m_reader.reset();
        Q_EMIT failed(e.description());
        if (e.kind() != StoreError::Kind::Damaged)
            build();
    }
}

const HistoryIndex::Entry *HistoryIndex::entry(const QUuid &id) const
{
    const std::optional<quint32> slot = m_data.slotOf.find(id, m_data.entries);
    return slot ? &m_data.entries[*slot] : nullptr;
}

QList<quint32> HistoryIndex::tagSetsWith(const QString &tag) const
{
    QList<quint32> out;
    for (qsizetype i = 1; i < m_data.tagSets.size(); ++i)
        if (m_data.tagSets[i].contains(tag))
            out.append(quint32(i));
    return out;
}

std::optional<HistoryIndex::OrderPlan> HistoryIndex::plan(const Query &query, qsizetype limit) const
{
    const Data &d = m_data;
    OrderPlan p;
    p.query = query;
    p.limit = limit;
    if (query.app) {
        p.app = d.appNumbers.value(*query.app, 0);
        if (p.app == 0)
            return std::nullopt;
    }
    if (query.tag) {
        p.tagSets = tagSetsWith(*query.tag);
        if (p.tagSets.isEmpty())
            return std::nullopt;
    }
    if (!query.search.isEmpty() && !m_searchReady)
        return std::nullopt;
    if (query.collection)
        p.members = membersTest(*query.collection);
    // Types by the name users read, applications by theirs ("" without one), A to Z.
    if (query.sort == SortOption::type || query.sort == SortOption::app) {
        QList<std::pair<QString, quint32>> names;
        if (query.sort == SortOption::type) {
            for (const ClipboardType type : ClipboardTypes::allCases())
                names.append({ClipboardTypes::displayName(type), quint32(type)});
        } else {
            for (qsizetype i = 0; i < d.apps.size(); ++i)
                names.append({d.apps[i], quint32(i)});
        }
        std::sort(names.begin(), names.end());
        p.rank.resize(size_t(names.size()));
        for (qsizetype i = 0; i < names.size(); ++i)
            p.rank[names[i].second] = int(i);
    }
    return p;
}

QList<QUuid> HistoryIndex::order(const Query &query, qsizetype limit, QList<SearchHit> *bestFirst,
                                 const QList<QUuid> *among) const
{
    std::optional<OrderPlan> p = plan(query, limit);
    if (!p)
        return {};
    if (p->members) {
        try {
            p->members->readTexts(m_data, previewReader(), nullptr);
        } catch (const StoreError &) {
            m_reader.reset();
            return {};
        }
        keepTextAnswers(*p->members);
    }
    if (among) {
        std::vector<quint32> slots;
        for (const QUuid &id : *among)
            if (const std::optional<quint32> slot = m_data.slotOf.find(id, m_data.entries))
                slots.push_back(*slot);
        std::sort(slots.begin(), slots.end());
        slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
        return orderBy(*p, m_data, m_search, bestFirst, nullptr, &slots);
    }
    return orderBy(*p, m_data, m_search, bestFirst, nullptr);
}

namespace {

// A listed clip's sort keys side by side, compared in turn, smallest first:
// the sort's key in its direction; within a type or an application the time
// in that direction; the best hit; the newest; the last stored.
struct OrderKeys {
    qint64 key;
    qint64 groupTime;
    qint64 score;
    qint64 time;
    qint64 row;
    quint32 slot;
    bool operator<(const OrderKeys &o) const
    {
        if (key != o.key)
            return key < o.key;
        if (groupTime != o.groupTime)
            return groupTime < o.groupTime;
        if (score != o.score)
            return score < o.score;
        if (time != o.time)
            return time < o.time;
        return row < o.row;
    }
};

// Keeps `k` among the `n` smallest keys of `best`, a heap with the largest on
// top; false when it is not among them.
bool keepSmallest(std::vector<OrderKeys> &best, size_t n, const OrderKeys &k)
{
    if (best.size() < n) {
        best.push_back(k);
        std::push_heap(best.begin(), best.end());
        return true;
    }
    if (n == 0 || !(k < best.front()))
        return false;
    std::pop_heap(best.begin(), best.end());
    best.back() = k;
    std::push_heap(best.begin(), best.end());
    return true;
}

// A search walks the slots in pieces of neighbours, the pieces whose best
// sort key comes first before the others.
constexpr quint32 kPieceSlots = 4096;

// Sorts `keys` as std::sort does, in pieces sorted then merged, looking
// whether it was stopped (a save waits for that) before each piece's worth
// of keys is sorted, merged or copied, told the keys handled so far; false
// when it was, the keys then left in no order.
template <typename Keys, typename StoppedAfter>
bool sortUnlessStopped(std::vector<Keys> &keys, const StoppedAfter &stoppedAfter)
{
    const size_t n = keys.size();
    size_t done = 0;
    for (size_t from = 0; from < n; from += kPieceSlots) {
        if (stoppedAfter(done))
            return false;
        const size_t end = std::min(n, from + kPieceSlots);
        std::sort(keys.begin() + qptrdiff(from), keys.begin() + qptrdiff(end));
        done += end - from;
    }
    if (n <= kPieceSlots)
        return true;
    // The runs are merged into a second buffer and back, a piece at a time.
    const auto spare = std::make_unique_for_overwrite<Keys[]>(n);
    Keys *from = keys.data();
    Keys *to = spare.get();
    for (size_t width = kPieceSlots; width < n; width *= 2) {
        for (size_t begin = 0; begin < n; begin += 2 * width) {
            const Keys *a = from + begin;
            const Keys *aEnd = from + std::min(n, begin + width);
            const Keys *b = aEnd;
            const Keys *bEnd = from + std::min(n, begin + 2 * width);
            Keys *out = to + begin;
            while (a != aEnd || b != bEnd) {
                if (stoppedAfter(done))
                    return false;
                const size_t step = std::min(size_t(kPieceSlots), size_t((aEnd - a) + (bEnd - b)));
                for (size_t i = 0; i < step; ++i)
                    *out++ = (b == bEnd || (a != aEnd && !(*b < *a))) ? *a++ : *b++;
                done += step;
            }
        }
        std::swap(from, to);
    }
    if (from != keys.data()) {
        for (size_t at = 0; at < n; at += kPieceSlots) {
            if (stoppedAfter(done))
                return false;
            const size_t end = std::min(n, at + kPieceSlots);
            std::copy(from + at, from + end, keys.begin() + qptrdiff(at));
            done += end - at;
        }
    }
    return true;
}

} // namespace

QList<QUuid> HistoryIndex::orderBy(const OrderPlan &plan, const Data &d, const IndexSearch &search,
                                   QList<SearchHit> *bestFirst, const std::atomic<bool> *cancelled,
                                   const std::vector<quint32> *among, const FirstPage *firstPage)
{
    const Query &query = plan.query;
    auto stopped = [cancelled] { return cancelled && cancelled->load(std::memory_order_relaxed); };
    // A walk over the slots looks whether it was stopped every so many steps.
    auto stoppedAt = [&](size_t step) {
        if ((step & kStopCheckSlots) != 0)
            return false;
        if (plan.looked)
            plan.looked(quint32(step));
        return stopped();
    };
    auto passes = [&](quint32 slot) {
        const Entry &e = d.entries[slot];
        return e.live && (!query.type || e.isStoredAs(*query.type)) && (!query.app || e.app == plan.app)
               && (!query.tag || plan.tagSets.contains(e.tagSet)) && e.timeMs >= query.fromMs
               && e.timeMs < query.untilMs && (!query.pinnedOnly || e.pinned) && (!query.kind || e.kind == *query.kind)
               && (!plan.members || plan.members->contains(slot, e));
    };
    using Keys = OrderKeys;
    const bool up = query.ascending;
    const bool grouped = query.sort == SortOption::type || query.sort == SortOption::app;
    const bool searching = !query.search.isEmpty();
    auto rankOf = [&plan](quint32 group) {
        return group < plan.rank.size() ? qint64(plan.rank[group]) : qint64(plan.rank.size());
    };
    auto sortKey = [&](const Entry &e) {
        qint64 key = 0;  // larger first
        switch (query.sort) {
        case SortOption::copyTime: key = e.timeMs; break;
        case SortOption::numberOfCopies: key = e.copyCount; break;
        case SortOption::size: key = e.size; break;
        case SortOption::type: key = -rankOf(quint32(e.type())); break;
        case SortOption::app: key = -rankOf(e.app); break;
        }
        return up ? key : -key;
    };
    auto keysOf = [&](quint32 slot, qint64 score) {
        const Entry &e = d.entries[slot];
        return Keys{sortKey(e), grouped ? (up ? e.timeMs : -e.timeMs) : 0, -score, -e.timeMs, -e.row, slot};
    };
    const size_t limit = size_t(qMax<qsizetype>(0, plan.limit));
    // Hits best first, equal scores in the history's order, newest first.
    auto appendBestFirst = [&d](std::vector<OrderKeys> hits, QList<SearchHit> &out) {
        std::sort(hits.begin(), hits.end(), [](const OrderKeys &a, const OrderKeys &b) {
            if (a.score != b.score)
                return a.score < b.score;
            return a.time != b.time ? a.time < b.time : a.row < b.row;
        });
        for (const OrderKeys &k : hits)
            out.append({d.entries[k.slot].id, -k.score});
    };
    auto idsOf = [&d, &stopped](const std::vector<Keys> &keys, size_t n) {
        QList<QUuid> out;
        out.reserve(qsizetype(n));
        for (size_t i = 0; i < n; ++i) {
            if ((i & kStopCheckSlots) == 0 && stopped())
                return QList<QUuid>();
            out.append(d.entries[keys[i].slot].id);
        }
        return out;
    };
    // A first page without a search: the smallest keys kept as the entries
    // are read, with nothing made per clip (an opening, right after the
    // memory was handed back, pays for every page it touches).
    if (!searching && !among && limit < size_t(d.count) / 4) {
        std::vector<Keys> best;
        best.reserve(limit + 1);
        // The slots mostly lie oldest first: read newest first, few keys
        // after the first page's displace one.
        const qsizetype slots = qsizetype(d.entries.size());
        for (qsizetype i = 0; i < slots && limit > 0; ++i) {
            if (stoppedAt(size_t(i)))
                return {};
            const quint32 slot = quint32(up ? i : slots - 1 - i);
            if (!passes(slot))
                continue;
            keepSmallest(best, limit, keysOf(slot, 0));
        }
        std::sort_heap(best.begin(), best.end());
        return idsOf(best, best.size());
    }
    if (among) {
        // A few picked clips: each scored, then sorted.
        std::optional<FuzzySearch::Query> q;
        std::optional<IndexSearch::Scan> scan;
        if (searching) {
            q.emplace(FuzzySearch::lowercased(query.search));
            scan.emplace(search, *q);
        }
        std::vector<Keys> keys;
        for (const quint32 slot : *among) {
            if (!passes(slot))
                continue;
            const qint64 score = scan ? scan->score(slot) : 0;
            if (!scan || score >= 1)
                keys.push_back(keysOf(slot, score));
        }
        if (bestFirst)
            appendBestFirst(keys, *bestFirst);
        const size_t n = qMin(limit, keys.size());
        std::sort(keys.begin(), keys.end());
        return idsOf(keys, n);
    }
    if (!searching) {
        std::vector<Keys> keys;
        keys.reserve(size_t(d.count));
        for (quint32 slot = 0; slot < quint32(d.entries.size()); ++slot) {
            if (stoppedAt(slot))
                return {};
            if (passes(slot))
                keys.push_back(keysOf(slot, 0));
        }
        if (stopped())
            return {};
        const size_t n = qMin(limit, keys.size());
        // The slots mostly lie oldest first: newest first is then that order turned round.
        if (std::is_sorted(keys.crbegin(), keys.crend()))
            std::reverse(keys.begin(), keys.end());
        else if (std::is_sorted(keys.cbegin(), keys.cend()))
            ;  // in order already
        else if (n <= kPieceSlots && n < keys.size())
            std::partial_sort(keys.begin(), keys.begin() + qptrdiff(n), keys.end());
        else if (!sortUnlessStopped(keys, [&](size_t done) {
                     if (plan.looked)
                         plan.looked(quint32(done));
                     return stopped();
                 }))
            return {};
        return idsOf(keys, n);
    }

    // A search: each piece of slots is scored on the search threads, the
    // pieces whose best key comes first taken first; each keeps its hits'
    // keys, sorted. Once the pieces taken in turn hold a full first page
    // that no piece after them can beat, that page is handed over (when the
    // rest looks to take a while); the whole order is the pieces' merged.
    const FuzzySearch::Query q(FuzzySearch::lowercased(query.search));
    const IndexSearch::Scan scan(search, q);
    const quint32 slotCount = quint32(d.entries.size());
    const size_t pieceCount = (size_t(slotCount) + kPieceSlots - 1) / kPieceSlots;
    struct Piece {
        qint64 bound = std::numeric_limits<qint64>::max();  // the least sort key of a clip that passes
        std::vector<Keys> hits;
    };
    std::vector<Piece> pieces(pieceCount);
    auto sliceOf = [slotCount](size_t piece) {
        const quint32 begin = quint32(piece) * kPieceSlots;
        return std::pair<quint32, quint32>{begin, std::min(slotCount, begin + kPieceSlots)};
    };
    SearchThreads::forEachPiece(qsizetype(pieceCount), [&](qsizetype i) {
        const auto [begin, end] = sliceOf(size_t(i));
        qint64 bound = std::numeric_limits<qint64>::max();
        for (quint32 slot = begin; slot < end; ++slot)
            if (passes(slot))
                bound = std::min(bound, sortKey(d.entries[slot]));
        pieces[size_t(i)].bound = bound;
    });
    std::vector<size_t> turn;  // the pieces with a clip that passes, best bound first
    turn.reserve(pieceCount);
    for (size_t i = 0; i < pieceCount; ++i)
        if (pieces[i].bound != std::numeric_limits<qint64>::max())
            turn.push_back(i);
    // Equal bounds: the newer slots first, as the history lies.
    std::sort(turn.begin(), turn.end(), [&pieces](size_t a, size_t b) {
        return pieces[a].bound != pieces[b].bound ? pieces[a].bound < pieces[b].bound : a > b;
    });

    // The first page: the pieces done in turn, the best keys among them.
    const size_t pageSize = firstPage && firstPage->handOver && firstPage->rows > 0 ? size_t(firstPage->rows) : 0;
    std::mutex pageLock;
    std::vector<bool> done(turn.size(), false);
    size_t inTurn = 0;  // the pieces done in turn, from the first
    size_t doneCount = 0;
    bool pageGiven = pageSize == 0 || pageSize >= limit;
    std::vector<Keys> page;  // a heap, the worst on top
    QElapsedTimer clock;
    clock.start();
    auto pieceDone = [&](size_t at) {
        const std::lock_guard<std::mutex> lock(pageLock);
        done[at] = true;
        ++doneCount;
        if (pageGiven)
            return;
        for (; inTurn < turn.size() && done[inTurn]; ++inTurn) {
            for (const Keys &k : pieces[turn[inTurn]].hits)
                if (!keepSmallest(page, pageSize, k))
                    break;  // sorted: the rest of the piece is worse
        }
        if (inTurn >= turn.size() || page.size() < pageSize || !(page.front().key < pieces[turn[inTurn]].bound))
            return;
        // Final: worth handing over when the rest takes longer than the page's lead.
        const double left = double(clock.nsecsElapsed()) / 1e6 / double(doneCount) * double(turn.size() - doneCount);
        if (left < firstPage->worthMs)
            return;
        pageGiven = true;
        std::vector<Keys> sorted = page;
        std::sort(sorted.begin(), sorted.end());
        firstPage->handOver(idsOf(sorted, sorted.size()));
    };
    SearchThreads::forEachPiece(qsizetype(turn.size()), [&](qsizetype at) {
        Piece &piece = pieces[turn[size_t(at)]];
        if (!stopped()) {
            const auto [begin, end] = sliceOf(turn[size_t(at)]);
            // Newest first within the piece: its hits come out nearly sorted.
            for (quint32 slot = end; slot-- > begin;) {
                if (slot >= begin + 6)
                    scan.prefetch(slot - 6);
                if (!passes(slot))
                    continue;
                const qint64 score = scan.score(slot);
                if (score >= 1)
                    piece.hits.push_back(keysOf(slot, score));
            }
            std::sort(piece.hits.begin(), piece.hits.end());
        }
        pieceDone(size_t(at));
    });
    if (stopped())
        return {};

    size_t total = 0;
    for (const size_t i : turn)
        total += pieces[i].hits.size();
    if (bestFirst) {
        std::vector<Keys> hits;
        hits.reserve(total);
        for (const size_t i : turn)
            hits.insert(hits.end(), pieces[i].hits.cbegin(), pieces[i].hits.cend());
        appendBestFirst(std::move(hits), *bestFirst);
    }
    // The pieces merged: taken in turn they are mostly in order already
    // (the history lies newest last), and are then only joined.
    const size_t n = qMin(limit, total);
    QList<QUuid> out;
    out.reserve(qsizetype(n));
    std::vector<std::pair<size_t, size_t>> heads;  // (piece in turn, next hit)
    for (size_t at = 0; at < turn.size(); ++at)
        if (!pieces[turn[at]].hits.empty())
            heads.push_back({at, 0});
    auto keyAt = [&](const std::pair<size_t, size_t> &h) -> const Keys & { return pieces[turn[h.first]].hits[h.second]; };
    auto worse = [&](const std::pair<size_t, size_t> &a, const std::pair<size_t, size_t> &b) { return keyAt(b) < keyAt(a); };
    size_t next = 0;  // the first head not in the heap yet
    std::vector<std::pair<size_t, size_t>> heap;
    while (size_t(out.size()) < n) {
        if ((size_t(out.size()) & kStopCheckSlots) == 0 && stopped())
            return {};
        // A piece joins the merge once a hit of its could come next: its
        // bound, and every later piece's, no longer above the best so far.
        while (next < heads.size()
               && (heap.empty() || !(keyAt(heap.front()).key < pieces[turn[heads[next].first]].bound))) {
            heap.push_back(heads[next++]);
            std::push_heap(heap.begin(), heap.end(), worse);
        }
        std::pop_heap(heap.begin(), heap.end(), worse);
        std::pair<size_t, size_t> &h = heap.back();
        out.append(d.entries[keyAt(h).slot].id);
        if (++h.second < pieces[turn[h.first]].hits.size())
            std::push_heap(heap.begin(), heap.end(), worse);
        else
            heap.pop_back();
    }
    return out;
}

void HistoryIndex::orderLater(const Query &query, qsizetype limit, qsizetype firstPage)
{
    m_orderQuery = query;
    m_orderLimit = limit;
    m_orderFirstPage = firstPage;
    ++m_orderRequests;
    startOrdering();
}

void HistoryIndex::startOrdering()
{
    m_orderAwaitsTexts = false;
    auto job = std::make_unique<OrderJob>();
    job->plan = plan(m_orderQuery, m_orderLimit);
    job->data = &m_data;
    job->search = &m_search;
    job->path = m_container ? m_container->path() : QString();
    job->hook = m_orderHook;
    if (job->plan)
        job->plan->looked = m_stopLookHook;
    const quint64 started = ++m_orderStarts;
    job->firstPage.rows = m_orderFirstPage;
    job->firstPage.worthMs = m_firstPageWorthMs;
    // Handed over on this thread, unless this ordering was dropped or has landed meanwhile.
    job->firstPage.handOver = [this, started](const QList<QUuid> &ids) {
        QMetaObject::invokeMethod(this, [this, started, ids] {
            if (started == m_orderStarts && m_ordering.isRunning())
                Q_EMIT orderedFirst(ids);
        }, Qt::QueuedConnection);
    };
    m_ordering.start(std::move(job));
}

void HistoryIndex::cancelOrdering()
{
    ++m_orderRequests;
    m_orderAwaitsTexts = false;
    m_ordering.cancel();
}

QList<FuzzySearchResult::MatchRange> HistoryIndex::matchRanges(const QString &search, const QUuid &id) const
{
    const std::optional<quint32> slot = m_data.slotOf.find(id, m_data.entries);
    if (search.isEmpty() || !m_searchReady || !slot)
        return {};
    return m_search.matchRanges(FuzzySearch::Query(FuzzySearch::lowercased(search)), *slot);
}

// ---- smart collections ----

HistoryIndex::CollectionRule::CollectionRule(const SmartCollection &c)
    : collection(c.id()), manual(c.manualItemIDs().value_or(QList<QUuid>())), filters(c.setFilters())
{
}

HistoryIndex::Members HistoryIndex::membersTest(const CollectionRule &rule) const
{
    const Data &d = m_data;
    Members m;
    m.anyManual = !rule.manual.isEmpty();
    for (const QUuid &id : rule.manual)
        if (const std::optional<quint32> slot = d.slotOf.find(id, d.entries))
            m.manual.push_back(*slot);
    std::sort(m.manual.begin(), m.manual.end());
    m.hasFilters = rule.filters.any();
    if (rule.filters.type) {
        m.type = ClipboardTypes::fromRawValue(*rule.filters.type);
        m.noneFilter |= !m.type;
    }
    if (rule.filters.app) {
        m.app = d.appNumbers.value(*rule.filters.app, 0);
        m.noneFilter |= *m.app == 0;
    }
    if (rule.filters.tag) {
        m.tagged.assign(size_t(d.tagSets.size()), false);
        for (const quint32 set : tagSetsWith(*rule.filters.tag))
            m.tagged[set] = true;
        m.noneFilter |= std::find(m.tagged.cbegin(), m.tagged.cend(), true) == m.tagged.cend();
    }
    if (rule.filters.text) {
        m.text.emplace(*rule.filters.text, Qt::CaseInsensitive);
        m.textKey = *rule.filters.text;
        m.textAnswers = m_textAnswers.value(m.textKey);
    }
    if (const std::optional<QDateTime> cutoff = SmartCollection::Membership::cutoffFor(rule.filters.daysBack))
        m.cutoffMs = cutoff->toMSecsSinceEpoch();
    return m;
}

void HistoryIndex::keepTextAnswers(const Members &members) const
{
    if (members.text)
        m_textAnswers.insert(members.textKey, members.textAnswers);
}

HistoryIndex::ReadPreviews HistoryIndex::previewReader() const
{
    return [this](const QList<qint64> &rows, const std::function<void(qint64, QByteArrayView)> &visit) {
        reader().previewsOf(rows, visit);
    };
}

std::optional<int> HistoryIndex::collectionCount(const CollectionRule &rule) const
{
    const auto it = m_tallies.constFind(rule.collection);
    if (it == m_tallies.cend() || !(it->rule == rule))
        return std::nullopt;
    qsizetype recent = qsizetype(it->recent.size());
    if (const std::optional<QDateTime> cutoff = SmartCollection::Membership::cutoffFor(rule.filters.daysBack))
        recent = it->recent.cend() - std::lower_bound(it->recent.cbegin(), it->recent.cend(), cutoff->toMSecsSinceEpoch());
    return it->always + int(recent);
}

void HistoryIndex::countCollections(const QList<CollectionRule> &rules)
{
    if (rules == m_countRules)
        return;  // counted, or being counted
    m_countRules = rules;
    // Text answers only for the filters still in use.
    QSet<QString> texts;
    for (const CollectionRule &rule : rules)
        if (rule.filters.text)
            texts.insert(*rule.filters.text);
    m_textAnswers.removeIf([&texts](const auto &it) { return !texts.contains(it.key()); });
    startCounting();
}

void HistoryIndex::startCounting()
{
    if (m_countRules.isEmpty() || !m_built) {
        m_counting.cancel();
        return;
    }
    auto job = std::make_unique<CountJob>();
    job->data = &m_data;
    job->path = m_container ? m_container->path() : QString();
    job->rules = m_countRules;
    job->looked = m_stopLookHook;
    for (const CollectionRule &rule : m_countRules)
        job->members.push_back(membersTest(rule));
    m_counting.start(std::move(job));
}

void HistoryIndex::countDraft(const CollectionRule &rule)
{
    m_draftRule = rule;
    startDraftCount();
}

void HistoryIndex::cancelDraftCount()
{
    m_draftRule.reset();
    m_draftCounting.cancel();
}

void HistoryIndex::startDraftCount()
{
    if (!m_draftRule || !m_built) {
        m_draftCounting.cancel();  // counted once built
        return;
    }
    auto job = std::make_unique<CountJob>();
    job->data = &m_data;
    job->path = m_container ? m_container->path() : QString();
    job->rules = {*m_draftRule};
    job->looked = m_stopLookHook;
    job->members.push_back(membersTest(*m_draftRule));
    m_draftCounting.start(std::move(job));
}

QList<QUuid> HistoryIndex::membersOf(const CollectionRule &rule) const
{
    Members m = membersTest(rule);
    m.readTexts(m_data, previewReader(), nullptr);
    QList<QUuid> out;
    for (quint32 slot = 0; slot < quint32(m_data.entries.size()); ++slot)
        if (m_data.entries[slot].live && m.contains(slot, m_data.entries[slot]))
            out.append(m_data.entries[slot].id);
    return out;
}

qint64 HistoryIndex::memoryBytes() const
{
    const Data &d = m_data;
    qint64 bytes = qint64(d.entries.capacity() * sizeof(Entry)) + qint64(d.free.capacity() * sizeof(quint32));
    // A hash node and its span's share: key, value and the span's byte.
    bytes += d.slotOf.memoryBytes();
    for (const QString &app : d.apps)
        bytes += app.size() * 2 + 40;
    for (const QStringList &tags : d.tagSets)
        bytes += tags.join(QString()).size() * 2 + 40 * (tags.size() + 1);
    return bytes;
}

// ---- the entries and their counts ----

void HistoryIndex::Data::tally(const Entry &entry, int delta)
{
    count += delta;
    if (entry.pinned)
        pinned += delta;
    if (entry.kind < kindCounts.size())
        kindCounts[entry.kind] += delta;
    else
        unknownKinds += delta;
}

quint32 HistoryIndex::Data::add(const Entry &entry)
{
    quint32 slot;
    if (!free.empty()) {
        slot = free.back();
        free.pop_back();
        entries[slot] = entry;
    } else {
        slot = quint32(entries.size());
        entries.push_back(entry);
    }
    slotOf.insert(slot, entries);
    tally(entry, 1);
    return slot;
}

void HistoryIndex::Data::trimCapacity()
{
    // A vector grown by doubling holds up to twice what it needs; some room
    // is kept for the clips that follow.
    const size_t wanted = entries.size() + entries.size() / 16 + 64;
    if (entries.capacity() > wanted) {
        std::vector<Entry> trimmed;
        trimmed.reserve(wanted);
        trimmed.assign(entries.cbegin(), entries.cend());
        entries = std::move(trimmed);
    }
}

std::optional<quint32> HistoryIndex::Data::remove(const QUuid &id)
{
    const std::optional<quint32> slot = slotOf.find(id, entries);
    if (!slot)
        return std::nullopt;
    slotOf.erase(id, entries);
    Entry &e = entries[*slot];
    tally(e, -1);
    e.live = false;
    free.push_back(*slot);
    return slot;
}

quint32 HistoryIndex::Data::internApp(QByteArrayView utf8Name)
{
    const QString name = utf8Text(utf8Name);
    const auto it = appNumbers.constFind(name);
    if (it != appNumbers.cend())
        return *it;
    const quint32 n = quint32(apps.size());
    apps.append(name);
    appNumbers.insert(name, n);
    return n;
}

quint32 HistoryIndex::Data::internTags(QByteArrayView json)
{
    if (json.isEmpty() || json == "[]")
        return 0;
    const QByteArray key = json.toByteArray();
    const auto it = tagSetNumbers.constFind(key);
    if (it != tagSetNumbers.cend())
        return *it;
    QStringList tags;
    for (const QJsonValue &v : QJsonDocument::fromJson(key).array())
        tags.append(v.toString());
    if (tags.isEmpty())
        return 0;
    const quint32 n = quint32(tagSets.size());
    tagSets.append(tags);
    tagSetNumbers.insert(key, n);
    return n;
}

// ---- the slots by id ----

size_t HistoryIndex::SlotTable::home(const QUuid &id) const { return size_t(qHash(id)) & (m_buckets.size() - 1); }

size_t HistoryIndex::SlotTable::bucketOf(const QUuid &id, const std::vector<Entry> &entries) const
{
    const size_t mask = m_buckets.size() - 1;
    size_t b = home(id);
    while (m_buckets[b] != empty && entries[m_buckets[b]].id != id)
        b = (b + 1) & mask;
    return b;
}

std::optional<quint32> HistoryIndex::SlotTable::find(const QUuid &id, const std::vector<Entry> &entries) const
{
    if (m_size == 0)
        return std::nullopt;
    const quint32 slot = m_buckets[bucketOf(id, entries)];
    return slot == empty ? std::nullopt : std::optional<quint32>(slot);
}

void HistoryIndex::SlotTable::insert(quint32 slot, const std::vector<Entry> &entries)
{
    // At most four buckets in five taken.
    if (size_t(m_size + 1) * 5 > m_buckets.size() * 4)
        rehash(std::max<size_t>(16, m_buckets.size() * 2), entries);
    const size_t b = bucketOf(entries[slot].id, entries);
    if (m_buckets[b] == empty)
        ++m_size;
    m_buckets[b] = slot;
}

bool HistoryIndex::SlotTable::erase(const QUuid &id, const std::vector<Entry> &entries)
{
    if (m_size == 0)
        return false;
    const size_t mask = m_buckets.size() - 1;
    size_t hole = bucketOf(id, entries);
    if (m_buckets[hole] == empty)
        return false;
    m_buckets[hole] = empty;
    --m_size;
    // The ids after it that it kept from their home move back into the hole.
    for (size_t b = (hole + 1) & mask; m_buckets[b] != empty; b = (b + 1) & mask) {
        const size_t h = home(entries[m_buckets[b]].id);
        if (((b - h) & mask) >= ((b - hole) & mask)) {
            m_buckets[hole] = m_buckets[b];
            m_buckets[b] = empty;
            hole = b;
        }
    }
    return true;
}

void HistoryIndex::SlotTable::reserve(qsizetype count, const std::vector<Entry> &entries)
{
    size_t buckets = 16;
    while (size_t(count) * 5 > buckets * 4)
        buckets *= 2;
    if (buckets > m_buckets.size())
        rehash(buckets, entries);
}

void HistoryIndex::SlotTable::rehash(size_t buckets, const std::vector<Entry> &entries)
{
    std::vector<quint32> old = std::exchange(m_buckets, std::vector<quint32>(buckets, empty));
    for (const quint32 slot : old)
        if (slot != empty)
            m_buckets[bucketOf(entries[slot].id, entries)] = slot;
}
