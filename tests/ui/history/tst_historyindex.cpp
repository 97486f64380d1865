#include "HistoryTestSupport.h"
#include "Dates.h"
#include "TestSupport.h"

#include "FuzzySearch.h"
#include "HistoryIndex.h"
#include "IndexSearch.h"
#include "ModelContainer.h"
#include "SmartCollection.h"
#include "SearchThreads.h"
#include "StoredLanguage.h"
#include "platform/base/Workers.h"

#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <mutex>
#include <numeric>
#include <random>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace historytest;

namespace {

const QString codeText = QStringLiteral("#include <stdio.h>\nint main(void)\n{\n    printf(\"hi\\n\");\n    return 0;\n}\n");

// An index over a fresh store, following its saves as the window wires it.
struct IndexHarness : CaptureHarness {
    HistoryIndex index;

    IndexHarness() { index.attach(store.container.get()); }
    ClipboardItemPtr add(const Clip &c)
    {
        ModelContext other(*store.container);
        const ClipboardItemPtr clip = makeClip(c);
        other.insert(clip);
        other.save();
        return clip;
    }
    // Changes a stored clip through a context of its own and saves.
    void change(const QUuid &id, const std::function<void(ClipboardItem &)> &edit)
    {
        ModelContext other(*store.container);
        edit(*other.find<ClipboardItem>(id));
        other.save();
    }
    void remove(const QUuid &id)
    {
        ModelContext other(*store.container);
        other.remove(other.find<ClipboardItem>(id));
        other.save();
    }
    bool build()
    {
        QSignalSpy built(&index, &HistoryIndex::built);
        return index.build() && built.wait(30000);
    }
    std::array<int, 6> kinds() const
    {
        std::array<int, 6> out{};
        for (const QBContentKind kind : QBContentKind::allCases())
            out[kind] = index.kindCount(kind);
        return out;
    }
};

// A view model listing by index over `h`'s store, its search applied at once.
void listByIndex(HistoryHarness &h)
{
    MainWindowViewModel::Timing timing;
    timing.reloadIntervalWithoutMonitorMs = 600000;
    timing.searchDebounceMs = 0;
    h.vm->setTiming(timing);
    h.vm->setup();
}

// `count` clips "clip 0" (oldest) to "clip <count-1>", a minute apart.
void storeNumberedClips(HistoryHarness &h, int count)
{
    QList<ClipboardItemPtr> made;
    for (int i = 0; i < count; ++i)
        made.append(makeClip(Clip(QStringLiteral("clip %1").arg(i)).at(march(1).addSecs(60 * i))));
    h.store_(made);
}

// Every stored clip as the store holds it now, newest first.
QList<ClipboardItemPtr> storedNewestFirst(HistoryHarness &h)
{
    ModelContext other(*h.store.container);
    QList<ClipboardItemPtr> all = other.fetch(FetchDescriptor<ClipboardItem>());
    std::stable_sort(all.begin(), all.end(),
                     [](const ClipboardItemPtr &a, const ClipboardItemPtr &b) { return a->timestamp() > b->timestamp(); });
    return all;
}

// The ids the weighted search finds among `all`, newest first, as the list shows them.
QList<QUuid> hitsNewestFirst(const QString &query, const QList<ClipboardItemPtr> &all)
{
    QSet<QUuid> hit;
    for (const FuzzySearchResult &r : FuzzySearch::search(query, all))
        hit.insert(r.item->id());
    QList<QUuid> out;
    for (const ClipboardItemPtr &clip : all)
        if (hit.contains(clip->id()))
            out.append(clip->id());
    return out;
}

QList<QUuid> rowIds(const HistoryListModel &list)
{
    QList<QUuid> out;
    for (int row = 0; row < list.count(); ++row)
        out.append(list.idAt(row));
    return out;
}

// Searches `h`'s window, listed by its index, for `query`: its hits are those
// of the weighted search over the stored clips, newest first, best first with
// their scores and each clip's highlight ranges, and (`readsNoClip`) no clip
// is read for it.
void searchesAsTheWeightedSearch(HistoryHarness &h, const QString &query, bool readsNoClip = true)
{
    const QList<ClipboardItemPtr> all = storedNewestFirst(h);
    const quint64 before = PersistentModel::madeCount();
    h.vm->setSearchQuery(query);
    h.vm->filterItems();
    QVERIFY(h.vm->historyReady());
    QVERIFY(!h.vm->isLoading());
    QTRY_VERIFY(!h.vm->isOrdering());
    QCOMPARE(rowIds(*h.vm->items()), hitsNewestFirst(query, all));
    if (readsNoClip)
        QCOMPARE(PersistentModel::madeCount(), before);

    const QList<FuzzySearchResult> expected = FuzzySearch::search(query, all);
    const QList<FuzzySearchResult> got = h.vm->searchResults();
    QCOMPARE(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].item->id(), expected[i].item->id());
        QCOMPARE(got[i].score, expected[i].score);
        QCOMPARE(h.vm->matchRanges(got[i].item), expected[i].matchRanges);
    }
    QCOMPARE(h.signalsNamed(QStringLiteral("searchPerformed")).last(), QString::number(expected.size()));
}

// Clips for searches over several blocks of texts: 3,000 numbered notes of
// a few hundred characters (the first ones tagged), then text in other
// scripts, a file, an image with recognised text and a rich text; the
// numbered ones in order, oldest first.
QList<ClipboardItemPtr> storeSearchMix(HistoryHarness &h)
{
    QList<ClipboardItemPtr> made;
    for (int i = 0; i < 3000; ++i) {
        Clip c(QStringLiteral("Note %1: the needle %2 of the report, ").arg(i).arg(i % 250)
               + QStringLiteral("word%1 ").arg(i * 7919 % 10007).repeated(20 + i % 17));
        c.at(march(1).addSecs(60 * i));
        if (i < 10)
            c.tagged({QStringLiteral("tagged-old"), QStringLiteral("Report %1").arg(i)});
        made.append(makeClip(c));
    }
    h.store_(made);
    h.add(Clip(QStringLiteral("Grüße aus München — café ☕ report")).at(march(5)));
    h.add(Clip(QStringLiteral("/home/ada/report.pdf")).of(ClipboardType::file).at(march(6)));
    h.add(Clip(QString::fromLatin1(kRtf)).of(ClipboardType::richText).at(march(7)));
    ClipboardItem::Values v;
    v.timestamp = march(8);
    v.type = ClipboardType::image;
    v.content = QByteArray(64, '\x42');
    v.preview = QStringLiteral("Image (10×10)");
    v.imageTextContent = QStringLiteral("OCR found a report");
    h.store_({std::make_shared<ClipboardItem>(v)});
    return made;
}

// Holds every order the window's list works out off the main thread until
// `held` is cleared (also when the test ends early), counting them.
struct HeldOrders {
    std::atomic<bool> held = true;
    std::atomic<int> orders = 0;
    explicit HeldOrders(MainWindowViewModel &vm)
    {
        vm.setOrderHook([this] {
            ++orders;
            while (held)
                QThread::msleep(1);
        });
    }
    ~HeldOrders() { held = false; }
};

// The calling thread's nice value.
int threadPriority()
{
    return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
}

} // namespace

// The history's index: read from the store in one pass off the main thread,
// then kept current by every save, counts included.
class TestHistoryIndex : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void holdsWhatTheStoreHolds()
    {
        IndexHarness h;
        const ClipboardItemPtr note = h.add(Clip(QStringLiteral("note")).at(march(1)).from(QStringLiteral("Mail"))
                                                .tagged({QStringLiteral("work"), QStringLiteral("todo")})
                                                .copied(3));
        h.add(Clip(QStringLiteral("https://example.org")).of(ClipboardType::link).at(march(2)).pin());
        h.add(Clip(codeText).at(march(3)).from(QStringLiteral("Mail")));
        h.add(Clip(QStringLiteral("#ff8800")).of(ClipboardType::color).at(march(4)));
        QVERIFY(!h.index.isBuilt());
        QVERIFY(h.build());
        QVERIFY(h.index.isBuilt());

        QCOMPARE(h.index.count(), 4);
        QCOMPARE(h.index.pinnedCount(), 1);
        QCOMPARE(h.index.unknownKinds(), 0);
        // text, link, image, code, file, color
        QCOMPARE(h.kinds(), (std::array<int, 6>{1, 1, 0, 1, 0, 1}));
        const HistoryIndex::Entry *e = h.index.entry(note->id());
        QVERIFY(e);
        QCOMPARE(e->timeMs, march(1).toMSecsSinceEpoch());
        QCOMPARE(e->copyCount, 3u);
        QCOMPARE(e->size, note->size());
        QCOMPARE(e->type(), ClipboardType::plainText);
        QCOMPARE(h.index.appName(e->app), QStringLiteral("Mail"));
        QCOMPARE(h.index.tagsOf(e->tagSet), (QStringList{"work", "todo"}));
        QCOMPARE(h.index.tagSetsWith(QStringLiteral("todo")), QList<quint32>{e->tagSet});
        QVERIFY(h.index.tagSetsWith(QStringLiteral("home")).isEmpty());
        // Both clips of Mail share the one name.
        QCOMPARE(h.index.appNumber(QStringLiteral("Mail")), e->app);
        QVERIFY(h.index.memoryBytes() > 0);
    }

    // A stored language guess decides between text and code without the text.
    void takesTheStoredGuess()
    {
        IndexHarness h;
        const ClipboardItemPtr plain = h.add(Clip(codeText).at(march(1)));  // guessed as no language
        const ClipboardItemPtr code = h.add(Clip(QStringLiteral("plain words")).at(march(2)));  // as Swift
        QVERIFY(StoredLanguage::store(StoredLanguage::targetOf(*h.store.container, *plain), QString()));
        QVERIFY(StoredLanguage::store(StoredLanguage::targetOf(*h.store.container, *code), QStringLiteral("swift")));
        QVERIFY(h.build());
        QCOMPARE(h.index.entry(plain->id())->kind, quint8(QBContentKind::text));
        QCOMPARE(h.index.entry(code->id())->kind, quint8(QBContentKind::code));
    }

    // Capture, pin, tag, edit and delete each reach the index with their save,
    // and `changed` comes once the new values can be read.
    void followsEverySave()
    {
        IndexHarness h;
        h.add(Clip(QStringLiteral("first")).at(march(1)));
        QVERIFY(h.build());
        QSignalSpy changed(&h.index, &HistoryIndex::changed);
        int countSeen = -1;
        connect(&h.index, &HistoryIndex::changed, this, [&] { countSeen = int(h.index.count()); });

        h.copyText(codeText);
        QTRY_COMPARE(h.index.count(), 2);
        QCOMPARE(countSeen, 2);
        QUuid copied;
        for (const HistoryIndex::Entry &slot : h.index.slots())
            if (slot.live && slot.timeMs != march(1).toMSecsSinceEpoch())
                copied = slot.id;
        QVERIFY(!copied.isNull());
        const HistoryIndex::Entry *e = h.index.entry(copied);
        QVERIFY(e);
        QCOMPARE(e->kind, quint8(QBContentKind::code));
        QCOMPARE(h.index.appName(e->app), QStringLiteral("Text Editor"));
        QCOMPARE(h.kinds(), (std::array<int, 6>{1, 0, 0, 1, 0, 0}));

        h.change(copied, [](ClipboardItem &c) { c.setIsPinned(true); });
        QCOMPARE(h.index.pinnedCount(), 1);
        QCOMPARE(h.index.entry(copied)->pinned, true);

        h.change(copied, [](ClipboardItem &c) { c.setTags({QStringLiteral("snippets")}); });
        QCOMPARE(h.index.tagsOf(h.index.entry(copied)->tagSet), QStringList{"snippets"});

        // An edit to plain words is a text again.
        h.change(copied, [](ClipboardItem &c) {
            c.setContent(QByteArrayLiteral("just words"));
            c.setPreview(QStringLiteral("just words"));
            c.setSize(10);
        });
        QCOMPARE(h.kinds(), (std::array<int, 6>{2, 0, 0, 0, 0, 0}));

        const qsizetype signals = changed.size();
        h.remove(copied);
        QCOMPARE(changed.size(), signals + 1);
        QCOMPARE(changed.last().first().value<QList<QUuid>>(), QList<QUuid>{copied});
        QCOMPARE(h.index.count(), 1);
        QCOMPARE(h.index.pinnedCount(), 0);
        QVERIFY(!h.index.entry(copied));
        QCOMPARE(h.kinds(), (std::array<int, 6>{1, 0, 0, 0, 0, 0}));
    }

    // Saves made while the index is read are in it once it lands, whether the
    // read saw them or not.
    void savesDuringTheBuildAreKept()
    {
        IndexHarness h;
        const ClipboardItemPtr gone = h.add(Clip(QStringLiteral("gone")).at(march(1)));
        const ClipboardItemPtr kept = h.add(Clip(QStringLiteral("kept")).at(march(2)));
        QSemaphore started, go;
        h.index.setBuildHook([&] {
            started.release();
            go.acquire();
        });
        QSignalSpy built(&h.index, &HistoryIndex::built);
        QVERIFY(h.index.build());
        started.acquire();
        QVERIFY(h.index.isBuilding());
        h.remove(gone->id());
        const ClipboardItemPtr added = h.add(Clip(QStringLiteral("added")).at(march(3)).pin());
        h.change(kept->id(), [](ClipboardItem &c) { c.setIsPinned(true); });
        QVERIFY(!h.index.isBuilt());
        go.release();
        QVERIFY(built.wait(30000));
        QCOMPARE(h.index.count(), 2);
        QVERIFY(!h.index.entry(gone->id()));
        QVERIFY(h.index.entry(added->id()));
        QCOMPARE(h.index.pinnedCount(), 2);
    }

    // A save waits for the ordering and the counting under way to stop
    // before it changes the entries: stopped, a walk over the slots ends at
    // its next look, one piece of slots later, instead of going on over the
    // whole history (a save waited 40-128 ms for that at 300,000 clips while
    // the retention clean-up's deletions started it again and again).
    void aStoppedWalkOverTheSlotsEndsAtItsNextLook_data()
    {
        QTest::addColumn<QString>("walk");
        QTest::newRow("the whole list's order") << QStringLiteral("order");
        QTest::newRow("a first page's order") << QStringLiteral("page");
        QTest::newRow("a draft's count") << QStringLiteral("draft");
    }
    void aStoppedWalkOverTheSlotsEndsAtItsNextLook()
    {
        QFETCH(QString, walk);
        // What the hook uses outlives the index, which waits for its jobs.
        std::mutex lock;
        QList<quint32> looks;
        std::atomic<bool> reached = false, held = true;
        IndexHarness h;
        auto release = qScopeGuard([&held] { held = false; });
        {
            ModelContext other(*h.store.container);
            for (int i = 0; i < 20000; ++i)  // five pieces of slots
                other.insert(makeClip(Clip(QStringLiteral("clip %1").arg(i)).at(march(1).addSecs(i))));
            other.save();
        }
        QVERIFY(h.build());
        h.index.setStopLookHook([&](quint32 step) {
            {
                const std::lock_guard<std::mutex> guard(lock);
                looks.append(step);
            }
            reached = true;
            while (held)
                QThread::msleep(1);
        });
        if (walk == QLatin1String("draft"))
            h.index.countDraft(HistoryIndex::CollectionRule());
        else
            h.index.orderLater(HistoryIndex::Query(), walk == QLatin1String("page") ? 10 : h.index.count());
        QTRY_VERIFY_WITH_TIMEOUT(reached, 60000);
        // As a save stops it, then waits for it to end.
        if (walk == QLatin1String("draft"))
            h.index.cancelDraftCount();
        else
            h.index.cancelOrdering();
        held = false;
        h.add(Clip(QStringLiteral("copied meanwhile")).at(march(2)));
        h.index.setStopLookHook({});
        const std::lock_guard<std::mutex> guard(lock);
        QCOMPARE(looks, QList<quint32>{0});
        QCOMPARE(h.index.count(), 20001);
    }

    // A long history whose slots are out of time order (clips deleted, their
    // slots taken by newer ones) is ordered whole, in pieces sorted then
    // merged, looking whether it was stopped after each piece's worth of keys
    // (a save waits for that: a merge of whole runs between two looks held
    // it 20-40 ms at 300,000 clips).
    void aLongHistoryOutOfSlotOrderIsOrderedWhole_data()
    {
        QTest::addColumn<int>("clips");
        QTest::newRow("merged twice") << 10000;
        QTest::newRow("merged three times") << 20000;
    }
    void aLongHistoryOutOfSlotOrderIsOrderedWhole()
    {
        QFETCH(int, clips);
        IndexHarness h;
        std::vector<int> minutes(static_cast<size_t>(clips));
        std::iota(minutes.begin(), minutes.end(), 0);
        std::shuffle(minutes.begin(), minutes.end(), std::mt19937(11));
        QList<std::pair<qint64, QUuid>> byTime;
        {
            ModelContext other(*h.store.container);
            for (const int minute : minutes) {
                const QDateTime at = march(1).addSecs(60 * minute);
                const ClipboardItemPtr clip = makeClip(Clip(QStringLiteral("clip %1").arg(minute)).at(at));
                other.insert(clip);
                byTime.append({at.toMSecsSinceEpoch(), clip->id()});
            }
            other.save();
        }
        QVERIFY(h.build());
        std::sort(byTime.begin(), byTime.end());
        QList<QUuid> oldestFirst;
        for (const auto &[time, id] : byTime)
            oldestFirst.append(id);
        QList<QUuid> newestFirst(oldestFirst.crbegin(), oldestFirst.crend());
        // The keys handled by each look: the walk's slots, then the sort's keys.
        std::mutex lock;
        QList<quint32> looks;
        for (const bool ascending : {false, true}) {
            HistoryIndex::Query q;
            q.ascending = ascending;
            QSignalSpy ordered(&h.index, &HistoryIndex::ordered);
            {
                const std::lock_guard<std::mutex> guard(lock);
                looks.clear();
            }
            h.index.setStopLookHook([&](quint32 step) {
                const std::lock_guard<std::mutex> guard(lock);
                looks.append(step);
            });
            h.index.orderLater(q, h.index.count());
            QVERIFY(ordered.wait(30000));
            h.index.setStopLookHook({});
            QCOMPARE(ordered.first().first().value<QList<QUuid>>(), ascending ? oldestFirst : newestFirst);
            QCOMPARE(h.index.order(q, 5000), (ascending ? oldestFirst : newestFirst).mid(0, 5000));
            const std::lock_guard<std::mutex> guard(lock);
            QVERIFY(looks.size() > 1);
            for (qsizetype i = 1; i < looks.size(); ++i)
                QVERIFY2(looks[i] < looks[i - 1] || looks[i] - looks[i - 1] <= 4096,
                         qPrintable(QStringLiteral("%1 keys between two looks").arg(looks[i] - looks[i - 1])));
        }
    }

    // Clips deleted while the index is read are taken off it on the build's
    // thread before it lands: the retention clean-up deletes tens of
    // thousands meanwhile, and their removal held the main thread (230 ms
    // at load 20 as a launch's build of 300,000 clips landed).
    void deletionsDuringTheBuildLeaveOnItsThread()
    {
        IndexHarness h;
        QList<QUuid> ids;
        {
            ModelContext other(*h.store.container);
            for (int i = 0; i < 3000; ++i) {
                const ClipboardItemPtr clip = makeClip(Clip(QStringLiteral("clip %1").arg(i)).at(march(1).addSecs(i)));
                other.insert(clip);
                ids.append(clip->id());
            }
            other.save();
        }
        QSemaphore started, go;
        h.index.setBuildHook([&] {
            started.release();
            go.acquire();
        });
        auto release = qScopeGuard([&go] { go.release(); });
        QSignalSpy built(&h.index, &HistoryIndex::built);
        QVERIFY(h.index.build());
        started.acquire();
        for (int from = 0; from < 2400; from += 800) {  // as the clean-up: in batches
            ModelContext other(*h.store.container);
            for (const QUuid &id : ids.mid(from, 800))
                other.remove(other.find<ClipboardItem>(id));
            other.save();
        }
        // A clip saved as the read goes on.
        const ClipboardItemPtr added = h.add(Clip(QStringLiteral("added")).at(march(2)));
        release.dismiss();
        go.release();
        QVERIFY(built.wait(30000));
        QCOMPARE(h.index.removedAsBuilt(), 0);
        QCOMPARE(h.index.count(), 601);
        for (const QUuid &id : ids.mid(0, 2400))
            QVERIFY(!h.index.entry(id));
        for (const QUuid &id : ids.mid(2400))
            QVERIFY(h.index.entry(id));
        QVERIFY(h.index.entry(added->id()));
    }

    // The reads nobody waits for at that moment (the whole index, the
    // search's texts) give way to the main thread when the processor is
    // short; the main thread keeps its own priority.
    void theReadsNobodyWaitsForGiveWayToTheMainThread()
    {
        IndexHarness h;
        h.add(Clip(QStringLiteral("one")).at(march(1)));
        const int mainPriority = threadPriority();
        std::atomic<int> buildPriority = mainPriority, searchPriority = mainPriority;
        h.index.setBuildHook([&] { buildPriority = threadPriority(); });
        h.index.setSearchBuildHook([&] { searchPriority = threadPriority(); });
        h.index.setKeepsSearchTexts(true);
        QVERIFY(h.index.build());
        QTRY_VERIFY(h.index.isSearchReady());
        QCOMPARE(threadPriority(), mainPriority);
        QVERIFY2(buildPriority > mainPriority, qPrintable(QString::number(buildPriority)));
        QVERIFY2(searchPriority > mainPriority, qPrintable(QString::number(searchPriority)));
    }

    // A second build drops the first; the index's slots are reused after deletes.
    void rebuildsAndReusesSlots()
    {
        IndexHarness h;
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 5; ++i)
            clips.append(h.add(Clip(QStringLiteral("clip %1").arg(i)).at(march(1, 10 + i))));
        QSemaphore go;
        h.index.setBuildHook([&] { go.acquire(); });
        QVERIFY(h.index.build());
        h.index.setBuildHook({});
        QSignalSpy built(&h.index, &HistoryIndex::built);
        QVERIFY(h.index.build());
        go.release();
        QVERIFY(built.wait(30000));
        QCOMPARE(built.size(), 1);
        QCOMPARE(h.index.count(), 5);
        h.remove(clips[1]->id());
        h.add(Clip(QStringLiteral("new")).at(march(2)));
        QCOMPARE(h.index.count(), 5);
        QCOMPARE(h.index.slots().size(), size_t(5));
    }

    // Every clip is found by its id, and none that went, through deletes that
    // empty buckets in the middle of runs of ids and slots taken again: a
    // history far larger than one bucket run, saved and deleted in batches.
    void findsEveryClipByItsIdThroughDeletesAndReuse()
    {
        IndexHarness h;
        std::mt19937 random(7);
        QHash<QUuid, qint64> live;  // id → time
        QList<QUuid> gone;
        const auto addMany = [&](int n, int from) {
            ModelContext other(*h.store.container);
            for (int i = 0; i < n; ++i) {
                const QDateTime at = march(1).addSecs(from + i);
                const ClipboardItemPtr clip = makeClip(Clip(QStringLiteral("clip %1").arg(from + i)).at(at));
                other.insert(clip);
                live.insert(clip->id(), at.toMSecsSinceEpoch());
            }
            other.save();
        };
        const auto removeSome = [&](int n) {
            ModelContext other(*h.store.container);
            QList<QUuid> ids = live.keys();
            std::shuffle(ids.begin(), ids.end(), random);
            for (const QUuid &id : ids.mid(0, n)) {
                other.remove(other.find<ClipboardItem>(id));
                live.remove(id);
                gone.append(id);
            }
            other.save();
        };
        const auto check = [&] {
            QCOMPARE(h.index.count(), live.size());
            for (auto it = live.cbegin(); it != live.cend(); ++it) {
                const HistoryIndex::Entry *e = h.index.entry(it.key());
                QVERIFY(e);
                QCOMPARE(e->id, it.key());
                QCOMPARE(e->timeMs, it.value());
            }
            for (const QUuid &id : gone)
                QVERIFY(!h.index.entry(id));
        };
        addMany(400, 0);
        QVERIFY(h.build());
        check();
        removeSome(250);
        check();
        addMany(300, 1000);  // into the freed slots, then new ones
        check();
        removeSome(440);
        check();
        addMany(20, 2000);
        check();
    }

    // The list shows the index's order of what is set: every sort option
    // both ways, each filter and sidebar row.
    void ordersAsTheListSorts()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("a1")).at(march(1)).from(QStringLiteral("Mail")).copied(2));
        h.add(Clip(QStringLiteral("https://b.example")).of(ClipboardType::link).at(march(1)).from(QStringLiteral("Zed"))
                  .copied(5).pin());
        h.add(Clip(QStringLiteral("c333")).at(march(2)).copied(2).tagged({QStringLiteral("work")}));
        h.add(Clip(QStringLiteral("#112233")).of(ClipboardType::color).at(march(3)).from(QStringLiteral("Mail")));
        h.add(Clip(codeText).at(march(4)).from(QStringLiteral("Zed")).tagged({QStringLiteral("code"), QStringLiteral("work")}));
        h.add(Clip(QStringLiteral("e")).at(march(5)).copied(5).pin());
        h.add(Clip(QStringLiteral("f")).at(march(5)));
        h.setup();
        const HistoryIndex &index = h.vm->index();
        auto listedIds = [&h] {
            h.settle();
            QList<QUuid> out;
            for (const ClipboardItemPtr &clip : h.vm->displayItems())
                out.append(clip->id());
            return out;
        };
        for (const SortOption sort : SortOptions::allCases()) {
            for (const bool ascending : {false, true}) {
                h.vm->setSortOption(sort);
                h.vm->setSortAscending(ascending);
                HistoryIndex::Query q;
                q.sort = sort;
                q.ascending = ascending;
                const QByteArray what = SortOptions::rawValue(sort).toUtf8() + (ascending ? " up" : " down");
                QVERIFY2(index.order(q, 100) == listedIds(), what.constData());
                QVERIFY2(index.order(q, 3) == listedIds().mid(0, 3), what.constData());
            }
        }
        h.vm->setSortOption(SortOption::copyTime);
        h.vm->setSortAscending(false);

        struct Case {
            const char *name;
            std::function<void(MainWindowViewModel &, HistoryIndex::Query &)> set;
        };
        const QList<Case> cases{
            {"type", [](MainWindowViewModel &vm, HistoryIndex::Query &q) {
                 vm.setSelectedType(ClipboardType::link);
                 q.type = ClipboardType::link;
             }},
            {"app", [](MainWindowViewModel &vm, HistoryIndex::Query &q) {
                 vm.setSelectedSourceAppName(QStringLiteral("Mail"));
                 q.app = QStringLiteral("Mail");
             }},
            {"unknown app", [](MainWindowViewModel &vm, HistoryIndex::Query &q) {
                 vm.setSelectedSourceAppName(QStringLiteral("Nobody"));
                 q.app = QStringLiteral("Nobody");
             }},
            {"tag", [](MainWindowViewModel &vm, HistoryIndex::Query &q) {
                 vm.setSelectedTagName(QStringLiteral("work"));
                 q.tag = QStringLiteral("work");
             }},
            {"days", [](MainWindowViewModel &vm, HistoryIndex::Query &q) {
                 vm.setDateRangeStart(QDate(2024, 3, 2));
                 vm.setDateRangeEnd(QDate(2024, 3, 4));
                 q.fromMs = march(2, 0).toMSecsSinceEpoch();
                 q.untilMs = march(5, 0).toMSecsSinceEpoch();
             }},
            {"pinned", [](MainWindowViewModel &vm, HistoryIndex::Query &q) {
                 vm.selectSidebar(HistoryStates::SidebarRowCase::PinnedRow);
                 q.pinnedOnly = true;
             }},
            {"code", [](MainWindowViewModel &vm, HistoryIndex::Query &q) {
                 vm.selectSidebar(HistoryStates::SidebarRowCase::TypeRow, QStringLiteral("code"));
                 q.kind = QBContentKind::code;
             }},
            {"text by size", [](MainWindowViewModel &vm, HistoryIndex::Query &q) {
                 vm.selectSidebar(HistoryStates::SidebarRowCase::TypeRow, QStringLiteral("text"));
                 vm.setSortOption(SortOption::size);
                 q.kind = QBContentKind::text;
                 q.sort = SortOption::size;
             }},
        };
        for (const Case &c : cases) {
            HistoryIndex::Query q;
            c.set(*h.vm, q);
            QVERIFY2(index.order(q, 100) == listedIds(), c.name);
            h.vm->setSelectedType(std::nullopt);
            h.vm->setSelectedSourceApp(std::nullopt);
            h.vm->setSelectedTag(std::nullopt);
            h.vm->setDateRangeStart({});
            h.vm->setDateRangeEnd({});
            h.vm->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
            h.vm->setSortOption(SortOption::copyTime);
        }
    }

    // A window opened while the history is read lists the index's first rows
    // at once, newest first (never nothing), with its counts; clips copied
    // meanwhile come in at the top, a sort applies, a search waits for the
    // clips; the read, once in, takes the rows over without a reset and
    // keeps the selection.
    // A first page (a few rows of a long history, picked as the index is
    // read) is the head of the whole order, ties and filters included,
    // whatever order the clips were stored in.
    void aFirstPageIsTheHeadOfTheWholeOrder()
    {
        HistoryHarness h;
        QList<ClipboardItemPtr> made;
        for (int i = 0; i < 200; ++i) {
            Clip c(QStringLiteral("x").repeated(i % 13 + 1) + QString::number(i));
            c.at(march(1).addSecs(60 * ((i * 37) % 50))).copied(i % 4);
            if (i % 5 == 0)
                c.of(ClipboardType::link);
            if (i % 3 != 2)
                c.from(i % 3 ? QStringLiteral("Zed") : QStringLiteral("Mail"));
            if (i % 7 == 0)
                c.pin();
            made.append(makeClip(c));
        }
        h.store_(made);
        h.vm->setup();
        QTRY_VERIFY(h.vm->index().isBuilt());
        const HistoryIndex &index = h.vm->index();
        const QList<std::function<void(HistoryIndex::Query &)>> filters{
            [](HistoryIndex::Query &) {},
            [](HistoryIndex::Query &q) { q.type = ClipboardType::link; },
            [](HistoryIndex::Query &q) { q.app = QStringLiteral("Mail"); },
            [](HistoryIndex::Query &q) { q.pinnedOnly = true; },
            [](HistoryIndex::Query &q) {
                HistoryIndex::CollectionRule members;
                members.filters.type = QStringLiteral("plainText");
                members.filters.text = QStringLiteral("XX");
                q.collection = members;
            },
        };
        for (const SortOption sort : SortOptions::allCases()) {
            for (const bool ascending : {false, true}) {
                for (qsizetype f = 0; f < filters.size(); ++f) {
                    HistoryIndex::Query q;
                    q.sort = sort;
                    q.ascending = ascending;
                    filters[f](q);
                    const QList<QUuid> whole = index.order(q, index.count());
                    const QByteArray what =
                        SortOptions::rawValue(sort).toUtf8() + (ascending ? " up, filter " : " down, filter ")
                        + QByteArray::number(f);
                    QVERIFY2(whole.size() > 10, what.constData());
                    for (const qsizetype rows : {1, 10})
                        QVERIFY2(index.order(q, rows) == whole.mid(0, rows), what.constData());
                }
            }
        }
    }

    // Listed by index, the let-go keeps the list: no row leaves, the order
    // and the selection stay, and only the clips of the rows shown and the
    // selected one are still held (the others are read again when drawn).
    // Copies and deletions meanwhile come and go in it; the next opening
    // lists at once, with no history read and no order worked out anew.
    void aLetGoListedByIndexKeepsItsList()
    {
        HistoryHarness h;
        constexpr int clips = 500;
        storeNumberedClips(h, clips);
        // The model tester reads every row: here only what a view reads counts.
        h.tester.reset();
        listByIndex(h);
        HistoryListModel *list = h.vm->items();
        QTRY_COMPARE(list->count(), clips);
        QTRY_VERIFY(!h.vm->isOrdering());
        auto title = [list](int row) { return list->data(list->index(row), HistoryListModel::TitleRole).toString(); };
        for (int row = 0; row < 300; ++row)
            QCOMPARE(title(row), QStringLiteral("clip %1").arg(clips - 1 - row));
        h.vm->setSelectedIndex(40);
        const QList<QUuid> ids = rowIds(*list);
        QSignalSpy resets(list, &QAbstractItemModel::modelReset);
        QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);

        h.vm->releaseLoadedHistory(30);
        QVERIFY(h.vm->isReleased());
        QVERIFY(h.vm->historyReady());
        QVERIFY(!h.vm->isLoading());
        QVERIFY(h.vm->historyReady());
        QCOMPARE(rowIds(*list), ids);
        QCOMPARE(h.selectedText(), QStringLiteral("clip 459"));
        QCOMPARE(h.vm->selectedIndex(), 40);
        QCOMPARE(removed.size(), 0);
        // A page read ahead before the let-go may still be making its clips
        // on a worker (the count is the whole process's): let it end first.
        QVERIFY(Workers::pool(Workers::Pool::Waited).waitForDone(60000));
        quint64 before = PersistentModel::madeCount();
        for (int row = 0; row < 30; ++row)
            QCOMPARE(title(row), QStringLiteral("clip %1").arg(clips - 1 - row));
        QCOMPARE(title(40), QStringLiteral("clip 459"));
        QCOMPARE(PersistentModel::madeCount(), before);
        QCOMPARE(title(200), QStringLiteral("clip 299"));
        QVERIFY(PersistentModel::madeCount() > before);

        // Meanwhile a copy tops the list and a deleted clip leaves it.
        h.add(Clip(QStringLiteral("copied while hidden")).at(march(3)));
        QTRY_COMPARE(title(0), QStringLiteral("copied while hidden"));
        QCOMPARE(list->count(), clips + 1);
        const QUuid gone = list->idAt(10);
        {
            ModelContext other(*h.store.container);
            other.remove(other.find<ClipboardItem>(gone));
            other.save();
        }
        QTRY_COMPARE(list->count(), clips);
        QTRY_VERIFY(!h.vm->isOrdering());
        QCOMPARE(list->rowOf(gone), -1);
        QCOMPARE(h.selectedText(), QStringLiteral("clip 459"));
        QCOMPARE(resets.size(), 0);

        // Opened a day later: the rows drawn are read again for their times
        // and day sections.
        auto section = [list](int row) { return list->data(list->index(row), HistoryListModel::SectionRole).toString(); };
        Clock::setNowFunction([] { return march(3, 13); });
        const auto resetClock = qScopeGuard([] { Clock::setNowFunction({}); });
        QCOMPARE(section(0), QStringLiteral("Today"));
        Clock::setNowFunction([] { return march(4, 13); });
        QCOMPARE(section(0), QStringLiteral("Yesterday"));
        QSignalSpy redrawn(list, &QAbstractItemModel::dataChanged);
        HeldOrders hold(*h.vm);
        hold.held = false;
        before = PersistentModel::madeCount();
        h.vm->setup();
        QVERIFY(std::any_of(redrawn.cbegin(), redrawn.cend(), [](const QList<QVariant> &args) {
            return args[0].toModelIndex().row() == 0 && args[1].toModelIndex().row() >= 29;
        }));
        QVERIFY(!h.vm->isReleased());
        QVERIFY(h.vm->historyReady());
        QVERIFY(!h.vm->isLoading());
        QVERIFY(!h.vm->isOrdering());
        QCOMPARE(hold.orders.load(), 0);
        QCOMPARE(title(0), QStringLiteral("copied while hidden"));
        QCOMPARE(h.selectedText(), QStringLiteral("clip 459"));
        QCOMPARE(h.vm->selectedIndex(), 40);
        QCOMPARE(resets.size(), 0);
        QVERIFY(PersistentModel::madeCount() - before < 200);
    }

    // Listed by index, an opening makes clip objects only for the rows it
    // draws (a few pages, however long the history), and the list shows the
    // loading look until the index is built: the rows, the selection,
    // a clip by id (Quick Look, the detail pane, paste), a type filter, a
    // sort and a search come from the index; a deleted clip leaves the list,
    // and the next opening lists by index again.
    void anOpeningListedByIndexMakesOnlyTheDrawnRowsClips()
    {
        HistoryHarness h;
        MainWindowViewModel::Timing timing;
        timing.reloadIntervalWithoutMonitorMs = 600000;
        timing.searchDebounceMs = 0;
        h.vm->setTiming(timing);
        constexpr int clips = 3000;
        {
            ModelContext other(*h.store.container);
            for (int i = 0; i < clips; ++i)
                other.insert(makeClip(Clip(QStringLiteral("clip %1").arg(i))
                                          .of(i % 3 == 0 ? ClipboardType::link : ClipboardType::plainText)
                                          .at(march(1).addSecs(60 * i))));
            other.save();
        }
        // The model tester matches over every row: here only what a view reads counts.
        h.tester.reset();
        h.vm->setup();
        QVERIFY(h.vm->isLoading());
        QCOMPARE(h.vm->displayItems().size(), 0);
        QTRY_VERIFY(h.vm->historyReady());
        // Hidden a while and opened again: counted from here (the index's
        // build read the texts whose kind the store did not hold yet).
        h.vm->releaseLoadedHistory();
        const quint64 before = PersistentModel::madeCount();
        h.vm->setup();
        QVERIFY(h.vm->historyReady());
        QVERIFY(!h.vm->isLoading());
        QVERIFY(h.vm->historyReady());
        HistoryListModel *list = h.vm->items();
        // The first rows at once, the rest once the whole order is in.
        QVERIFY(list->count() > 0);
        QTRY_COMPARE(list->count(), clips);
        QCOMPARE(h.vm->allCount(), clips);
        // What a view reads: the first rows, then rows far down, then the last.
        auto title = [list](int row) { return list->data(list->index(row), HistoryListModel::TitleRole).toString(); };
        for (int row = 0; row < 30; ++row)
            QCOMPARE(title(row), QStringLiteral("clip %1").arg(clips - 1 - row));
        for (int row = 2000; row < 2030; ++row)
            QCOMPARE(title(row), QStringLiteral("clip %1").arg(clips - 1 - row));
        QCOMPARE(title(clips - 1), QStringLiteral("clip 0"));
        QCOMPARE(h.selectedText(), QStringLiteral("clip 2999"));
        h.vm->setSelectedIndex(2010);
        QCOMPARE(h.selectedText(), QStringLiteral("clip 989"));
        const QUuid farId = list->idAt(2500);
        const ClipboardItemPtr far = h.vm->item(farId);
        QVERIFY(far);
        QCOMPARE(far->preview(), QStringLiteral("clip 499"));

        h.vm->setSelectedType(ClipboardType::link);
        QVERIFY(h.vm->historyReady());
        QTRY_COMPARE(list->count(), clips / 3);
        QCOMPARE(title(0), QStringLiteral("clip 2997"));
        h.vm->setSortAscending(true);
        QTRY_COMPARE(title(0), QStringLiteral("clip 0"));
        QCOMPARE(title(list->count() - 1), QStringLiteral("clip 2997"));
        h.vm->setSortAscending(false);
        h.vm->setSelectedType(std::nullopt);
        QTRY_COMPARE(list->count(), clips);

        const quint64 made = PersistentModel::madeCount() - before;
        QVERIFY2(made < quint64(clips / 3), qPrintable(QStringLiteral("%1 clip objects made").arg(made)));

        // A deleted clip leaves the rows; a copied one comes in at the top.
        {
            ModelContext other(*h.store.container);
            other.remove(other.find<ClipboardItem>(list->idAt(1)));
            other.save();
        }
        QTRY_COMPARE(list->count(), clips - 1);
        QCOMPARE(title(1), QStringLiteral("clip 2997"));
        h.add(Clip(QStringLiteral("new")).at(march(5)));
        QTRY_COMPARE(title(0), QStringLiteral("new"));
        QVERIFY(h.vm->historyReady());

        // A search is listed by index too.
        h.vm->setSearchQuery(QStringLiteral("clip 2997"));
        QTRY_COMPARE(h.listed(), QStringList{QStringLiteral("clip 2997")});
        QVERIFY(h.vm->historyReady());
        h.vm->setSearchQuery(QString());
        QTRY_COMPARE(list->count(), clips);

        // Let go and opened again: its first rows listed by index at once.
        h.vm->releaseLoadedHistory();
        h.vm->setup();
        QVERIFY(h.vm->historyReady());
        QCOMPARE(title(0), QStringLiteral("new"));
        QTRY_COMPARE(list->count(), clips);
    }

    // With rows read off the main thread, a new order is listed once the
    // clips of its first rows are read there, the loading look (or the list
    // before) standing meanwhile; every row then holds its own clip as the
    // store holds it, also when, while that read is under way, a clip was
    // edited or deleted, or a search (or a new sort) changed the order. The
    // first rows make no clip on the main thread once listed.
    void rowsReadOffTheMainThreadAreTheirOwnClips_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("shownBefore");  // the list was shown before the read started
        for (const bool shown : {false, true})
            for (const char *m : {"nothing", "edited", "deleted", "searched", "sorted"})
                QTest::newRow(qPrintable(QStringLiteral("%1%2").arg(QLatin1String(m), shown ? QStringLiteral(", shown") : QString())))
                    << QString::fromLatin1(m) << shown;
    }
    void rowsReadOffTheMainThreadAreTheirOwnClips()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, shownBefore);
        HistoryHarness h;
        storeNumberedClips(h, 260);
        std::atomic<bool> hold = !shownBefore;
        std::atomic<int> reads = 0;
        const auto release = qScopeGuard([&] { hold = false; });
        h.vm->setRowReadHook([&] {
            ++reads;
            while (hold)
                QThread::msleep(1);
        });
        HistoryListModel *list = h.vm->items();
        QList<QUuid> before;
        if (shownBefore) {
            // Listed, then a search that is read while the list stays.
            listByIndex(h);
            QTRY_VERIFY(h.vm->historyReady() && !h.vm->isOrdering() && list->count() == 260);
            before = rowIds(*list);
            // Hidden a while and shown again: the rows' clips let go, the list kept.
            h.vm->releaseLoadedHistory();
            h.vm->setup();
            // The search's texts are in (read after the index, a while on a
            // busy machine): a search before shows the loading look instead.
            QTRY_VERIFY(!h.vm->isOrdering() && h.vm->index().isSearchReady());
            // A page read ahead meanwhile ends first: held too, it would keep
            // a second worker (a two-core machine has two) from the order.
            QVERIFY(Workers::pool(Workers::Pool::Waited).waitForDone(60000));
            hold = true;
            const int readsBefore = reads;
            h.vm->setSearchQuery(QStringLiteral("clip 1"));
            h.vm->filterItems();
            QTRY_VERIFY2(reads > readsBefore && h.vm->isOrdering() && !h.vm->index().isOrdering(),
                         qPrintable(QStringLiteral("reads %1 before %2 vm ordering %3 index ordering %4 count %5 loading %6")
                                        .arg(reads.load()).arg(readsBefore).arg(h.vm->isOrdering()).arg(h.vm->index().isOrdering())
                                        .arg(list->count()).arg(h.vm->isLoading())));
            QCOMPARE(rowIds(*list), before);
        } else {
            listByIndex(h);
            QTRY_VERIFY(reads > 0);
            // The read is under way: the loading look, not an empty list.
            QVERIFY(h.vm->isOrdering());
            QVERIFY(h.vm->isLoading());
            QCOMPARE(list->count(), 0);
        }

        const QUuid top = storedNewestFirst(h).first()->id();
        QSignalSpy indexChanged(&h.vm->index(), &HistoryIndex::changed);
        if (meanwhile == QLatin1String("edited")) {
            ModelContext other(*h.store.container);
            const ClipboardItemPtr clip = other.find<ClipboardItem>(top);
            clip->setContent(QByteArrayLiteral("clip edited"));
            clip->setPreview(QStringLiteral("clip edited"));
            other.save();
        } else if (meanwhile == QLatin1String("deleted")) {
            ModelContext other(*h.store.container);
            other.remove(other.find<ClipboardItem>(top));
            other.save();
        } else if (meanwhile == QLatin1String("searched")) {
            h.vm->setSearchQuery(QStringLiteral("clip 2"));
            h.vm->filterItems();
        } else if (meanwhile == QLatin1String("sorted")) {
            h.vm->setSortAscending(!h.vm->sortAscending());
        }
        // The save taken in while the read is still under way.
        if (meanwhile == QLatin1String("edited") || meanwhile == QLatin1String("deleted"))
            QTRY_VERIFY(!indexChanged.isEmpty());
        if (shownBefore)
            QCOMPARE(rowIds(*list), before);  // still the list before, nothing of the new order
        hold = false;
        QTRY_VERIFY(!h.vm->isOrdering() && !h.vm->isLoading() && h.vm->historyReady());

        QList<ClipboardItemPtr> all = storedNewestFirst(h);
        if (h.vm->sortAscending())
            std::reverse(all.begin(), all.end());
        QList<QUuid> expected;
        if (h.vm->searchQuery().isEmpty())
            for (const ClipboardItemPtr &clip : all)
                expected.append(clip->id());
        else
            expected = hitsNewestFirst(h.vm->searchQuery(), all);
        QTRY_COMPARE(rowIds(*list), expected);
        QVERIFY(!expected.isEmpty());
        QHash<QUuid, QString> stored;
        for (const ClipboardItemPtr &clip : all)
            stored.insert(clip->id(), clip->preview());
        // The first rows were read off this thread: drawing them makes no clip.
        const quint64 made = PersistentModel::madeCount();
        for (int row = 0; row < qMin(list->count(), 40); ++row) {
            QCOMPARE(list->data(list->index(row), HistoryListModel::ClipIdRole).toString(),
                     expected[row].toString(QUuid::WithoutBraces));
            QCOMPARE(list->data(list->index(row), HistoryListModel::TitleRole).toString(), stored.value(expected[row]));
        }
        QCOMPARE(PersistentModel::madeCount(), made);
        // Every row, drawn or not yet read, names its own clip.
        for (int row = 0; row < list->count(); ++row) {
            const ClipboardItemPtr clip = list->itemAt(row);
            QVERIFY(clip);
            QCOMPARE(clip->id(), expected[row]);
            QCOMPARE(clip->preview(), stored.value(expected[row]));
        }
        // The selection names a listed clip, the row's own.
        QVERIFY(h.vm->selectedItem());
        QVERIFY(h.vm->selectedIndex() >= 0);
        QCOMPARE(h.vm->selectedItem(), list->itemAt(h.vm->selectedIndex()));
    }

    // A search over the index: its hits are exactly the weighted search's
    // over the stored clips, listed newest first, each with its score and
    // highlight ranges, whatever field matched (a rich text's plain text, a
    // file's name and extension, an image's recognised text, colours, web
    // addresses and code language, a long text), and no history is read for it.
    void aSearchByIndexFindsWhatTheWeightedSearchFinds_data()
    {
        QTest::addColumn<QString>("query");
        for (const char *q : {"e", "rep", "report draft", "mail", "work", "pdf", "xyz", "É", "bold", "#ff8800",
                              "python", "example.org", "needle", "grüße", " ", "ocr rep"})
            QTest::newRow(q) << QString::fromUtf8(q);
    }
    void aSearchByIndexFindsWhatTheWeightedSearchFinds()
    {
        QFETCH(QString, query);
        HistoryHarness h;
        h.add(Clip(QStringLiteral("the quarterly report draft")).at(march(1)).from(QStringLiteral("Mail")));
        h.add(Clip(QStringLiteral("Émile wrote")).at(march(2)).tagged({QStringLiteral("work"), QStringLiteral("Report")}));
        h.add(Clip(QStringLiteral("/home/ada/report.pdf")).of(ClipboardType::file).at(march(3)));
        h.add(Clip(QStringLiteral("reply to everyone")).at(march(4)).from(QStringLiteral("Mailspring")));
        h.add(Clip(QString::fromLatin1(kRtf)).of(ClipboardType::richText).at(march(5)));
        h.add(Clip(QStringLiteral("Grüße aus München")).at(march(6)));
        {
            ClipboardItem::Values v;
            v.timestamp = march(7);
            v.type = ClipboardType::image;
            v.content = QByteArray(64, '\x42');
            v.preview = QStringLiteral("Image (10×10)");
            v.imageTextContent = QStringLiteral("OCR found a report");
            v.ocrDetectedColors = QStringList{QStringLiteral("#FF8800"), QStringLiteral("#000000")};
            v.ocrDetectedURLs = QStringList{QStringLiteral("https://example.org/report")};
            v.ocrCodeLanguage = QStringLiteral("python");
            h.store_({std::make_shared<ClipboardItem>(v)});
        }
        {
            ClipboardItem::Values v;
            v.timestamp = march(8);
            v.type = ClipboardType::file;
            v.content = QByteArrayLiteral("/srv/Quarterly.PDF");
            v.preview = QStringLiteral("Quarterly.PDF");
            v.sourceFileName = QStringLiteral("Quarterly.PDF");
            v.fileExtension = QStringLiteral("pdf");
            h.store_({std::make_shared<ClipboardItem>(v)});
        }
        const QString longText = QStringLiteral("long text ") + QStringLiteral("lorem ipsum ").repeated(2000)
            + QStringLiteral("the needle in the report");
        h.add(Clip(longText).at(march(9)));

        listByIndex(h);
        QTRY_VERIFY(h.vm->index().isSearchReady());
        QTRY_VERIFY(h.vm->historyReady());
        searchesAsTheWeightedSearch(h, query);
    }

    // Long texts: a search finds, scores and highlights them as the weighted
    // search does, wherever the preview lies in the text (or apart from it),
    // in non-ASCII text and in text that lower-casing makes longer, around
    // 16 KiB (what was once the longest text held).
    void aSearchOverLongTextsFindsWhatTheWeightedSearchFinds()
    {
        HistoryHarness h;
        const QString words = QStringLiteral("budget report for the quarterly review ").repeated(8);
        h.add(Clip(QStringLiteral("Quarterly Report: ") + words).at(march(1)));
        h.add(Clip(QStringLiteral("\n\n    ") + words + QStringLiteral("needle")).at(march(2)));
        {
            ClipboardItem::Values v;
            v.timestamp = march(3);
            v.content = words.toUtf8();
            v.preview = QStringLiteral("Custom title, édité");
            h.store_({std::make_shared<ClipboardItem>(v)});
        }
        h.add(Clip(QStringLiteral("Grüße aus München — café ☕ report ").repeated(12)).at(march(4)));
        h.add(Clip(QStringLiteral("İSTANBUL REPORT İZMIR ").repeated(12)).at(march(5)));
        const QString tail = QStringLiteral(" the needle in the report");
        const QString held = QStringLiteral("lorem ipsum ").repeated(2000).left((16 << 10) - tail.size()) + tail;
        QCOMPARE(held.toUtf8().size(), 16 << 10);
        h.add(Clip(held).at(march(6)));
        h.add(Clip(QStringLiteral("x") + held).at(march(7)));
        h.add(Clip(QStringLiteral("short report")).at(march(8)));
        QList<ClipboardItemPtr> many;
        for (int i = 0; i < 64; ++i)
            many.append(makeClip(Clip(QStringLiteral("lorem ipsum ").repeated(1300) + QString::number(i)).at(march(9).addSecs(i))));
        h.store_(many);

        listByIndex(h);
        QTRY_VERIFY(h.vm->index().isSearchReady());
        QTRY_VERIFY(h.vm->historyReady());
        QTRY_VERIFY(!h.vm->isLoading());
        for (const char *q : {"e", "report", "needle", "custom", "grüße", "café ☕", "i̇stanbul", "istanbul", "i̇zmir r",
                              "rpt", "the review", "ipsum 63", "xlorem", "zzz"}) {
            // From the whole list, as a search that found nothing shows the loading look next.
            h.vm->setSearchQuery(QString());
            h.vm->filterItems();
            QTRY_VERIFY(h.vm->items()->count() > 0 && !h.vm->isOrdering());
            searchesAsTheWeightedSearch(h, QString::fromUtf8(q));
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Listed by index, a search at 3,000 clips makes clip objects only for
    // the rows drawn, in the order the list sorts them, the selection kept
    // where it is listed; clearing the search lists every clip again.
    void aSearchListedByIndexMakesOnlyTheDrawnRowsClips()
    {
        HistoryHarness h;
        constexpr int clips = 3000;
        QList<ClipboardItemPtr> made;
        for (int i = 0; i < clips; ++i)
            made.append(makeClip(Clip(QStringLiteral("clip %1 %2").arg(i).arg(i % 2 ? "odd" : "even"))
                                     .at(march(1).addSecs(60 * i))
                                     .copied(i % 5)));
        h.store_(made);
        h.tester.reset();
        listByIndex(h);
        QTRY_VERIFY(h.vm->historyReady());
        QTRY_VERIFY(h.vm->index().isSearchReady());
        h.vm->releaseLoadedHistory();
        h.vm->setup();
        const QList<ClipboardItemPtr> all = storedNewestFirst(h);
        HistoryListModel *list = h.vm->items();
        h.vm->setSelectedIndex(1);
        QCOMPARE(h.selectedText(), QStringLiteral("clip 2998 even"));

        const quint64 before = PersistentModel::madeCount();
        QSignalSpy resets(list, &QAbstractItemModel::modelReset);
        h.vm->setSearchQuery(QStringLiteral("even"));
        QTRY_COMPARE(list->count(), clips / 2);
        QVERIFY(h.vm->historyReady());
        QVERIFY(h.vm->isSearching());
        QCOMPARE(rowIds(*list), hitsNewestFirst(QStringLiteral("even"), all));
        // The selected clip is still listed: still selected.
        QCOMPARE(h.selectedText(), QStringLiteral("clip 2998 even"));
        QCOMPARE(h.vm->selectedIndex(), 0);
        auto title = [list](int row) { return list->data(list->index(row), HistoryListModel::TitleRole).toString(); };
        for (int row = 0; row < 30; ++row)
            QCOMPARE(title(row), QStringLiteral("clip %1 even").arg(clips - 2 - 2 * row));
        QCOMPARE(list->data(list->index(0), HistoryListModel::TitleHighlightsRole),
                 QVariant(QVariantList{QVariant(QVariantList{10, 4})}));

        // A sort keeps the hits, equal keys newest first.
        h.vm->setSortOption(SortOption::numberOfCopies);
        QCOMPARE(list->count(), clips / 2);
        QTRY_COMPARE(title(0), QStringLiteral("clip 2994 even"));
        h.vm->setSortOption(SortOption::copyTime);

        // A one-letter search and a narrower one.
        h.vm->setSearchQuery(QStringLiteral("9"));
        QTRY_COMPARE(rowIds(*list), hitsNewestFirst(QStringLiteral("9"), all));
        h.vm->setSearchQuery(QStringLiteral("clip 29"));
        QTRY_COMPARE(rowIds(*list), hitsNewestFirst(QStringLiteral("clip 29"), all));
        for (int row = 0; row < 30; ++row)
            QVERIFY(!title(row).isEmpty());
        QCOMPARE(resets.size(), 0);

        const quint64 madeNow = PersistentModel::madeCount() - before;
        QVERIFY2(madeNow < 1000, qPrintable(QStringLiteral("%1 clip objects made").arg(madeNow)));

        h.vm->setSearchQuery(QString());
        QTRY_COMPARE(list->count(), clips);
        QVERIFY(!h.vm->isSearching());
    }

    // A listing reports to the views only what it changes: a row that keeps
    // its clip reads its highlights again when the search changed (nothing
    // else of it), a row that holds another clip is read anew, and a clip
    // saved meanwhile is read anew where it stays.
    void aListingRereadsOnlyTheRowsItChanges()
    {
        HistoryHarness h;
        for (int i = 0; i < 60; ++i)
            h.add(Clip(QStringLiteral("clip %1 %2").arg(i).arg(i % 2 ? "odd" : "even")).at(march(1).addSecs(60 * i)));
        listByIndex(h);
        QTRY_VERIFY(h.vm->index().isSearchReady());
        HistoryListModel *list = h.vm->items();
        h.vm->setSearchQuery(QStringLiteral("even"));
        QTRY_COMPARE(list->count(), 30);
        QVERIFY(h.settle());

        // The roles each row was reported changed in (-1: every role).
        QHash<int, QSet<int>> reported;
        auto record = [&](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
            for (int row = from.row(); row <= to.row(); ++row) {
                if (roles.isEmpty())
                    reported[row].insert(-1);
                for (int role : roles)
                    reported[row].insert(role);
            }
        };
        connect(list, &QAbstractItemModel::dataChanged, list, record);
        QSignalSpy layouts(list, &QAbstractItemModel::layoutChanged);
        QSignalSpy resets(list, &QAbstractItemModel::modelReset);

        // The same hits: only their highlights are read again.
        const QList<QUuid> before = rowIds(*list);
        {
            QSignalSpy listed(h.vm.get(), &MainWindowViewModel::listChanged);
            h.vm->setSearchQuery(QStringLiteral("eve"));
            QTRY_VERIFY(!listed.isEmpty());
            QVERIFY(h.settle());
        }
        QCOMPARE(rowIds(*list), before);
        for (int row = 0; row < list->count(); ++row)
            QCOMPARE(reported.value(row), (QSet<int>{HistoryListModel::TitleHighlightsRole}));

        // The other half: every row holds another clip and is read anew.
        reported.clear();
        {
            QSignalSpy listed(h.vm.get(), &MainWindowViewModel::listChanged);
            h.vm->setSearchQuery(QStringLiteral("odd"));
            QTRY_VERIFY(!listed.isEmpty());
            QVERIFY(h.settle());
        }
        QCOMPARE(list->count(), 30);
        for (int row = 0; row < list->count(); ++row)
            QVERIFY2(reported.value(row).contains(-1), qPrintable(QString::number(row)));

        // A clip changed by a save is read anew at its place.
        reported.clear();
        const QUuid third = list->idAt(2);
        {
            ModelContext edit(*h.store.container);
            edit.find<ClipboardItem>(third)->setTags({QStringLiteral("tagged")});
            edit.save();
        }
        QTRY_VERIFY(reported.value(2).contains(-1));
        QVERIFY(h.settle());
        QCOMPARE(list->idAt(2), third);
        QCOMPARE(list->data(list->index(2), HistoryListModel::TagsRole).toStringList(), QStringList{"tagged"});
        QCOMPARE(layouts.count(), 0);
        QCOMPARE(resets.count(), 0);
    }

    // The search follows the saves: a new clip, a clip tagged, a clip deleted.
    void aSearchByIndexFollowsTheSaves()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("first report")).at(march(1)));
        const ClipboardItemPtr other = h.add(Clip(QStringLiteral("notes")).at(march(2)));
        h.add(Clip(QStringLiteral("second report")).at(march(3)));
        listByIndex(h);
        QTRY_VERIFY(h.vm->index().isSearchReady());
        h.vm->setSearchQuery(QStringLiteral("report"));
        QTRY_COMPARE(h.listed(), (QStringList{"second report", "first report"}));

        h.add(Clip(QStringLiteral("third report")).at(march(4)));
        QTRY_COMPARE(h.listed(), (QStringList{"third report", "second report", "first report"}));
        {
            ModelContext edit(*h.store.container);
            edit.find<ClipboardItem>(other->id())->setTags({QStringLiteral("reports")});
            edit.save();
        }
        QTRY_COMPARE(h.listed(), (QStringList{"third report", "second report", "notes", "first report"}));
        {
            ModelContext edit(*h.store.container);
            edit.remove(edit.find<ClipboardItem>(h.vm->items()->idAt(1)));
            edit.save();
        }
        QTRY_COMPARE(h.listed(), (QStringList{"third report", "notes", "first report"}));
        QVERIFY(h.vm->historyReady());
    }

    // A search is ordered off the main thread: until its order is in, the
    // list keeps its rows, its selection and its highlights (no loading look,
    // no empty list); a newer search overtakes it; a copy saved while an
    // order is under way is in the order listed; the selection stays on its
    // clip wherever the clip is listed.
    void aSearchOrderedOffTheMainThreadKeepsTheRowsUntilItsOrderIsIn()
    {
        HistoryHarness h;
        for (int i = 0; i < 40; ++i)
            h.add(Clip(QStringLiteral("clip %1 %2").arg(i).arg(i % 2 ? "odd" : "even")).at(march(1).addSecs(60 * i)));
        listByIndex(h);
        QTRY_VERIFY(h.vm->historyReady());
        QTRY_VERIFY(h.vm->index().isSearchReady());
        HistoryListModel *list = h.vm->items();
        QTRY_COMPARE(list->count(), 40);
        h.vm->setSelectedIndex(2);
        QCOMPARE(h.selectedText(), QStringLiteral("clip 37 odd"));
        const QUuid selected = list->idAt(2);
        QSignalSpy resets(list, &QAbstractItemModel::modelReset);

        HeldOrders hold(*h.vm);
        std::atomic<bool> &held = hold.held;
        std::atomic<int> &orders = hold.orders;

        // (The search pause is 0: the search is ordered at the next turn.)
        h.vm->setSearchQuery(QStringLiteral("odd"));
        QTRY_VERIFY(orders > 0);
        QVERIFY(h.vm->isOrdering());
        QVERIFY(!h.vm->isLoading());
        QVERIFY(!h.vm->isSearching());
        QCOMPARE(list->count(), 40);
        QCOMPARE(h.vm->selectedIndex(), 2);

        // A newer search overtakes the one held: only its order is listed.
        int before = orders;
        h.vm->setSearchQuery(QStringLiteral("clip 3"));
        QTRY_VERIFY(orders > before);
        held = false;
        QTRY_VERIFY(!h.vm->isOrdering());
        QList<QUuid> expected = hitsNewestFirst(QStringLiteral("clip 3"), storedNewestFirst(h));
        QVERIFY(expected.contains(selected));
        QCOMPARE(rowIds(*list), expected);
        QVERIFY(h.vm->isSearching());
        QCOMPARE(h.selectedText(), QStringLiteral("clip 37 odd"));
        QCOMPARE(h.vm->selectedIndex(), expected.indexOf(selected));
        QCOMPARE(list->data(list->index(expected.indexOf(selected)), HistoryListModel::IsSelectedRole), QVariant(true));

        // A copy saved while the order runs: the save waits for it, and the
        // order listed is over the clips with the copy.
        held = true;
        before = orders;
        h.vm->setSearchQuery(QStringLiteral("odd"));
        QTRY_VERIFY(orders > before);
        QVERIFY(h.vm->isOrdering());
        held = false;
        h.add(Clip(QStringLiteral("a new odd one")).at(march(3)));
        QTRY_COMPARE(h.listed().value(0), QStringLiteral("a new odd one"));
        QTRY_VERIFY(!h.vm->isOrdering());
        expected = hitsNewestFirst(QStringLiteral("odd"), storedNewestFirst(h));
        QCOMPARE(rowIds(*list), expected);
        QCOMPARE(h.selectedText(), QStringLiteral("clip 37 odd"));
        QCOMPARE(h.vm->selectedIndex(), expected.indexOf(selected));
        QCOMPARE(resets.size(), 0);
    }

    // An opening whose order is worked out off the main thread lists its
    // first rows at once and the rest when the order is in; a new sort keeps
    // the rows shown and the selection until then; an opening on a search
    // shows the loading look until its hits are in, never an empty result.
    void anOpeningWhoseOrderIsWorkedOutListsItsFirstRowsAndKeepsTheSelection()
    {
        HistoryHarness h;
        constexpr int clips = 150;
        storeNumberedClips(h, clips);
        HistoryListModel *list = h.vm->items();
        QSignalSpy resets(list, &QAbstractItemModel::modelReset);
        {
            // The search texts land after these orders (their landing waits
            // for an order under way to stop, which a held one never does).
            const auto textsHeld = std::make_shared<std::atomic<bool>>(true);
            h.vm->setSearchBuildHook([textsHeld] {
                while (*textsHeld)
                    QThread::msleep(1);
            });
            const auto releaseTexts = qScopeGuard([textsHeld] { *textsHeld = false; });
            HeldOrders hold(*h.vm);
            std::atomic<bool> &held = hold.held;
            std::atomic<int> &orders = hold.orders;
            listByIndex(h);
            QTRY_VERIFY(orders > 0);
            QVERIFY(h.vm->isOrdering());
            QTRY_VERIFY(h.vm->historyReady());
            QVERIFY(!h.vm->isLoading());
            QCOMPARE(list->count(), 100);
            QCOMPARE(h.vm->items()->itemAt(0)->preview(), QStringLiteral("clip 149"));
            QCOMPARE(h.vm->items()->itemAt(99)->preview(), QStringLiteral("clip 50"));
            held = false;
            QTRY_VERIFY(!h.vm->isOrdering());
            QCOMPARE(list->count(), clips);
            QCOMPARE(h.listed().last(), QStringLiteral("clip 0"));
            h.vm->setSelectedIndex(120);
            QCOMPARE(h.selectedText(), QStringLiteral("clip 29"));
            QCOMPARE(list->data(list->index(120), HistoryListModel::IsSelectedRole), QVariant(true));

            // A new sort: the rows stay as they were until its order is in.
            held = true;
            const int before = orders;
            h.vm->setSortAscending(true);
            QTRY_VERIFY(orders > before);
            QCOMPARE(list->count(), clips);
            QCOMPARE(h.vm->items()->itemAt(0)->preview(), QStringLiteral("clip 149"));
            QCOMPARE(h.vm->selectedIndex(), 120);
            QVERIFY(!h.vm->isLoading());
            held = false;
            QTRY_COMPARE(h.listed().first(), QStringLiteral("clip 0"));
            QCOMPARE(h.selectedText(), QStringLiteral("clip 29"));
            QCOMPARE(h.vm->selectedIndex(), 29);
            h.vm->setSortAscending(false);
            QTRY_COMPARE(h.listed().first(), QStringLiteral("clip 149"));
            QCOMPARE(resets.size(), 0);
            h.vm->setOrderHook({});
        }

        // Opened on a search: the loading look until its hits are in.
        const QList<QUuid> hits = hitsNewestFirst(QStringLiteral("clip 14"), storedNewestFirst(h));
        QVERIFY(!hits.isEmpty());
        h.tester.reset();
        h.vm = std::make_unique<MainWindowViewModel>(&h.context);
        HeldOrders hold(*h.vm);
        h.vm->setSearchQuery(QStringLiteral("clip 14"));
        listByIndex(h);
        QTRY_VERIFY(hold.orders > 0);
        QCOMPARE(h.vm->items()->count(), 0);
        QVERIFY(h.vm->isLoading());
        hold.held = false;
        QTRY_VERIFY(!h.vm->isLoading());
        QCOMPARE(rowIds(*h.vm->items()), hits);
    }

    // Typed before the search's texts are read: the loading look (never an
    // empty result), then the hits once they are in.
    void aSearchBeforeTheTextsAreReadShowsTheLoadingLook()
    {
        HistoryHarness h;
        h.add(Clip(QStringLiteral("alpha")).at(march(1)));
        h.add(Clip(QStringLiteral("beta")).at(march(2)));
        std::atomic<bool> held = true;
        h.vm->setSearchBuildHook([&held] {
            while (held)
                QThread::msleep(1);
        });
        const auto release = qScopeGuard([&held] { held = false; });
        listByIndex(h);
        QTRY_VERIFY(h.vm->historyReady());
        QCOMPARE(h.listed(), (QStringList{"beta", "alpha"}));
        h.vm->setSearchQuery(QStringLiteral("alp"));
        h.vm->filterItems();
        QVERIFY(h.vm->isLoading());
        QCOMPARE(h.vm->items()->count(), 0);
        held = false;
        QTRY_VERIFY(!h.vm->isLoading());
        QCOMPARE(h.listed(), QStringList{"alpha"});
        QVERIFY(h.vm->historyReady());
    }

    // The search's texts are packed as their blocks fill and at the let-go,
    // and searched so: searches before and after the let-go find,
    // score and highlight what the weighted search finds, also after clips
    // were added, edited (text and tags) and deleted while packed.
    void packedSearchTextsSearchAsBefore()
    {
        HistoryHarness h;
        const QList<ClipboardItemPtr> old = storeSearchMix(h);
        listByIndex(h);
        QTRY_VERIFY(h.vm->index().isSearchReady());
        QTRY_VERIFY(h.vm->historyReady());
        const QStringList queries{"e", "report", "needle 17", "grüße", "work", "pdf", "ocr rep", "zeta", "tagged-old",
                                  "xyz"};
        auto searchAll = [&] {
            for (const QString &q : queries) {
                h.vm->setSearchQuery(QString());
                h.vm->filterItems();
                QTRY_VERIFY(h.vm->items()->count() > 0 && !h.vm->isOrdering());
                // The rows drawn are read by id, a page at a time.
                searchesAsTheWeightedSearch(h, q, false);
                if (QTest::currentTestFailed())
                    return;
            }
        };
        searchAll();
        if (QTest::currentTestFailed())
            return;
        // The full blocks were packed as they filled, before any let-go.
        QTRY_VERIFY(h.vm->index().isSearchPacked() && !h.vm->index().isPacking());
        h.vm->setSearchQuery(QStringLiteral("report"));
        h.vm->releaseLoadedHistory();
        QVERIFY(h.vm->index().isSearchReady());
        QVERIFY2(h.vm->index().searchMemoryBytes() < h.vm->index().packedSearchClearBytes(),
                 qPrintable(QStringLiteral("%1 bytes held for %2 packed")
                                .arg(h.vm->index().searchMemoryBytes())
                                .arg(h.vm->index().packedSearchClearBytes())));
        QVERIFY2(h.vm->index().packedSearchBytes() < h.vm->index().packedSearchClearBytes() / 2,
                 qPrintable(QStringLiteral("%1 → %2 bytes")
                                .arg(h.vm->index().packedSearchClearBytes())
                                .arg(h.vm->index().packedSearchBytes())));

        // Saves while packed: a new clip, old clips edited and deleted.
        const qsizetype clips = h.vm->index().count();
        h.add(Clip(QStringLiteral("zeta report, copied while packed")).at(march(20)));
        {
            ModelContext edit(*h.store.container);
            edit.find<ClipboardItem>(old[0]->id())->setTags({});
            edit.find<ClipboardItem>(old[1]->id())->setTags({QStringLiteral("work"), QStringLiteral("zeta")});
            edit.find<ClipboardItem>(old[2]->id())->setPreview(QStringLiteral("Zeta title"));
            edit.remove(edit.find<ClipboardItem>(old[3]->id()));
            edit.remove(edit.find<ClipboardItem>(old[4]->id()));
            edit.save();
        }
        QTRY_COMPARE(h.vm->index().count(), clips - 1);

        // Opened again: a search is ordered over the packed texts, with no
        // wait for them.
        h.vm->setup();
        h.vm->setSearchQuery(QStringLiteral("zeta"));
        h.vm->filterItems();
        QVERIFY(h.vm->index().isSearchReady());
        QTRY_VERIFY(!h.vm->isLoading() && !h.vm->isOrdering());
        QVERIFY(h.vm->index().isSearchPacked());
        QCOMPARE(rowIds(*h.vm->items()), hitsNewestFirst(QStringLiteral("zeta"), storedNewestFirst(h)));
        QCOMPARE(h.vm->items()->count(), 3);
        searchAll();
        QVERIFY(h.vm->index().isSearchPacked());
        QVERIFY(!h.vm->index().isSearchDamaged());
    }

    // A packed block that cannot be decompressed (no memory, damaged data)
    // has the search's texts read from the store again: nothing is lost, and
    // the search waits for them rather than list what it missed.
    void aBlockThatCannotBeDecompressedReadsTheTextsAgain()
    {
        HistoryHarness h;
        storeSearchMix(h);
        listByIndex(h);
        QTRY_VERIFY(h.vm->index().isSearchReady());
        h.vm->releaseLoadedHistory();
        QTRY_VERIFY(h.vm->index().isSearchPacked() && !h.vm->index().isPacking());
        h.add(Clip(QStringLiteral("zeta report, copied while packed")).at(march(20)));
        std::atomic<int> failed = 0;
        h.vm->index().setDecompressHook([&failed] { return failed.fetch_add(1) > 0; });
        const auto unhook = qScopeGuard([&h] { h.vm->index().setDecompressHook({}); });
        QSignalSpy ready(&h.vm->index(), &HistoryIndex::searchReady);
        h.vm->setup();
        h.vm->setSearchQuery(QStringLiteral("report"));
        h.vm->filterItems();
        QVERIFY(ready.wait(30000));
        QVERIFY(failed > 0);
        QTRY_VERIFY(h.vm->index().isSearchReady() && !h.vm->isLoading() && !h.vm->isOrdering());
        QVERIFY(!h.vm->index().isSearchDamaged());
        searchesAsTheWeightedSearch(h, QStringLiteral("report"), false);
        searchesAsTheWeightedSearch(h, QStringLiteral("needle 17"), false);
    }

    // The search over packed texts gives the hits, scores and highlight
    // ranges of the same texts in the clear, whatever order the searched
    // slots come in: the history's order, turned round (a sort the other
    // way), shuffled across the blocks (another sort), a filter, and long
    // texts (in blocks of their own).
    void packedTextsSearchAsTheClearOnes_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("query");
        for (const char *order : {"slots", "reversed", "shuffled", "filter", "filter shuffled"})
            for (const char *query : {"e", "needle 17", "grüße", "work", "long", "zq"})
                QTest::newRow(qPrintable(QStringLiteral("%1, \"%2\"").arg(QLatin1String(order), QString::fromUtf8(query))))
                    << QString::fromLatin1(order) << QString::fromUtf8(query);
    }
    void packedTextsSearchAsTheClearOnes()
    {
        QFETCH(QString, order);
        QFETCH(QString, query);
        constexpr quint32 count = 6000;
        std::vector<QByteArray> contents(count);
        std::vector<QByteArray> previews(count);
        const QByteArray longText = QByteArray("a long text, in a block of its own ").repeated(2000);
        auto fill = [&](IndexSearch &search) {
            for (quint32 slot = 0; slot < count; ++slot) {
                contents[slot] = QStringLiteral("Note %1: the needle %2, Grüße ").arg(slot).arg(slot % 250).toUtf8()
                                 + QByteArray("word").append(QByteArray::number(slot * 7919 % 10007)).append(' ')
                                       .repeated(10 + int(slot % 23));
                previews[slot] = contents[slot].left(60);
                StoreReader::SearchRow row;
                row.row = slot + 1;
                row.preview = previews[slot];
                if (slot % 5 == 0)
                    row.tagsJson = slot % 10 == 0 ? QByteArrayView("[\"work\",\"Zq\"]") : QByteArrayView("[\"work\"]");
                if (slot % 3 == 0)
                    row.sourceAppName = QByteArrayView("Firework");
                if (slot % 400 == 7)
                    contents[slot] = longText + contents[slot];
                row.content = contents[slot];
                search.set(slot, ClipboardType::plainText, row);
            }
        };
        IndexSearch clear;
        IndexSearch packed;
        fill(clear);
        fill(packed);
        const std::atomic<bool> cancelled = false;
        packed.packFilled(1, cancelled);
        QVERIFY(packed.isPacked());
        QVERIFY(packed.packedClearBytes() > 4 * (qint64(256) << 10));  // several blocks
        QVERIFY(packed.memoryBytes() < clear.memoryBytes() / 2);

        std::vector<quint32> slots;
        for (quint32 slot = 0; slot < count; ++slot)
            if (!order.startsWith(QLatin1String("filter")) || slot % 3 != 1)
                slots.push_back(slot);
        if (order == QLatin1String("reversed"))
            std::reverse(slots.begin(), slots.end());
        if (order.endsWith(QLatin1String("shuffled"))) {
            std::mt19937 random(66);
            std::shuffle(slots.begin(), slots.end(), random);
        }
        const FuzzySearch::Query q(FuzzySearch::lowercased(query));
        const std::vector<FuzzySearch::ScoredHit> expected = clear.search(q, slots);
        const std::vector<FuzzySearch::ScoredHit> got = packed.search(q, slots);
        QVERIFY(!packed.isDamaged());
        QCOMPARE(got.size(), expected.size());
        QVERIFY(!expected.empty());
        for (size_t i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].position, expected[i].position);
            QCOMPARE(got[i].score, expected[i].score);
            const quint32 slot = slots[size_t(got[i].position)];
            QCOMPARE(packed.matchRanges(q, slot), clear.matchRanges(q, slot));
        }
        // Deleted and set again while packed: the values of those let go
        // are given back, the new texts (in the clear) searched with the rest.
        for (IndexSearch *search : {&clear, &packed}) {
            for (quint32 slot = 0; slot < count; slot += 7)
                search->remove(slot);
            for (quint32 slot = 0; slot < count; slot += 14) {
                const QByteArray text = "set again: a long work note, needle 17 " + QByteArray::number(slot);
                StoreReader::SearchRow row;
                row.row = slot + 1;
                row.preview = text;
                row.tagsJson = "[\"Zq\"]";
                row.content = text;
                search->set(slot, ClipboardType::plainText, row);
            }
        }
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](quint32 slot) { return slot % 7 == 0 && slot % 14 != 0; }),
                    slots.end());
        const std::vector<FuzzySearch::ScoredHit> afterClear = clear.search(q, slots);
        const std::vector<FuzzySearch::ScoredHit> afterPacked = packed.search(q, slots);
        QCOMPARE(afterPacked.size(), afterClear.size());
        for (size_t i = 0; i < afterPacked.size(); ++i) {
            QCOMPARE(afterPacked[i].position, afterClear[i].position);
            QCOMPARE(afterPacked[i].score, afterClear[i].score);
        }
    }

    // A clean-up that deletes most of a long history (the oldest clips, whose
    // texts are packed) leaves the texts still held where they are: the next
    // clip saved decompresses no block (a copy of every row in the clear held
    // the main thread for 0.8 s at 150,000 clips), the packed blocks emptied
    // are let go, and the rows left search as the same rows in the clear.
    void deletingMostPackedTextsDecompressesNothingWhenTheNextClipIsSet()
    {
        constexpr quint32 count = 24000;
        constexpr quint32 deleted = 21600;  // the oldest nine in ten
        std::vector<QByteArray> contents(count + 1);
        auto set = [&](IndexSearch &search, quint32 slot) {
            contents[slot] = QStringLiteral("Note %1, needle %2: ").arg(slot).arg(slot % 97).toUtf8()
                             + QByteArray("word").append(QByteArray::number(slot * 7919 % 10007)).append(' ').repeated(60);
            StoreReader::SearchRow row;
            row.row = slot + 1;
            row.preview = QByteArrayView(contents[slot]).first(60);
            row.tagsJson = slot % 5 == 0 ? QByteArrayView("[\"work\"]") : QByteArrayView();
            row.content = contents[slot];
            search.set(slot, ClipboardType::plainText, row);
        };
        IndexSearch clear;
        IndexSearch packed;
        for (quint32 slot = 0; slot < count; ++slot) {
            set(clear, slot);
            set(packed, slot);
        }
        const std::atomic<bool> cancelled = false;
        packed.packFilled(1, cancelled);
        QVERIFY(packed.isPacked());
        const qint64 packedBefore = packed.packedBytes();
        QVERIFY(packed.packedClearBytes() > (qint64(12) << 20));  // well past what is copied again at once

        for (IndexSearch *search : {&clear, &packed})
            for (quint32 slot = 0; slot < deleted; ++slot)
                search->remove(slot);
        QVERIFY(!packed.isDamaged());
        // The blocks whose rows all went are let go.
        QVERIFY2(packed.packedBytes() < packedBefore / 4,
                 qPrintable(QStringLiteral("%1 of %2 bytes still packed").arg(packed.packedBytes()).arg(packedBefore)));

        std::atomic<int> decompressed = 0;
        packed.setDecompressHook([&decompressed] {
            ++decompressed;
            return true;
        });
        set(clear, count);
        set(packed, count);
        QCOMPARE(decompressed.load(), 0);
        packed.setDecompressHook({});

        std::vector<quint32> slots;
        for (quint32 slot = deleted; slot <= count; ++slot)
            slots.push_back(slot);
        for (const char *query : {"needle 17", "work", "word42", "zq"}) {
            const FuzzySearch::Query q(FuzzySearch::lowercased(QString::fromLatin1(query)));
            const std::vector<FuzzySearch::ScoredHit> expected = clear.search(q, slots);
            const std::vector<FuzzySearch::ScoredHit> got = packed.search(q, slots);
            QCOMPARE(got.size(), expected.size());
            for (size_t i = 0; i < got.size(); ++i) {
                QCOMPARE(got[i].position, expected[i].position);
                QCOMPARE(got[i].score, expected[i].score);
            }
        }
        QVERIFY(!packed.isDamaged());
    }

    // An opening that waits for the index lists it on a turn after the one
    // that takes it in: a copy and a deletion saved in between are in the
    // list, which shows the loading look until then (never an empty list).
    void savesBetweenTheIndexLandingAndTheListingAreListed()
    {
        HistoryHarness h;
        const ClipboardItemPtr gone = h.add(Clip(QStringLiteral("gone")).at(march(1)));
        h.add(Clip(QStringLiteral("kept")).at(march(2)));
        QSemaphore go;
        h.vm->index().setBuildHook([&go] { go.acquire(); });
        const auto release = qScopeGuard([&go] { go.release(); });
        listByIndex(h);
        QVERIFY(h.vm->isLoading());
        bool loadingAfterTheSaves = false;
        // Runs after the view model's own reaction to the landing.
        connect(&h.vm->index(), &HistoryIndex::built, &h.vm->index(), [&] {
            const ClipboardItemPtr selected = h.vm->selectedItem();
            ModelContext other(*h.store.container);
            other.remove(other.find<ClipboardItem>(gone->id()));
            other.insert(makeClip(Clip(QStringLiteral("copied")).at(march(3))));
            other.save();
            loadingAfterTheSaves = h.vm->isLoading() && h.vm->items()->count() == 0 && !selected;
        });
        go.release();
        QTRY_VERIFY(h.vm->historyReady());
        QVERIFY(loadingAfterTheSaves);
        QTRY_VERIFY(!h.vm->isLoading());
        QCOMPARE(h.listed(), (QStringList{"copied", "kept"}));
        QCOMPARE(h.selectedText(), QStringLiteral("copied"));
        QCOMPARE(h.vm->index().count(), 2);
    }

    // A collection's members and count over the index are exactly the
    // clips its own matcher picks from the stored clips, for every kind of
    // condition, and stay so as clips change.
    void aCollectionOverTheIndexHoldsWhatItsMatcherPicks()
    {
        const QDateTime now = march(10);
        Clock::setNowFunction([now] { return now; });
        const auto restore = qScopeGuard([] { Clock::setNowFunction({}); });
        IndexHarness h;
        const QList<ClipboardItemPtr> clips{
            h.add(Clip(QStringLiteral("Alpha note")).at(march(9)).from(QStringLiteral("Mail")).tagged({QStringLiteral("work")})),
            h.add(Clip(QStringLiteral("shot.png")).of(ClipboardType::image).at(march(8)).from(QStringLiteral("Zed"))),
            // Exactly 7 calendar days back, and a second before that.
            h.add(Clip(QStringLiteral("https://beta.example")).of(ClipboardType::link).at(march(3)).from(QStringLiteral("Zed"))),
            h.add(Clip(QStringLiteral("old ALPHA")).at(march(3).addSecs(-1))),
            h.add(Clip(QStringLiteral("Äpfel und Birnen")).of(ClipboardType::richText).at(march(9))
                      .from(QStringLiteral("Mail")).tagged({QStringLiteral("home"), QStringLiteral("work")})),
            // The word lies beyond the preview's 200 characters.
            h.add(Clip(QStringLiteral("y").repeated(250) + QStringLiteral(" needle")).at(march(9)).from(QStringLiteral("Mail"))),
            h.add(Clip(QStringLiteral("#112233")).of(ClipboardType::color).at(march(9)).tagged({QStringLiteral("Work")})),
        };
        QVERIFY(h.build());
        struct Case {
            const char *name;
            std::optional<QString> type, app, tag, text;
            std::optional<qint64> daysBack;
            QList<QUuid> manual;
        };
        const QUuid gone = QUuid::createUuid();
        const QString none;
        const QList<Case> cases{
            {"nothing set: every clip", {}, {}, {}, {}, {}, {}},
            {"by hand only", {}, {}, {}, {}, {}, {clips[2]->id()}},
            {"by hand, the clip gone", {}, {}, {}, {}, {}, {gone}},
            {"image plus a text by hand", QStringLiteral("image"), {}, {}, {}, {}, {clips[0]->id()}},
            {"a type no clip can have", QStringLiteral("bogus"), {}, {}, {}, {}, {}},
            {"link", QStringLiteral("link"), {}, {}, {}, {}, {}},
            {"app", {}, QStringLiteral("Mail"), {}, {}, {}, {}},
            {"an app no clip has", {}, QStringLiteral("Nobody"), {}, {}, {}, {}},
            {"tag, case kept", {}, {}, QStringLiteral("work"), {}, {}, {}},
            {"text in capitals", {}, {}, {}, QStringLiteral("ALPHA"), {}, {}},
            {"text outside ASCII", {}, {}, {}, QStringLiteral("äPFEL"), {}, {}},
            {"text beyond the preview", {}, {}, {}, QStringLiteral("needle"), {}, {}},
            {"seven days back", {}, {}, {}, {}, 7, {}},
            {"zero days back", {}, {}, {}, {}, 0, {}},
            {"an empty text only", {}, {}, {}, none, {}, {}},
            {"every filter", QStringLiteral("plainText"), QStringLiteral("Mail"), QStringLiteral("work"),
             QStringLiteral("note"), 7, {}},
            {"filters and one by hand", {}, QStringLiteral("Mail"), {}, QStringLiteral("u"), 7, {clips[3]->id()}},
        };
        QList<SmartCollectionPtr> collections;
        for (const Case &c : cases) {
            auto collection = std::make_shared<SmartCollection>(QUuid::createUuid(), QString::fromLatin1(c.name),
                                                                QStringLiteral("folder"), QStringLiteral("#FF0000"), now,
                                                                c.type, c.app, c.tag, c.text, c.daysBack);
            if (!c.manual.isEmpty())
                collection->setManualItemIDs(c.manual);
            collections.append(collection);
        }
        auto stored = [&h] {
            ModelContext other(*h.store.container);
            return other.fetch(FetchDescriptor<ClipboardItem>());
        };
        auto idsOf = [](const QList<ClipboardItemPtr> &items) {
            QSet<QUuid> out;
            for (const ClipboardItemPtr &item : items)
                out.insert(item->id());
            return out;
        };
        auto check = [&](const char *when) {
            const QList<ClipboardItemPtr> all = stored();
            QList<HistoryIndex::CollectionRule> rules;
            for (const SmartCollectionPtr &c : collections)
                rules.append(HistoryIndex::CollectionRule(*c));
            QSignalSpy counted(&h.index, &HistoryIndex::collectionsCounted);
            h.index.countCollections(rules);  // after a change, counted again already
            if (h.index.isCounting())
                QVERIFY(counted.wait(30000));
            for (qsizetype i = 0; i < cases.size(); ++i) {
                const QByteArray what = QByteArray(when) + ": " + cases[i].name;
                const QSet<QUuid> expected = idsOf(collections[i]->filter(all));
                const QList<QUuid> members = h.index.membersOf(rules[i]);
                QVERIFY2(QSet<QUuid>(members.cbegin(), members.cend()) == expected && members.size() == expected.size(),
                         what.constData());
                HistoryIndex::Query q;
                q.collection = rules[i];
                const QList<QUuid> listed = h.index.order(q, h.index.count());
                QVERIFY2(QSet<QUuid>(listed.cbegin(), listed.cend()) == expected && listed.size() == expected.size(),
                         what.constData());
                QVERIFY2(h.index.collectionCount(rules[i]) == std::optional<int>(int(expected.size())), what.constData());
                // The same rule counted as an editor's draft, with its clips added by hand that are held.
                QSignalSpy draft(&h.index, &HistoryIndex::draftCounted);
                h.index.countDraft(rules[i]);
                QVERIFY2(draft.wait(30000), what.constData());
                const QSet<QUuid> byHand(rules[i].manual.cbegin(), rules[i].manual.cend());
                QVERIFY2(draft.first() == (QVariantList{int(expected.size()), int((byHand & idsOf(all)).size())}),
                         what.constData());
            }
        };
        check("built");
        if (QTest::currentTestFailed())
            return;
        // A preview rewritten, a clip tagged, one deleted and one copied: each
        // is answered anew and moves the counts by itself, nothing is counted
        // again, the others' previews are not read again.
        const QList<std::pair<const char *, std::function<void()>>> saves{
            {"a preview rewritten",
             [&] { h.change(clips[3]->id(), [](ClipboardItem &c) { c.setPreview(QStringLiteral("old beta")); }); }},
            {"a clip tagged", [&] { h.change(clips[6]->id(), [](ClipboardItem &c) { c.setTags({QStringLiteral("work")}); }); }},
            {"a clip deleted", [&] { h.remove(clips[0]->id()); }},
            {"a clip copied",
             [&] {
                 h.add(Clip(QStringLiteral("another alpha note, Äpfel")).at(march(10)).from(QStringLiteral("Mail"))
                           .tagged({QStringLiteral("work")}));
             }},
            {"a recent clip deleted", [&] { h.remove(clips[1]->id()); }},
            {"a clip added by hand deleted", [&] { h.remove(clips[2]->id()); }},
            {"a copy from an app no clip had",
             [&] { h.add(Clip(QStringLiteral("hello")).at(march(10)).from(QStringLiteral("Nobody"))); }},
        };
        for (const auto &[when, save] : saves) {
            save();
            QVERIFY2(!h.index.isCounting(), when);
            check(when);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Every text is held whole, however long (a note of 300 KB, a rich text
    // of 60 KB of RTF): a search finds a match at its very end as the
    // weighted search does, with its score and highlights, and reads nothing
    // from the store (its file is moved away for the searches), over texts
    // in the clear and packed.
    void aSearchReadsNothingFromTheStore_data()
    {
        QTest::addColumn<QString>("query");
        for (const char *q : {"needle", "e", "last words", "better", "zq", "ndl", "grüße"})
            QTest::newRow(q) << QString::fromUtf8(q);
    }
    void aSearchReadsNothingFromTheStore()
    {
        QFETCH(QString, query);
        IndexHarness h;
        h.add(Clip(QStringLiteral("lorem ipsum dolor ").repeated(17000) + QStringLiteral("the needle, last words")).at(march(1)));
        QByteArray rtf = longRtf(60 << 10);
        rtf.insert(rtf.size() - 1, "zq needle\\par\n");
        h.add(Clip(QString::fromLatin1(rtf)).of(ClipboardType::richText).at(march(2)));
        h.add(Clip(QStringLiteral("a short needle")).at(march(3)));
        h.add(Clip(QStringLiteral("Grüße, last words")).at(march(4)).tagged({QStringLiteral("zq")}));
        QVERIFY(h.build());
        h.index.setKeepsSearchTexts(true);
        QTRY_VERIFY_WITH_TIMEOUT(h.index.isSearchReady(), 30000);
        const QList<ClipboardItemPtr> all = h.store.clips();
        const QList<FuzzySearchResult> expected = FuzzySearch::search(query, all);
        QVERIFY(!expected.isEmpty());

        const QString path = h.store.container->path();
        QStringList moved;
        const auto back = qScopeGuard([&moved] {
            for (const QString &file : moved)
                QFile::rename(file + QStringLiteral(".away"), file);
        });
        for (const QString &file : QStringList{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
            if (QFile::exists(file) && QFile::rename(file, file + QStringLiteral(".away")))
                moved.append(file);
        QVERIFY(!QFile::exists(path));

        auto searches = [&](const char *what) {
            HistoryIndex::Query q;
            q.search = query;
            QSignalSpy ordered(&h.index, &HistoryIndex::ordered);
            h.index.orderLater(q, h.index.count());
            QVERIFY2(ordered.wait(30000), what);
            QVERIFY2(ordered.first().first().value<QList<QUuid>>() == hitsNewestFirst(query, all), what);
            QList<HistoryIndex::SearchHit> best;
            h.index.order(q, 0, &best);
            QCOMPARE(best.size(), expected.size());
            for (qsizetype i = 0; i < expected.size(); ++i) {
                QVERIFY2(best[i].id == expected[i].item->id() && best[i].score == expected[i].score, what);
                QVERIFY2(h.index.matchRanges(query, best[i].id) == expected[i].matchRanges, what);
            }
        };
        searches("in the clear");
        if (QTest::currentTestFailed())
            return;
        h.index.packSearchTexts();
        QTRY_VERIFY_WITH_TIMEOUT(h.index.isSearchPacked() && !h.index.isPacking(), 30000);
        searches("packed");
    }

    // A search over a history of several thousand clips hands over its
    // first page before the whole order, as the whole order begins: the
    // newest hits, also when old clips were copied again since (their slots
    // lie among the oldest), and the oldest first the other way round; the
    // whole order is the weighted search's hits in the list's order.
    void aSearchHandsItsFirstPageOverFirst()
    {
        IndexHarness h;
        QList<ClipboardItemPtr> clips;
        {
            ModelContext other(*h.store.container);
            for (int i = 0; i < 9000; ++i) {
                clips.append(makeClip(Clip(QStringLiteral("note %1, %2").arg(i).arg(i % 3 ? QStringLiteral("alpha") : QStringLiteral("beta report")))
                                          .at(march(1).addSecs(60 * i))));
                other.insert(clips.last());
            }
            other.save();
        }
        // Copied again: the newest clips, in the oldest slots.
        for (const int i : {4, 40, 400})
            h.change(clips[i]->id(), [i](ClipboardItem &c) { c.setTimestamp(march(9).addSecs(i)); });
        h.change(clips[41]->id(), [](ClipboardItem &c) { c.setTimestamp(march(1).addSecs(-60)); });
        QVERIFY(h.build());
        h.index.setKeepsSearchTexts(true);
        QTRY_VERIFY_WITH_TIMEOUT(h.index.isSearchReady(), 30000);
        h.index.setFirstPageWorth(0);
        // One search thread: the pieces are done in turn, the first page is known early.
        SearchThreads::setThreadLimit(1);
        const auto threads = qScopeGuard([] { SearchThreads::setThreadLimit(0); });
        const QList<ClipboardItemPtr> all = h.store.clips();
        for (const char *query : {"beta", "e", "note 4", "alpha 3"}) {
            for (const bool ascending : {false, true}) {
                const QByteArray what = QByteArray(query) + (ascending ? ", oldest first" : ", newest first");
                HistoryIndex::Query q;
                q.search = QString::fromUtf8(query);
                q.ascending = ascending;
                QList<QUuid> expected = hitsNewestFirst(q.search, all);
                if (ascending)
                    std::reverse(expected.begin(), expected.end());
                QSignalSpy first(&h.index, &HistoryIndex::orderedFirst);
                QSignalSpy ordered(&h.index, &HistoryIndex::ordered);
                h.index.orderLater(q, h.index.count(), 30);
                QVERIFY2(ordered.wait(30000), what.constData());
                QVERIFY2(ordered.first().first().value<QList<QUuid>>() == expected, what.constData());
                QVERIFY2(first.size() == 1, what.constData());
                QVERIFY2(first.first().first().value<QList<QUuid>>() == expected.mid(0, 30), what.constData());
            }
        }
        // However many threads, a first page handed over is the whole order's.
        SearchThreads::setThreadLimit(0);
        for (const SortOption sort : {SortOption::copyTime, SortOption::numberOfCopies, SortOption::type}) {
            HistoryIndex::Query q;
            q.search = QStringLiteral("e");
            q.sort = sort;
            QSignalSpy first(&h.index, &HistoryIndex::orderedFirst);
            QSignalSpy ordered(&h.index, &HistoryIndex::ordered);
            h.index.orderLater(q, h.index.count(), 30);
            QVERIFY(ordered.wait(30000));
            const QList<QUuid> whole = ordered.first().first().value<QList<QUuid>>();
            QCOMPARE(whole, h.index.order(q, h.index.count()));
            QVERIFY(first.size() <= 1);
            if (!first.isEmpty())
                QCOMPARE(first.first().first().value<QList<QUuid>>(), whole.mid(0, 30));
        }
    }

    void withoutAStoreFileNothingIsBuilt()
    {
        HistoryIndex index;
        QVERIFY(!index.build());
        QVERIFY(!index.isBuilt());
        QCOMPARE(index.count(), 0);
    }
};

QB_TEST(TestHistoryIndex)
#include "tst_historyindex.moc"
