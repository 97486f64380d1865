#include "TestSupport.h"

#include "StoreTestSupport.h"

#include "StoreConnection.h"
#include "StoreError.h"
#include "StoreReader.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QThread>

#include <SQLiteCpp/Database.h>

#include <sqlite3.h>

#include <atomic>

Q_DECLARE_METATYPE(Predicate)

namespace {
using F = ClipboardItem::Fields;

const QDateTime base(QDate(2024, 5, 1), QTime(12, 0));
} // namespace

class TestModelStore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyFieldSurvivesSaveAndReopen()
    {
        TempStore store;
        ClipboardItem::Values v;
        v.timestamp = base;
        v.type = ClipboardType::image;
        v.content = QByteArray("\x89PNG\x00\x01", 6);
        // Texts come back as written, a leading byte-order mark included.
        v.preview = QStringLiteral("\uFEFFBild “1” – ünïcødé");
        v.sourceAppName = QStringLiteral("\uFEFFFiles");
        v.sourceAppBundleID = QString();  // present but empty
        v.sourceAppIcon = QByteArray("icon");
        v.sourceFileName = QStringLiteral("a.png");
        v.sourceFilePath = QStringLiteral("/tmp/a.png");
        v.fileExtension = QStringLiteral("png");
        v.size = 1234567;
        v.isPinned = true;
        v.tags = {QStringLiteral("Work"), QStringLiteral("x,y \"z\"")};
        v.expiresAt = base.addSecs(300);
        v.copyCount = 3;
        v.firstCopyDate = base.addSecs(1);
        v.lastCopyDate = base.addSecs(2);
        v.linkTitle = QStringLiteral("Title");
        v.linkDescription = QString();
        v.linkImageURL = QStringLiteral("https://example.com/i.png");
        v.linkImageData = QByteArray();  // present but empty
        v.imageTextContent = QString();
        v.ocrConfidence = 0.75f;
        v.ocrDetectedColors = QStringList{};
        v.ocrDetectedURLs = QStringList{QStringLiteral("https://a.example")};
        v.ocrCodeLanguage = QStringLiteral("swift");
        v.ocrProcessedDate = base.addSecs(3);
        v.ocrStatus = QStringLiteral("completed");
        v.ocrLinesData = QByteArray("[]");
        v.isTruncated = true;
        v.originalSize = 9999999;
        v.ckRecordID = QStringLiteral("ck");
        v.lastSyncDate = base.addSecs(4);
        v.deviceOrigin = QStringLiteral("other");
        v.syncStatus = QStringLiteral("synced");
        auto clip = std::make_shared<ClipboardItem>(v);
        clip->setMaskMode(QStringLiteral("listOnly"));
        clip->setExcludeFromSync(true);
        clip->setHideFromPopover(true);
        clip->setDeleteAfterPaste(true);
        clip->setSourceURL(QStringLiteral("https://page.example"));
        {
            ModelContext context(*store.container);
            context.insert(clip);
            context.save();
        }
        store.reopen();
        ModelContext context(*store.container);
        const auto all = context.fetch<ClipboardItem>();
        QCOMPARE(all.size(), 1);
        const auto &c = *all.first();
        QCOMPARE(c.id(), v.id);
        QCOMPARE(c.timestamp(), base);
        QCOMPARE(c.type(), QStringLiteral("image"));
        QCOMPARE(c.content(), v.content);
        QCOMPARE(c.preview(), v.preview);
        QCOMPARE(c.sourceAppName(), v.sourceAppName);
        QVERIFY(c.sourceAppBundleID().has_value());
        QCOMPARE(c.sourceAppBundleID()->size(), 0);
        QCOMPARE(c.sourceAppIcon(), v.sourceAppIcon);
        QCOMPARE(c.sourceFileName(), v.sourceFileName);
        QCOMPARE(c.sourceFilePath(), v.sourceFilePath);
        QCOMPARE(c.fileExtension(), v.fileExtension);
        QCOMPARE(c.size(), v.size);
        QCOMPARE(c.isPinned(), true);
        QCOMPARE(c.tags(), v.tags);
        QCOMPARE(c.expiresAt(), v.expiresAt);
        QCOMPARE(c.copyCount(), 3);
        QCOMPARE(c.firstCopyDate(), v.firstCopyDate);
        QCOMPARE(c.lastCopyDate(), v.lastCopyDate);
        QCOMPARE(c.linkTitle(), v.linkTitle);
        QVERIFY(c.linkDescription().has_value());
        QCOMPARE(c.linkImageURL(), v.linkImageURL);
        QVERIFY(c.linkImageData().has_value());
        QVERIFY(c.linkImageData()->isEmpty());
        QVERIFY(c.imageTextContent().has_value());
        QCOMPARE(c.ocrConfidence(), v.ocrConfidence);
        QCOMPARE(c.ocrDetectedColors(), v.ocrDetectedColors);
        QCOMPARE(c.ocrDetectedURLs(), v.ocrDetectedURLs);
        QCOMPARE(c.ocrCodeLanguage(), v.ocrCodeLanguage);
        QCOMPARE(c.ocrProcessedDate(), v.ocrProcessedDate);
        QCOMPARE(c.ocrStatus(), QStringLiteral("completed"));
        QCOMPARE(c.ocrLinesData(), v.ocrLinesData);
        QCOMPARE(c.isTruncated(), true);
        QCOMPARE(c.originalSize(), v.originalSize);
        QCOMPARE(c.maskMode(), std::optional<QString>(QStringLiteral("listOnly")));
        QVERIFY(c.excludeFromSync() && c.hideFromPopover() && c.deleteAfterPaste());
        QCOMPARE(c.sourceURL(), std::optional<QString>(QStringLiteral("https://page.example")));
        QCOMPARE(c.ckRecordID(), v.ckRecordID);
        QCOMPARE(c.lastSyncDate(), v.lastSyncDate);
        QCOMPARE(c.deviceOrigin(), QStringLiteral("other"));
        QCOMPARE(c.syncStatus(), QStringLiteral("synced"));
    }

    // Clips read on another thread and taken over by a context: newest first,
    // the context's own objects (lazy fields load from its store), a row it
    // already holds stays the same object, read again when saved elsewhere
    // since, and one it removed is left out.
    void recordsReadElsewhereAreTakenOver()
    {
        TempStore store;
        ModelContext writer(*store.container);
        const auto older = textClip(QStringLiteral("older"), base);
        const auto held = textClip(QStringLiteral("held"), base.addSecs(1));
        const auto removed = textClip(QStringLiteral("removed"), base.addSecs(2));
        const auto newest = textClip(QStringLiteral("newest"), base.addSecs(3));
        for (const auto &clip : {older, held, removed, newest})
            writer.insert(clip);
        writer.save();

        ModelContext context(*store.container);
        const auto mine = context.find<ClipboardItem>(held->id());
        context.remove(context.find<ClipboardItem>(removed->id()));
        held->setCopyCount(7);  // saved by another context after this one read it
        writer.save();
        QList<std::shared_ptr<PersistentModel>> read;
        QThread *thread = QThread::create([&] {
            StoreReader reader(store.path());
            read = reader.readAll(ClipboardItem::schema(), {{ClipboardItem::Fields::timestamp, SortDescriptor::Reverse}});
        });
        thread->start();
        QVERIFY(thread->wait(10000));
        delete thread;
        QCOMPARE(read.size(), 4);
        QVERIFY(!read.first()->modelContext());

        const QList<ClipboardItemPtr> taken = context.adopt<ClipboardItem>(read);
        QStringList previews;
        for (const ClipboardItemPtr &clip : taken)
            previews << clip->preview();
        QCOMPARE(previews, (QStringList{"newest", "held", "older"}));
        QCOMPARE(taken[1].get(), mine.get());
        QCOMPARE(mine->copyCount(), 7);
        QCOMPARE(taken[0]->modelContext(), &context);
        QCOMPARE(context.find<ClipboardItem>(newest->id()).get(), taken[0].get());
        QCOMPARE(taken[0]->content(), QByteArray("newest"));
    }

    void absentOptionalsStayAbsent()
    {
        TempStore store;
        ModelContext writer(*store.container);
        writer.insert(textClip(QStringLiteral("plain"), base));
        writer.save();
        ModelContext reader(*store.container);
        const auto c = reader.fetch<ClipboardItem>().first();
        QVERIFY(!c->sourceAppName() && !c->sourceAppIcon() && !c->expiresAt() && !c->linkImageData());
        QVERIFY(!c->ocrDetectedColors() && !c->ocrConfidence() && !c->maskMode() && !c->originalSize());
        QCOMPARE(c->tags(), QStringList());
        QCOMPARE(c->ocrStatus(), QStringLiteral("notProcessed"));
        QCOMPARE(c->deviceOrigin(), QStringLiteral("mac"));
        QCOMPARE(c->syncStatus(), QStringLiteral("pending"));
    }

    void storeFilesArePrivateAndInWalMode()
    {
        TempStore store;
        ModelContext context(*store.container);
        context.insert(textClip(QStringLiteral("secret")));
        context.save();
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            const QFileInfo info(store.path() + suffix);
            QVERIFY2(info.exists(), qPrintable(info.filePath()));
            QCOMPARE(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                           | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
        }
        SQLite::Database db(store.path().toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(db.execAndGet("PRAGMA user_version").getInt(), 10000);
        QCOMPARE(QString::fromStdString(db.execAndGet("PRAGMA journal_mode").getString()), QStringLiteral("wal"));
        QCOMPARE(db.execAndGet("SELECT count(*) FROM ZCLIPBOARDITEM").getInt(), 1);
    }

    // Many contents in one go: stored ones from the file (without loading
    // them into the clips), the others from memory, none for a row that is gone.
    void contentsAreReadInBatches()
    {
        TempStore store;
        {
            ModelContext writer(*store.container);
            for (int i = 0; i < 5000; ++i)
                writer.insert(textClip(QStringLiteral("clip %1").arg(i)));
            writer.save();
        }
        ModelContext context(*store.container);
        QList<ClipboardItemPtr> items = context.fetch<ClipboardItem>();
        QCOMPARE(items.size(), 5000);
        items[1]->setContent(QByteArrayLiteral("changed, not saved"));
        const QUuid goneId = items[2]->id();
        {
            ModelContext other(*store.container);
            other.remove(other.find<ClipboardItem>(goneId));
            other.save();
        }
        items.append(textClip(QStringLiteral("new, not inserted")));
        items.append(items[0]);  // the same clip twice

        QHash<qsizetype, QByteArray> read;
        ClipboardItem::readContents(items, [&](qsizetype i, QByteArrayView bytes) {
            QVERIFY(!read.contains(i));
            read.insert(i, bytes.toByteArray());
        });
        QCOMPARE(read.size(), items.size() - 1);
        QVERIFY(!read.contains(2));
        QCOMPARE(read.value(0), QByteArray("clip 0"));
        QCOMPARE(read.value(1), QByteArray("changed, not saved"));
        QCOMPARE(read.value(4999), QByteArray("clip 4999"));
        QCOMPARE(read.value(5000), QByteArray("new, not inserted"));
        QCOMPARE(read.value(5001), QByteArray("clip 0"));
    }

    // Letting go of memory forgets only records nobody holds: a held record
    // stays the one object of its row, with its unsaved change, and the
    // store file is no longer mapped until the next read.
    void releasingMemoryKeepsHeldRecordsAndUnmapsTheFile()
    {
        TempStore store;
        {
            ModelContext writer(*store.container);
            for (int i = 0; i < 2000; ++i)
                writer.insert(textClip(QStringLiteral("clip %1").arg(i)));
            writer.save();
        }
        const auto mapped = [&] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(QByteArray(store.container->path().toUtf8() + '\n'));
        };
        ModelContext context(*store.container);
        ClipboardItemPtr held;
        {
            const QList<ClipboardItemPtr> items = context.fetch<ClipboardItem>();
            QCOMPARE(items.size(), 2000);
            held = items[7];
            QCOMPARE(held->getContentAsString(), QStringLiteral("clip 7"));
        }
        held->setContent(QByteArrayLiteral("changed"));
        QVERIFY(mapped());

        context.releaseMemory();
        QVERIFY(!mapped());

        const QList<ClipboardItemPtr> again = context.fetch<ClipboardItem>();
        QCOMPARE(again.size(), 2000);
        QCOMPARE(std::count(again.cbegin(), again.cend(), held), 1);
        QCOMPARE(again[8]->getContentAsString(), QStringLiteral("clip 8"));
        context.save();
        ModelContext other(*store.container);
        QCOMPARE(other.find<ClipboardItem>(held->id())->getContentAsString(), QStringLiteral("changed"));
    }

    void contentLoadsOnFirstAccess()
    {
        TempStore store;
        const QByteArray big(1000000, 'x');
        {
            ModelContext context(*store.container);
            auto clip = textClip(QStringLiteral("big"));
            clip->setContent(big);
            context.insert(clip);
            context.save();
        }
        ModelContext reader(*store.container);
        auto clip = reader.fetch<ClipboardItem>().first();
        // Another connection changes the bytes behind the fetched record: the
        // record shows what is stored at its first access, not at the fetch.
        {
            SQLite::Database db(store.path().toStdString(), SQLite::OPEN_READWRITE);
            db.exec("UPDATE ZCLIPBOARDITEM_BLOBS SET content = X'414243'");
        }
        QCOMPARE(clip->content(), QByteArray("ABC"));
        clip->releaseLoadedData();
        {
            SQLite::Database db(store.path().toStdString(), SQLite::OPEN_READWRITE);
            db.exec("UPDATE ZCLIPBOARDITEM_BLOBS SET content = X'44'");
        }
        QCOMPARE(clip->content(), QByteArray("D"));
    }

    void oneObjectPerRowAndChangesSeenByOtherContexts()
    {
        TempStore store;
        ModelContext a(*store.container);
        ModelContext b(*store.container);
        a.insert(textClip(QStringLiteral("one"), base));
        a.insert(textClip(QStringLiteral("two"), base.addSecs(1)));
        a.save();

        const auto first = b.fetch<ClipboardItem>();
        const auto second = b.fetch<ClipboardItem>();
        QCOMPARE(first.size(), 2);
        QCOMPARE(first[0].get(), second[0].get());

        auto inA = a.fetch<ClipboardItem>().first();
        inA->setPreview(QStringLiteral("changed in a"));
        inA->setContent("new bytes");
        a.save();
        const auto seen = b.fetch<ClipboardItem>().first();
        QCOMPARE(seen.get(), first[0].get());
        QCOMPARE(seen->preview(), QStringLiteral("changed in a"));
        QCOMPARE(seen->content(), QByteArray("new bytes"));

        // Unsaved changes of b win over what a saved meanwhile.
        seen->setPreview(QStringLiteral("b's edit"));
        inA->setPreview(QStringLiteral("a again"));
        a.save();
        QCOMPARE(b.fetch<ClipboardItem>().first()->preview(), QStringLiteral("b's edit"));
    }

    void revisionFollowsEveryChange()
    {
        TempStore store;
        ModelContext a(*store.container);
        ModelContext b(*store.container);
        auto clip = textClip(QStringLiteral("one"), base);
        const quint64 fresh = clip->revision();
        clip->setPreview(QStringLiteral("two"));
        QVERIFY(clip->revision() != fresh);
        a.insert(clip);
        a.save();

        // The same saved values read alike in every context.
        const auto inB = b.find<ClipboardItem>(clip->id());
        QCOMPARE(inB->revision(), clip->revision());
        const quint64 saved = clip->revision();

        // A change that keeps the size is a new revision, unsaved and saved.
        clip->setContent("owo");
        const quint64 unsaved = clip->revision();
        QVERIFY(unsaved != saved);
        a.save();
        QVERIFY(clip->revision() != saved && clip->revision() != unsaved);
        QCOMPARE(b.find<ClipboardItem>(clip->id())->revision(), clip->revision());

        // Rolling back returns to the saved values and their revision.
        const quint64 stored = clip->revision();
        clip->setPreview(QStringLiteral("dropped"));
        a.rollback();
        QCOMPARE(clip->revision(), stored);
    }

    // Whatever changes a record's revision moves the revision epoch on, so
    // that a cache that sees the same epoch may skip checking its records.
    void revisionEpochFollowsEveryRevisionChange()
    {
        TempStore store;
        auto a = std::make_unique<ModelContext>(*store.container);
        ModelContext b(*store.container);
        auto clip = textClip(QStringLiteral("one"), base);
        quint64 revision = clip->revision();
        quint64 epoch = PersistentModel::revisionEpoch();
        auto step = [&](const char *what, const std::function<void()> &change) {
            change();
            if (clip->revision() != revision)
                QVERIFY2(PersistentModel::revisionEpoch() != epoch, what);
            revision = clip->revision();
            epoch = PersistentModel::revisionEpoch();
        };
        step("set", [&] { clip->setPreview(QStringLiteral("two")); });
        step("insert", [&] { a->insert(clip); });
        step("save insert", [&] { a->save(); });
        step("set saved", [&] { clip->setPreview(QStringLiteral("three")); });
        step("save change", [&] { a->save(); });
        step("remove", [&] { a->remove(clip); });
        step("insert removed", [&] { a->insert(clip); });
        step("remove again", [&] { a->remove(clip); });
        step("rollback", [&] { a->rollback(); });
        step("saved elsewhere", [&] {
            b.find<ClipboardItem>(clip->id())->setPreview(QStringLiteral("from b"));
            b.save();
        });
        step("fetched", [&] { (void)a->fetch<ClipboardItem>(); });
        QCOMPARE(clip->preview(), QStringLiteral("from b"));
        step("removed, context gone", [&] {
            a->remove(clip);
            epoch = PersistentModel::revisionEpoch();
            revision = clip->revision();
            a.reset();
        });
        QVERIFY(!clip->isDeleted());
    }

    void failedSaveLeavesTheStoreAndKeepsPendingChanges()
    {
        TempStore store;
        ModelContext context(*store.container);
        auto kept = textClip(QStringLiteral("kept"), base);
        context.insert(kept);
        context.save();

        kept->setPreview(QStringLiteral("edited"));
        auto a = textClip(QStringLiteral("a"), base.addSecs(1));
        auto b = textClip(QStringLiteral("b"), base.addSecs(2));
        b->setId(a->id());  // violates the unique id
        context.insert(a);
        context.insert(b);
        QVERIFY_THROWS_EXCEPTION(StoreError, context.save());
        QVERIFY(context.hasChanges());

        ModelContext other(*store.container);
        const auto stored = other.fetch<ClipboardItem>();
        QCOMPARE(previews(stored), QStringList{QStringLiteral("kept")});

        b->setId(QUuid::createUuid());
        context.save();
        QVERIFY(!context.hasChanges());
        QCOMPARE(other.fetchCount<ClipboardItem>(), 3);
        QCOMPARE(other.find<ClipboardItem>(kept->id())->preview(), QStringLiteral("edited"));
    }

    void fetchesSeePendingChangesAndRollbackForgetsThem()
    {
        TempStore store;
        ModelContext context(*store.container);
        auto stored = textClip(QStringLiteral("stored"), base);
        context.insert(stored);
        context.save();

        auto fresh = textClip(QStringLiteral("fresh"), base.addSecs(5));
        context.insert(fresh);
        stored->setIsPinned(true);
        FetchDescriptor<ClipboardItem> pinned;
        pinned.predicate = F::isPinned == true;
        QCOMPARE(context.fetch(pinned).first().get(), stored.get());
        FetchDescriptor<ClipboardItem> newestFirst;
        newestFirst.sortBy = {{F::timestamp, SortDescriptor::Reverse}};
        const auto all = context.fetch(newestFirst);
        QCOMPARE(all.first().get(), fresh.get());

        context.remove(stored);
        QCOMPARE(context.fetchCount<ClipboardItem>(), 1);
        QVERIFY(stored->isDeleted());

        context.rollback();
        QVERIFY(!context.hasChanges());
        QVERIFY(!stored->isDeleted());
        QCOMPARE(stored->isPinned(), false);
        QVERIFY(!fresh->modelContext());
        QCOMPARE(context.fetchCount<ClipboardItem>(), 1);
        // Nothing was written.
        ModelContext other(*store.container);
        QCOMPARE(other.fetch(pinned).size(), 0);
    }

    void predicates_data()
    {
        QTest::addColumn<Predicate>("predicate");
        QTest::addColumn<QStringList>("expected");
        // Clips a (plainText, pinned), b (image), c (link, app "Safari"), d (plainText, expires).
        QTest::newRow("equal") << (F::type == QStringLiteral("plainText")) << QStringList{"a", "d"};
        QTest::newRow("not equal counts absent values")
            << (F::sourceAppName != QStringLiteral("Safari")) << QStringList{"a", "b", "d"};
        QTest::newRow("less than") << (F::timestamp < base.addSecs(2)) << QStringList{"a", "b"};
        QTest::newRow("greater or equal") << (F::timestamp >= base.addSecs(2)) << QStringList{"c", "d"};
        QTest::newRow("is null") << F::expiresAt.isNull() << QStringList{"a", "b", "c"};
        QTest::newRow("is not null") << (F::expiresAt != std::nullopt) << QStringList{"d"};
        QTest::newRow("in") << F::type.in({QStringLiteral("image"), QStringLiteral("link")}) << QStringList{"b", "c"};
        QTest::newRow("and") << (F::type == QStringLiteral("plainText") && F::isPinned == false) << QStringList{"d"};
        QTest::newRow("or") << (F::isPinned == true || F::type == QStringLiteral("link")) << QStringList{"a", "c"};
        QTest::newRow("not of absent comparison") << !(F::sourceAppName == QStringLiteral("Safari"))
                                                  << QStringList{"a", "b", "d"};
        QTest::newRow("everything") << Predicate() << QStringList{"a", "b", "c", "d"};
        QTest::newRow("nothing") << !Predicate() << QStringList{};
        QTest::newRow("text is a value, never SQL")
            << (F::preview == QStringLiteral("a' OR '1'='1")) << QStringList{};
    }
    void predicates()
    {
        QFETCH(Predicate, predicate);
        QFETCH(QStringList, expected);
        TempStore store;
        ModelContext context(*store.container);
        auto a = textClip(QStringLiteral("a"), base);
        a->setIsPinned(true);
        auto b = textClip(QStringLiteral("b"), base.addSecs(1), ClipboardType::image);
        auto c = textClip(QStringLiteral("c"), base.addSecs(2), ClipboardType::link);
        c->setSourceAppName(QStringLiteral("Safari"));
        auto d = textClip(QStringLiteral("d"), base.addSecs(3));
        d->setExpiresAt(base.addDays(1));
        for (const auto &clip : {a, b, c, d})
            context.insert(clip);
        context.save();
        FetchDescriptor<ClipboardItem> fd;
        fd.predicate = predicate;
        fd.sortBy = {F::timestamp};
        QCOMPARE(previews(context.fetch(fd)), expected);
        QCOMPARE(context.fetchCount(fd), expected.size());
    }

    void sortLimitAndOffset()
    {
        TempStore store;
        ModelContext context(*store.container);
        for (int i = 0; i < 6; ++i)
            context.insert(textClip(QString::number(i), base.addSecs(i % 3)));  // ties on purpose
        context.save();
        FetchDescriptor<ClipboardItem> fd;
        fd.sortBy = {{F::timestamp, SortDescriptor::Reverse}};
        QCOMPARE(previews(context.fetch(fd)), (QStringList{"5", "2", "4", "1", "3", "0"}));
        fd.fetchLimit = 2;
        fd.fetchOffset = 1;
        QCOMPARE(previews(context.fetch(fd)), (QStringList{"2", "4"}));
        QCOMPARE(context.fetchCount(fd), 2);
    }

    void saveReportsWhatChanged()
    {
        TempStore store;
        ModelContext context(*store.container);
        QSignalSpy contextSpy(&context, &ModelContext::didSave);
        QSignalSpy containerSpy(store.container.get(), &ModelContainer::didSave);
        QSignalSpy fieldSpy(&context, &ModelContext::objectChanged);
        auto a = textClip(QStringLiteral("a"));
        auto b = textClip(QStringLiteral("b"));
        context.insert(a);
        context.insert(b);
        context.save();
        a->setIsPinned(true);
        a->setIsPinned(true);  // unchanged: no second notice
        QCOMPARE(fieldSpy.size(), 1);
        QCOMPARE(fieldSpy.first().at(1).toInt(), int(ClipboardItem::IsPinned));
        context.remove(b);
        context.save();
        context.save();  // nothing pending: no signal
        QCOMPARE(contextSpy.size(), 2);
        QCOMPARE(containerSpy.size(), 2);
        const auto changes = containerSpy.at(1).first().value<ModelChanges>();
        QCOMPARE(changes.ids(QStringLiteral("ClipboardItem"), ModelChange::Updated), QList<QUuid>{a->id()});
        QCOMPARE(changes.ids(QStringLiteral("ClipboardItem"), ModelChange::Deleted), QList<QUuid>{b->id()});
    }

    void autosaveWritesAfterChanges()
    {
        TempStore store;
        ModelContext context(*store.container);
        context.setAutosaveEnabled(true);
        context.insert(textClip(QStringLiteral("auto")));
        QVERIFY(context.hasChanges());
        QTRY_VERIFY(!context.hasChanges());
        ModelContext other(*store.container);
        QCOMPARE(other.fetchCount<ClipboardItem>(), 1);
    }

    void missingColumnsAreAddedOnOpen()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Quillbox.store");
        {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec("CREATE TABLE ZCLIPBOARDITEM (_pk INTEGER PRIMARY KEY, _version INTEGER NOT NULL DEFAULT 1, "
                    "id TEXT, timestamp INTEGER, type TEXT, preview TEXT)");
            db.exec("CREATE TABLE ZCLIPBOARDITEM_BLOBS (_pk INTEGER PRIMARY KEY, content BLOB)");
            db.exec("INSERT INTO ZCLIPBOARDITEM (id, timestamp, type, preview) VALUES "
                    "('6F9619FF-8B86-D011-B42D-00C04FC964FF', 0, 'mystery', 'old')");
            db.exec("INSERT INTO ZCLIPBOARDITEM_BLOBS (_pk, content) VALUES (1, X'6869')");
            db.exec("PRAGMA user_version = 10000");
        }
        auto container = ModelContainer::open(path, ModelContainer::quillboxSchema());
        ModelContext context(*container);
        const auto c = context.fetch<ClipboardItem>().first();
        QCOMPARE(c->preview(), QStringLiteral("old"));
        QCOMPARE(c->type(), QStringLiteral("mystery"));
        QCOMPARE(c->clipboardType(), ClipboardType::plainText);
        QCOMPARE(c->content(), QByteArray("hi"));
        QCOMPARE(c->ocrStatus(), QStringLiteral("notProcessed"));
        QCOMPARE(c->isPinned(), false);
        QVERIFY(!c->sourceAppIcon());
        c->setIsPinned(true);
        c->setSourceAppIcon(QByteArray("icon"));
        context.save();
        ModelContext other(*container);
        QCOMPARE(other.fetch<ClipboardItem>().first()->sourceAppIcon(), std::optional<QByteArray>("icon"));
    }

    void deletingARowDeletesItsBytes()
    {
        TempStore store;
        ModelContext context(*store.container);
        auto clip = textClip(QStringLiteral("bytes"));
        context.insert(clip);
        context.save();
        context.remove(clip);
        context.save();
        SQLite::Database db(store.path().toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(db.execAndGet("SELECT count(*) FROM ZCLIPBOARDITEM_BLOBS").getInt(), 0);
    }

    void filesThatCannotBeOpened_data()
    {
        QTest::addColumn<QByteArray>("setup");
        QTest::addColumn<bool>("garbage");
        QTest::addColumn<int>("kind");
        const int unreadable = int(StoreError::Kind::Unreadable);
        QTest::newRow("not a database") << QByteArray() << true << unreadable;
        QTest::newRow("another program's tables") << QByteArray("CREATE TABLE ZCLIPBOARDITEM (Z_PK INTEGER PRIMARY KEY)")
                                                  << false << unreadable;
        // Sound, for the newer version: not to be put aside.
        QTest::newRow("newer schema") << QByteArray("PRAGMA user_version = 20000") << false
                                      << int(StoreError::Kind::Failed);
        QTest::newRow("truncated store") << QByteArray("truncate") << false << int(StoreError::Kind::Damaged);
    }
    void filesThatCannotBeOpened()
    {
        QFETCH(QByteArray, setup);
        QFETCH(bool, garbage);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/Quillbox.store");
        if (garbage) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(8192, 'Z'));
        } else if (setup == "truncate") {
            {
                auto container = ModelContainer::open(path, ModelContainer::quillboxSchema());
                ModelContext context(*container);
                for (int i = 0; i < 200; ++i)
                    context.insert(textClip(QString(300, u'x')));
                context.save();
            }
            QFile f(path);
            QVERIFY(f.resize(5000));
        } else {
            SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            db.exec(setup.toStdString());
        }
        try {
            ModelContainer::open(path, ModelContainer::quillboxSchema());
            QFAIL("opened");
        } catch (const StoreError &e) {
            QCOMPARE(int(e.kind()), kind);
            QVERIFY(!e.description().isEmpty());
        }
    }

    // Another connection's write under way (the retention's deletion): a
    // save waits for it and then goes through; the wait is told of, so that
    // the other writer lets the save go first.
    void aSaveWaitsForAnotherConnectionsWrite()
    {
        TempStore store;
        SQLite::Database other(store.path().toStdString(), SQLite::OPEN_READWRITE);
        other.exec("BEGIN IMMEDIATE");
        const std::shared_ptr<StoreConnection> connection = store.container->connection();
        const qint64 blockedBefore = connection->lastBlockedAt;
        std::unique_ptr<QThread> writer(QThread::create([&] {
            // Once the save waits.
            while (connection->lastBlockedAt == blockedBefore)
                QThread::msleep(1);
            other.exec("COMMIT");
        }));
        writer->start();
        ModelContext context(*store.container);
        context.insert(textClip(QStringLiteral("saved after the other write")));
        context.save();
        QVERIFY(writer->wait());
        ModelContext reader(*store.container);
        QCOMPARE(previews(reader.fetch<ClipboardItem>()), QStringList{"saved after the other write"});
    }

    // A thread that holds SQLite's lock over its memory (preempted in an
    // allocation, as the retention clean-up's thread is on a busy machine)
    // keeps no query of another connection waiting.
    void aQueryWaitsForNoOtherThreadsAllocation()
    {
        TempStore store;
        {
            ModelContext context(*store.container);
            context.insert(textClip(QStringLiteral("read while another thread allocates")));
            context.save();
        }
        std::atomic<bool> read = false;
        std::atomic<bool> gaveUp = false;
        std::atomic<bool> holding = false;
        std::unique_ptr<QThread> holder(QThread::create([&] {
            sqlite3_mutex *memory = sqlite3_mutex_alloc(SQLITE_MUTEX_STATIC_MEM);
            sqlite3_mutex_enter(memory);
            holding = true;
            // Let go once the query was read, or (it waits for this lock) at last.
            QDeadlineTimer deadline(30000);
            while (!read && !deadline.hasExpired())
                QThread::msleep(1);
            gaveUp = !read;
            sqlite3_mutex_leave(memory);
        }));
        holder->start();
        QTRY_VERIFY(holding);
        ModelContext reader(*store.container);
        const QStringList got = previews(reader.fetch<ClipboardItem>());
        read = true;
        QVERIFY(holder->wait());
        QVERIFY2(!gaveUp, "the query waited for the other thread's allocation");
        QCOMPARE(got, QStringList{"read while another thread allocates"});
    }

    void aLockedStoreIsBusyNotUnreadable()
    {
        TempStore store;
        const QString path = store.path();
        store.container.reset();
        SQLite::Database holder(path.toStdString(), SQLite::OPEN_READWRITE);
        holder.exec("PRAGMA locking_mode = EXCLUSIVE");
        holder.exec("BEGIN EXCLUSIVE");
        try {
            ModelContainer::open(path, ModelContainer::quillboxSchema());
            QFAIL("opened");
        } catch (const StoreError &e) {
            QCOMPARE(e.kind(), StoreError::Kind::Busy);
        }
    }
};

QB_TEST(TestModelStore)
#include "tst_modelstore.moc"
