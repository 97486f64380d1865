#include "HistoryTestSupport.h"
#include "TestSupport.h"

#include "HistoryLoader.h"
#include "ModelContainer.h"

using namespace historytest;

namespace {

// A loader over a fresh store that hears of every save, as the window wires it.
struct LoaderHarness : CaptureHarness {
    ModelContext context{*store.container};
    HistoryLoader loader;
    QString error;

    LoaderHarness()
    {
        QObject::connect(store.container.get(), &ModelContainer::didSave, &loader,
                         [this](const ModelChanges &changes) { loader.noteSaved(changes); });
    }
    ClipboardItemPtr add(const Clip &c)
    {
        ModelContext other(*store.container);
        const ClipboardItemPtr clip = makeClip(c);
        other.insert(clip);
        other.save();
        return clip;
    }
    HistoryLoader::Load load() { return loader.load(context, &error); }
    QStringList loaded() const { return texts(loader.items()); }
};

} // namespace

// The history as read from the store: the whole of it first, then only what
// was saved since, newest first, with the counts following.
class TestHistoryLoader : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsOnlyWhatChangedSinceTheLastLoad()
    {
        LoaderHarness h;
        h.add(Clip(QStringLiteral("old")).at(march(1)));
        const ClipboardItemPtr pinned = h.add(Clip(QStringLiteral("pinned")).at(march(2)).pin());
        QVERIFY(h.loader.storeChanged());
        QCOMPARE(h.load(), HistoryLoader::Load::Full);
        QCOMPARE(h.loaded(), (QStringList{"pinned", "old"}));
        QCOMPARE(h.loader.pinnedCount(), 1);
        QVERIFY(!h.loader.storeChanged());

        // A clip copied meanwhile goes in where its time puts it; a deleted one leaves.
        h.add(Clip(QStringLiteral("middle")).at(march(1, 18)));
        {
            ModelContext other(*h.store.container);
            other.remove(other.find<ClipboardItem>(pinned->id()));
            other.save();
        }
        QVERIFY(h.loader.storeChanged());
        QCOMPARE(h.load(), HistoryLoader::Load::Partial);
        QCOMPARE(h.loaded(), (QStringList{"middle", "old"}));
        QCOMPARE(h.loader.pinnedCount(), 0);
        QTRY_VERIFY(h.loader.kindCountsReady());
        QCOMPARE(h.loader.kindCountOf(QBContentKind::text), 2);
        QVERIFY(h.loader.item(pinned->id()) == nullptr);
    }

    void afterLettingGoTheNextLoadReadsEverything()
    {
        LoaderHarness h;
        h.add(Clip(QStringLiteral("one")));
        QCOMPARE(h.load(), HistoryLoader::Load::Full);
        QTRY_VERIFY(h.loader.kindCountsReady());
        h.loader.release();
        QVERIFY(h.loader.isReleased());
        QVERIFY(h.loader.items().isEmpty());
        // The counts shown stay until the next load.
        QCOMPARE(h.loader.kindCountOf(QBContentKind::text), 1);
        h.loader.resume();
        QCOMPARE(h.load(), HistoryLoader::Load::Full);
        QCOMPARE(h.loaded(), QStringList{"one"});
    }

    void aFailedLoadKeepsTheClipsAndReadsEverythingNextTime()
    {
        LoaderHarness h;
        h.add(Clip(QStringLiteral("kept")));
        QCOMPARE(h.load(), HistoryLoader::Load::Full);
        h.add(Clip(QStringLiteral("new")).at(QDateTime::currentDateTime().addSecs(5)));
        h.store.container->connection()->exec("ALTER TABLE ZCLIPBOARDITEM RENAME TO ZGONE");
        QCOMPARE(h.load(), HistoryLoader::Load::Failed);
        QVERIFY(!h.error.isEmpty());
        QCOMPARE(h.loaded(), QStringList{"kept"});
        h.store.container->connection()->exec("ALTER TABLE ZGONE RENAME TO ZCLIPBOARDITEM");
        QCOMPARE(h.load(), HistoryLoader::Load::Full);
        QCOMPARE(h.loaded(), (QStringList{"new", "kept"}));
    }
};

QB_TEST(TestHistoryLoader)
#include "tst_loader.moc"
