#include "TestSupport.h"

#include "../../store/StoreTestSupport.h"
#include "../clips/ClipsTestSupport.h"

#include "CollectionEditorModel.h"
#include "Dates.h"
#include "ModelContext.h"
#include "SmartCollection.h"
#include "StoreConnection.h"

#include <QSignalSpy>

namespace {

using clipstest::Clip;
using clipstest::makeClip;

const QDateTime kNow(QDate(2024, 6, 12), QTime(15, 0));

// A store with eight clips of every kind of detail the filters read, and an
// editor over them at a fixed present moment.
struct EditorHarness {
    TempStore store;
    ModelContext context{*store.container};
    QList<ClipboardItemPtr> clips;
    CollectionEditorModel editor{&context};

    EditorHarness()
    {
        Clock::setNowFunction([] { return kNow; });
        add(Clip(QStringLiteral("Invoice 42 from ACME")).from(QStringLiteral("Safari")).tagged({"Work"}).at(kNow.addSecs(-3600)));
        add(Clip(QStringLiteral("invoice draft")).of(ClipboardType::richText).from(QStringLiteral("Mail")).tagged({"work"})
                .at(kNow.addSecs(-23 * 3600)));
        add(Clip(QStringLiteral("holiday photo")).of(ClipboardType::image).from(QStringLiteral("Photos")).at(kNow.addSecs(-25 * 3600)));
        add(Clip(QStringLiteral("https://example.org")).of(ClipboardType::link).from(QStringLiteral("Safari "))
                .tagged({"Work", "Web"}).at(kNow.addDays(-3)));
        add(Clip(QStringLiteral("#FF8800")).of(ClipboardType::color).at(kNow.addDays(-10)));
        add(Clip(QStringLiteral("report.pdf")).of(ClipboardType::file).from(QStringLiteral("Files")).tagged({"Work"}).at(kNow.addDays(-40)));
        add(Clip(QStringLiteral("grocery list")).from(QStringLiteral("safari")).at(kNow.addDays(-2)));
        add(Clip(QStringLiteral("INVOICE overdue")).from(QStringLiteral("Safari")).at(kNow.addDays(-8)));
        context.save();
    }
    ~EditorHarness() { Clock::setNowFunction({}); }

    void add(const Clip &c)
    {
        const ClipboardItemPtr clip = makeClip(c);
        context.insert(clip);
        clips.append(clip);
    }

    // A stored collection with the clips at these positions added by hand.
    QUuid storeCollection(const QString &name, const QList<int> &manual = {}, const std::optional<qint64> &days = {},
                          const std::optional<QString> &type = {})
    {
        auto c = std::make_shared<SmartCollection>(QUuid::createUuid(), name, QStringLiteral("star"),
                                                   QStringLiteral("#FF8400"), kNow.addDays(-100), type,
                                                   std::nullopt, std::nullopt, std::nullopt, days);
        if (!manual.isEmpty()) {
            QList<QUuid> ids;
            for (int i : manual)
                ids.append(i < 0 ? QUuid::createUuid() : clips[i]->id());   // -1: a clip that is gone
            c->setManualItemIDs(ids);
        }
        context.insert(c);
        context.save();
        return c->id();
    }

    // The collection as another part of the program reads it.
    SmartCollectionPtr reread(const QUuid &id)
    {
        ModelContext other(*store.container);
        return other.find<SmartCollection>(id);
    }
    QList<SmartCollectionPtr> storedCollections()
    {
        ModelContext other(*store.container);
        return other.fetch<SmartCollection>();
    }

    // Refuses every write of the collection table until the guard goes.
    std::unique_ptr<RefusedWrites> refuseWrites()
    {
        return std::make_unique<RefusedWrites>(*store.container, "ZSMARTCOLLECTION");
    }
};

} // namespace

// The collection editor: its filters and live count over the clips, the
// fields it turns into filter values, and saving and deleting in the store.
class TestCollectionEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void count_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("app");
        QTest::addColumn<QString>("tagDraft");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QList<int>>("manual");   // positions of hand-added clips; -1 a clip that is gone
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("manualCount");

        const QList<int> none;
        QTest::newRow("no filters: every clip") << "" << "" << "" << "" << "" << none << 8 << 0;
        QTest::newRow("images") << "image" << "" << "" << "" << "" << none << 1 << 0;
        QTest::newRow("unknown stored type matches nothing") << "video" << "" << "" << "" << "" << none << 0 << 0;
        QTest::newRow("source app exactly") << "" << "Safari" << "" << "" << "" << none << 2 << 0;
        QTest::newRow("source app with a trailing space") << "" << "Safari " << "" << "" << "" << none << 1 << 0;
        QTest::newRow("source app case matters") << "" << "safari" << "" << "" << "" << none << 1 << 0;
        QTest::newRow("typed tag counts before commit") << "" << "" << "Work" << "" << "" << none << 3 << 0;
        QTest::newRow("typed tag trimmed") << "" << "" << " \tWork  " << "" << "" << none << 3 << 0;
        QTest::newRow("tag case matters") << "" << "" << "work" << "" << "" << none << 1 << 0;
        QTest::newRow("blank typed tag is no filter") << "" << "" << "   " << "" << "" << none << 8 << 0;
        QTest::newRow("text ignores case") << "" << "" << "" << "invoice" << "" << none << 3 << 0;
        QTest::newRow("one day: 23 h in, 25 h out") << "" << "" << "" << "" << "1" << none << 2 << 0;
        QTest::newRow("zero days is no limit") << "" << "" << "" << "" << "0" << none << 8 << 0;
        QTest::newRow("foreign numeral sets no limit") << "" << "" << "" << "" << QString(QChar(0x0663)) << none << 8 << 0;
        QTest::newRow("filters together") << "plainText" << "Safari" << "" << "invoice" << "7" << none << 1 << 0;
        QTest::newRow("three by hand, no filters") << "" << "" << "" << "" << "" << QList<int>{2, 4, 5} << 3 << 3;
        QTest::newRow("by hand beat filters") << "link" << "" << "" << "" << "" << QList<int>{2, 4, 5} << 4 << 3;
        QTest::newRow("gone clip adds nothing") << "" << "" << "" << "" << "" << QList<int>{2, -1} << 1 << 1;
        QTest::newRow("only gone clips: no filters, holds nothing")
            << "" << "" << "" << "" << "" << QList<int>{-1} << 0 << 0;
    }
    void count()
    {
        QFETCH(QString, type);
        QFETCH(QString, app);
        QFETCH(QString, tagDraft);
        QFETCH(QString, text);
        QFETCH(QString, days);
        QFETCH(QList<int>, manual);
        QFETCH(int, matches);
        QFETCH(int, manualCount);

        EditorHarness h;
        const QUuid id = manual.isEmpty() ? QUuid() : h.storeCollection(QStringLiteral("Hand"), manual);
        h.editor.open(id, h.clips);
        h.editor.setFilterContentType(type);
        h.editor.setFilterSourceApp(app);
        h.editor.setTagDraft(tagDraft);
        h.editor.setFilterTextPattern(text);
        h.editor.setFilterDaysBack(days);
        QCOMPARE(h.editor.matchCount(), matches);
        QCOMPARE(h.editor.manualCount(), manualCount);

        // The count is the saved collection's own rule over the same clips.
        h.editor.setName(QStringLiteral("Counted"));
        QVERIFY(h.editor.save());
        {
            const SmartCollectionPtr saved = id.isNull() ? h.storedCollections().first() : h.reread(id);
            QCOMPARE(saved->count(h.clips), qsizetype(matches));
        }
    }

    void sentence_data()
    {
        QTest::addColumn<int>("matches");
        QTest::addColumn<int>("manual");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("none") << 0 << 0 << "0 items right now. New copies that match join automatically.";
        QTest::newRow("one") << 1 << 0 << "1 item right now. New copies that match join automatically.";
        QTest::newRow("by hand")
            << 12 << 3 << "12 items right now (3 added by hand). New copies that match join automatically.";
        QTest::newRow("no grouping") << 12345 << 1
                                     << "12345 items right now (1 added by hand). New copies that match join automatically.";
    }
    void sentence()
    {
        QFETCH(int, matches);
        QFETCH(int, manual);
        QFETCH(QString, sentence);
        QCOMPARE(CollectionEditorModel::countSentence(matches, manual), sentence);
    }

    void daysField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<std::optional<qint64>>("value");
        QTest::newRow("digits") << "14" << "14" << std::optional<qint64>(14);
        QTest::newRow("letter dropped") << "7d" << "7" << std::optional<qint64>(7);
        QTest::newRow("sign dropped") << "-3" << "3" << std::optional<qint64>(3);
        QTest::newRow("spaces and dots dropped") << " 1.5 " << "15" << std::optional<qint64>(15);
        QTest::newRow("zero") << "0" << "0" << std::optional<qint64>(0);
        QTest::newRow("other script's digit stays, no value")
            << QString(QChar(0x0663)) << QString(QChar(0x0663)) << std::optional<qint64>();
        QTest::newRow("vulgar fraction stays, no value") << QString(QChar(0x00BD)) << QString(QChar(0x00BD))
                                                         << std::optional<qint64>();
        QTest::newRow("too large for 64 bits") << "99999999999999999999" << "99999999999999999999"
                                               << std::optional<qint64>();
        QTest::newRow("empty") << "" << "" << std::optional<qint64>();
    }
    void daysField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(std::optional<qint64>, value);
        EditorHarness h;
        h.editor.open({}, h.clips);
        h.editor.setFilterDaysBack(typed);
        QCOMPARE(h.editor.filterDaysBack(), shown);
        QCOMPARE(h.editor.filterValues().daysBack, value);
    }

    void parseDays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<qint64>>("value");
        QTest::newRow("plain") << "7" << std::optional<qint64>(7);
        QTest::newRow("plus") << "+7" << std::optional<qint64>(7);
        QTest::newRow("minus") << "-3" << std::optional<qint64>(-3);
        QTest::newRow("lone sign") << "-" << std::optional<qint64>();
        QTest::newRow("largest") << "9223372036854775807" << std::optional<qint64>(std::numeric_limits<qint64>::max());
        QTest::newRow("one past") << "9223372036854775808" << std::optional<qint64>();
        QTest::newRow("smallest") << "-9223372036854775808" << std::optional<qint64>(std::numeric_limits<qint64>::min());
        QTest::newRow("inner space") << "1 2" << std::optional<qint64>();
    }
    void parseDays()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<qint64>, value);
        QCOMPARE(CollectionEditorModel::parseDays(text), value);
    }

    void tagCommit()
    {
        EditorHarness h;
        h.editor.open({}, h.clips);
        h.editor.setTagDraft(QStringLiteral("   "));
        h.editor.commitTag();
        QCOMPARE(h.editor.filterTag(), QString());
        QCOMPARE(h.editor.tagDraft(), QStringLiteral("   "));   // a blank tag stays in the field

        h.editor.setTagDraft(QStringLiteral("  Work "));
        h.editor.commitTag();
        QCOMPARE(h.editor.filterTag(), QStringLiteral("Work"));
        QCOMPARE(h.editor.tagDraft(), QString());
        QCOMPARE(h.editor.matchCount(), 3);

        h.editor.setFilterTag(QString());   // the chip's clear button
        QCOMPARE(h.editor.matchCount(), 8);
    }

    void newCollection()
    {
        EditorHarness h;
        h.editor.open({}, h.clips);
        QVERIFY(!h.editor.editing());
        QCOMPARE(h.editor.headerTitle(), QStringLiteral("New collection"));
        QCOMPARE(h.editor.headerSymbol(), QStringLiteral("folder.badge.plus"));
        QCOMPARE(h.editor.icon(), QStringLiteral("folder"));
        QCOMPARE(h.editor.colorHex(), QStringLiteral("#3D78FF"));
        QCOMPARE(h.editor.contentTypeLabel(), QStringLiteral("Any type"));

        QSignalSpy closed(&h.editor, &CollectionEditorModel::closed);
        for (const QString &blank : {QString(), QStringLiteral("   "), QStringLiteral("\t ")}) {
            h.editor.setName(blank);
            QVERIFY(!h.editor.canSave());
            QVERIFY(!h.editor.save());
        }
        QVERIFY(h.storedCollections().isEmpty());
        QCOMPARE(closed.size(), 0);

        h.editor.setName(QStringLiteral("\t Work  "));
        h.editor.setIcon(QStringLiteral("briefcase"));
        h.editor.setColorHex(QStringLiteral("#33C773"));
        h.editor.setFilterContentType(QStringLiteral("link"));
        QCOMPARE(h.editor.contentTypeLabel(), QStringLiteral("Link"));
        h.editor.setFilterSourceApp(QStringLiteral("Safari "));
        h.editor.setTagDraft(QStringLiteral(" Web "));   // never committed
        h.editor.setFilterDaysBack(QStringLiteral("0"));
        QVERIFY(h.editor.save());
        QCOMPARE(closed.size(), 1);

        const QList<SmartCollectionPtr> stored = h.storedCollections();
        QCOMPARE(stored.size(), 1);
        const SmartCollection &c = *stored.first();
        QCOMPARE(c.name(), QStringLiteral("Work"));
        QCOMPARE(c.icon(), QStringLiteral("briefcase"));
        QCOMPARE(c.colorHex(), QStringLiteral("#33C773"));
        QCOMPARE(c.filterContentType(), std::optional<QString>(QStringLiteral("link")));
        QCOMPARE(c.filterSourceApp(), std::optional<QString>(QStringLiteral("Safari ")));
        QCOMPARE(c.filterTag(), std::optional<QString>(QStringLiteral("Web")));
        QCOMPARE(c.filterTextPattern(), std::optional<QString>());
        QCOMPARE(c.filterDaysBack(), std::optional<qint64>(0));
        QCOMPARE(c.manualItemIDs(), std::optional<QList<QUuid>>());
        QCOMPARE(c.createdAt(), kNow);
    }

    void editCollection()
    {
        EditorHarness h;
        const QUuid id = h.storeCollection(QStringLiteral("Recent"), {2}, 7, QStringLiteral("video"));
        const QDateTime created = h.reread(id)->createdAt();
        h.editor.open(id, h.clips);
        QVERIFY(h.editor.editing());
        QCOMPARE(h.editor.headerTitle(), QStringLiteral("Edit collection"));
        QCOMPARE(h.editor.headerSymbol(), QStringLiteral("briefcase"));
        QCOMPARE(h.editor.name(), QStringLiteral("Recent"));
        QCOMPARE(h.editor.icon(), QStringLiteral("star"));
        QCOMPARE(h.editor.filterDaysBack(), QStringLiteral("7"));
        QCOMPARE(h.editor.filterSourceApp(), QString());
        // A stored type the program does not know shows as any type, yet counts as stored.
        QCOMPARE(h.editor.filterContentType(), QStringLiteral("video"));
        QCOMPARE(h.editor.contentTypeLabel(), QStringLiteral("Any type"));
        QCOMPARE(h.editor.matchCount(), 1);
        QCOMPARE(h.editor.manualCount(), 1);

        // Cancel leaves the store as it was.
        h.editor.setName(QStringLiteral("Renamed"));
        h.editor.cancel();
        QCOMPARE(h.reread(id)->name(), QStringLiteral("Recent"));

        // Every filter cleared: all five go, the hand-added clip stays.
        h.editor.open(id, h.clips);
        h.editor.setFilterContentType({});
        h.editor.setFilterDaysBack({});
        QVERIFY(h.editor.save());
        const SmartCollectionPtr c = h.reread(id);
        QVERIFY(!c->hasFilters());
        QCOMPARE(c->filterContentType(), std::optional<QString>());
        QCOMPARE(c->filterDaysBack(), std::optional<qint64>());
        QCOMPARE(c->manualItemIDs(), std::optional<QList<QUuid>>(QList<QUuid>{h.clips[2]->id()}));
        QCOMPARE(c->id(), id);
        QCOMPARE(c->createdAt(), created);
    }

    void deleteCollection()
    {
        EditorHarness h;
        const QUuid id = h.storeCollection(QStringLiteral("Old"), {0, 1});
        h.editor.open(id, h.clips);
        h.editor.setName(QStringLiteral("Edited name"));
        QCOMPARE(h.editor.deleteTitle(), QStringLiteral("Delete “Old”?"));

        bool existedWhenTold = false;
        connect(&h.editor, &CollectionEditorModel::aboutToDelete, this,
                [&] { existedWhenTold = h.reread(id) != nullptr; });
        QSignalSpy closed(&h.editor, &CollectionEditorModel::closed);
        h.editor.setShowDeleteConfirm(true);
        QVERIFY(h.editor.deleteCollection());
        QVERIFY(existedWhenTold);
        QVERIFY(!h.editor.showDeleteConfirm());
        QCOMPARE(closed.size(), 1);
        QVERIFY(!h.reread(id));
        ModelContext other(*h.store.container);
        QCOMPARE(other.fetch<ClipboardItem>().size(), 8);   // the clips stay

        // A new collection has nothing to delete.
        h.editor.open({}, h.clips);
        QVERIFY(!h.editor.deleteCollection());
    }

    // A store that refuses the write: nothing is left pending, the editor
    // stays open with what was typed and says why.
    void refusedWritesKeepTheEditor()
    {
        EditorHarness h;
        const QUuid id = h.storeCollection(QStringLiteral("Kept"));
        QSignalSpy closed(&h.editor, &CollectionEditorModel::closed);
        {
            const auto refusal = h.refuseWrites();
            h.editor.open(id, h.clips);
            h.editor.setName(QStringLiteral("Changed"));
            h.editor.setFilterTextPattern(QStringLiteral("invoice"));
            QVERIFY(!h.editor.save());
            QVERIFY(h.editor.errorMessage().startsWith(QStringLiteral("Failed to save collection: ")));
            QCOMPARE(h.editor.name(), QStringLiteral("Changed"));
            QCOMPARE(h.editor.filterTextPattern(), QStringLiteral("invoice"));
            QVERIFY(!h.context.hasChanges());

            QVERIFY(!h.editor.deleteCollection());
            QVERIFY(h.editor.errorMessage().startsWith(QStringLiteral("Failed to delete collection: ")));
            QVERIFY(!h.context.hasChanges());

            h.editor.open({}, h.clips);
            h.editor.setName(QStringLiteral("New"));
            QVERIFY(!h.editor.save());
            QVERIFY(!h.context.hasChanges());
        }
        QCOMPARE(closed.size(), 0);
        QCOMPARE(h.reread(id)->name(), QStringLiteral("Kept"));
        QCOMPARE(h.storedCollections().size(), 1);

        // Once the store takes writes again, the same Save goes through.
        QVERIFY(h.editor.save());
        QCOMPARE(h.storedCollections().size(), 2);
    }

    // Over a large history the count runs on its own thread; typing on
    // while it runs ends with the count of the last draft.
    void countsOffTheMainThread()
    {
        EditorHarness h;
        QList<ClipboardItemPtr> many;
        for (int i = 0; i < 20000; ++i) {
            ClipboardItem::Values v;
            v.timestamp = kNow.addSecs(-i);
            v.preview = i % 4 == 0 ? QStringLiteral("invoice %1").arg(i) : QStringLiteral("note %1").arg(i);
            v.sourceAppName = i % 2 ? QStringLiteral("Mail") : QStringLiteral("Safari");
            many.append(std::make_shared<ClipboardItem>(v));
        }
        h.editor.counter().setSyncLimit(100);
        h.editor.open({}, many);
        QTRY_COMPARE(h.editor.matchCount(), 20000);

        QSignalSpy changed(&h.editor, &CollectionEditorModel::countChanged);
        h.editor.setFilterTextPattern(QStringLiteral("i"));
        QVERIFY(h.editor.counting());
        h.editor.setFilterTextPattern(QStringLiteral("in"));
        h.editor.setFilterTextPattern(QStringLiteral("inv"));
        h.editor.setFilterSourceApp(QStringLiteral("Safari"));
        QTRY_VERIFY(!h.editor.counting());
        QCOMPARE(h.editor.matchCount(), 5000);
        // The stopped counts answered nothing.
        QVERIFY(changed.size() <= 2);
    }
};

QB_TEST(TestCollectionEditor)
#include "tst_collectioneditor.moc"
