#include "WindowTestSupport.h"

#include "Dates.h"
#include "SidebarViewModel.h"
#include "TestSupport.h"
#include "UserDefaults.h"

using namespace historytest;

namespace {

// The titles and counts of a group of rows, "Title=count".
QStringList rowsOf(const SidebarRowModel &model)
{
    QStringList out;
    for (const SidebarRow &row : model.rows())
        out.append(row.title + u'=' + QString::number(row.count) + (row.badge.isEmpty() ? QString() : u'[' + row.badge + u']'));
    return out;
}

// The titles of the rows drawn selected, of every group.
QStringList selectedRows(SidebarViewModel &sidebar)
{
    QStringList out;
    for (SidebarRowModel *model : {sidebar.library(), sidebar.kinds(), sidebar.collections()})
        for (const SidebarRow &row : model->rows())
            if (row.selected)
                out.append(row.title);
    return out;
}

// One clip of every kind, a pinned link, a clip from Firefox and three
// collections: by application, by hand, and one with neither filter nor clip.
struct SidebarFixture : WindowHarness {
    ClipboardItemPtr handPicked;
    QString byApp, byHand, everything;

    SidebarFixture()
    {
        const QDateTime t = march(10);
        add(Clip(QStringLiteral("plain words")).at(t.addSecs(1)));
        add(Clip(QStringLiteral("{\"port\": 8080, \"debug\": true}")).at(t.addSecs(2)));
        add(Clip(QStringLiteral("https://example.org")).of(ClipboardType::link).at(t.addSecs(3)).pin().from(QStringLiteral("Firefox")));
        add(Clip(QStringLiteral("Image (10×10)")).of(ClipboardType::image).at(t.addSecs(4)));
        add(Clip(QStringLiteral("/home/ada/a.pdf")).of(ClipboardType::file).at(t.addSecs(5)));
        add(Clip(QStringLiteral("#ff8800")).of(ClipboardType::color).at(t.addSecs(6)).from(QStringLiteral("Firefox")));
        handPicked = add(Clip(QStringLiteral("rich words")).of(ClipboardType::richText).at(t.addSecs(7)));
        byApp = collection(QStringLiteral("From Firefox"), [](SmartCollection &c) { c.setFilterSourceApp(QStringLiteral("Firefox")); });
        byHand = collection(QStringLiteral("Picked"), [this](SmartCollection &c) { c.addItem(*handPicked); });
        everything = collection(QStringLiteral("Everything"), [](SmartCollection &) {});
        appear();
        QVERIFY(vm->countsKnown());
        QCOMPARE(vm->kindCount(QStringLiteral("code")), 1);
    }

    template <typename F>
    QString collection(const QString &name, F &&shape)
    {
        static int order = 0;
        auto c = std::make_shared<SmartCollection>(QUuid::createUuid(), name, QStringLiteral("folder"),
                                                   QStringLiteral("#3366FF"), march(1).addSecs(++order));
        shape(*c);
        ModelContext other(*store.container);
        other.insert(c);
        other.save();
        return c->id().toString(QUuid::WithoutBraces);
    }
    SidebarViewModel &sidebar() { return *window->sidebar(); }
    // The payload of a fixture collection by its name.
    QString payloadOf(const QString &name) const
    {
        if (name == u"From Firefox") return byApp;
        if (name == u"Picked") return byHand;
        if (name == u"Everything") return everything;
        return name;  // a kind, or nothing
    }
};

} // namespace

class TestSidebarViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { UserDefaults::standard().clear(); }
    void cleanup() { Clock::setNowFunction({}); }

    // What a click on each row lists (or which pane it shows) and the one row
    // then drawn selected.
    void eachSelectionLists_data()
    {
        QTest::addColumn<HistoryStates::SidebarRowCase>("rowCase");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<HistoryStates::MainPane>("pane");
        QTest::addColumn<QStringList>("selected");
        const QStringList all{"rich words", "#ff8800", "/home/ada/a.pdf", "Image (10×10)", "https://example.org",
                              "{\"port\": 8080, \"debug\": true}", "plain words"};
        QTest::newRow("all") << HistoryStates::SidebarRowCase::AllRow << "" << all << HistoryStates::MainPane::Columns << QStringList{"All history"};
        QTest::newRow("pinned") << HistoryStates::SidebarRowCase::PinnedRow << "" << QStringList{"https://example.org"} << HistoryStates::MainPane::Columns << QStringList{"Pinned"};
        QTest::newRow("snippets") << HistoryStates::SidebarRowCase::SnippetsRow << "" << all << HistoryStates::MainPane::Snippets << QStringList{"Snippets"};
        QTest::newRow("paste stack") << HistoryStates::SidebarRowCase::PasteStackRow << "" << all << HistoryStates::MainPane::PasteStack << QStringList{"Paste stack"};
        QTest::newRow("text: plain and rich, not code") << HistoryStates::SidebarRowCase::TypeRow << "text" << QStringList{"rich words", "plain words"}
                                                        << HistoryStates::MainPane::Columns << QStringList{"Text"};
        QTest::newRow("links") << HistoryStates::SidebarRowCase::TypeRow << "link" << QStringList{"https://example.org"} << HistoryStates::MainPane::Columns << QStringList{"Links"};
        QTest::newRow("images") << HistoryStates::SidebarRowCase::TypeRow << "image" << QStringList{"Image (10×10)"} << HistoryStates::MainPane::Columns << QStringList{"Images"};
        QTest::newRow("code") << HistoryStates::SidebarRowCase::TypeRow << "code" << QStringList{"{\"port\": 8080, \"debug\": true}"} << HistoryStates::MainPane::Columns
                              << QStringList{"Code"};
        QTest::newRow("colors") << HistoryStates::SidebarRowCase::TypeRow << "color" << QStringList{"#ff8800"} << HistoryStates::MainPane::Columns << QStringList{"Colors"};
        QTest::newRow("files") << HistoryStates::SidebarRowCase::TypeRow << "file" << QStringList{"/home/ada/a.pdf"} << HistoryStates::MainPane::Columns << QStringList{"Files"};
        QTest::newRow("collection by app") << HistoryStates::SidebarRowCase::CollectionRow << "From Firefox" << QStringList{"#ff8800", "https://example.org"}
                                           << HistoryStates::MainPane::Columns << QStringList{"From Firefox"};
        QTest::newRow("collection by hand") << HistoryStates::SidebarRowCase::CollectionRow << "Picked" << QStringList{"rich words"} << HistoryStates::MainPane::Columns
                                            << QStringList{"Picked"};
        QTest::newRow("collection without filters holds all") << HistoryStates::SidebarRowCase::CollectionRow << "Everything" << all << HistoryStates::MainPane::Columns
                                                              << QStringList{"Everything"};
        QTest::newRow("collection gone: all listed, no row selected")
            << HistoryStates::SidebarRowCase::CollectionRow << QUuid::createUuid().toString(QUuid::WithoutBraces) << all << HistoryStates::MainPane::Columns << QStringList{};
    }
    void eachSelectionLists()
    {
        QFETCH(HistoryStates::SidebarRowCase, rowCase);
        QFETCH(QString, payload);
        QFETCH(QStringList, listed);
        QFETCH(HistoryStates::MainPane, pane);
        QFETCH(QStringList, selected);
        SidebarFixture h;
        QCOMPARE(selectedRows(h.sidebar()), QStringList{"All history"});
        h.sidebar().select(rowCase, h.payloadOf(payload));
        QCOMPARE(h.vm->sidebarCase(), rowCase);
        QCOMPARE(h.listed(), listed);
        QCOMPARE(h.window->mainPane(), pane);
        QCOMPARE(selectedRows(h.sidebar()), selected);
    }

    void countsOfEveryRow()
    {
        SidebarFixture h;
        QAbstractItemModelTester library(h.sidebar().library(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester kinds(h.sidebar().kinds(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester collections(h.sidebar().collections(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        h.storeSnippet(QStringLiteral("Hello"));
        QCOMPARE(rowsOf(*h.sidebar().library()),
                 (QStringList{"All history=7", "Pinned=1", "Snippets=1", "Paste stack=0"}));
        // Colours before files; the six add up to All history.
        QCOMPARE(rowsOf(*h.sidebar().kinds()),
                 (QStringList{"Text=2", "Links=1", "Images=1", "Code=1", "Colors=1", "Files=1"}));
        QTRY_COMPARE(rowsOf(*h.sidebar().collections()), (QStringList{"From Firefox=2", "Picked=1", "Everything=7"}));

        // One entry on the stack makes it "Active".
        SequenceItem entry;
        entry.id = QUuid::createUuid();
        entry.stringContent = QStringLiteral("stacked");
        h.stack.setQueue({entry});
        QCOMPARE(h.sidebar().library()->rows().last().badge, QStringLiteral("Active"));
        QCOMPARE(h.sidebar().library()->rows().last().count, 1);
        h.stack.setQueue({});
        QVERIFY(h.sidebar().library()->rows().last().badge.isEmpty());

        // Pinning, renaming and recolouring a collection show at once.
        h.vm->clipActions()->togglePin(h.mine(h.handPicked));
        QCOMPARE(h.sidebar().library()->rows()[1].count, 2);
        {
            ModelContext other(*h.store.container);
            auto picked = other.find<SmartCollection>(QUuid::fromString(h.byHand));
            picked->setName(QStringLiteral("Hand picked"));
            picked->setColorHex(QStringLiteral("zz"));
            other.save();
        }
        QCOMPARE(h.sidebar().collections()->rows()[1].title, QStringLiteral("Hand picked"));
        QCOMPARE(h.sidebar().collections()->rows()[1].colorHex, QStringLiteral("zz"));
    }

    void anEmptyHistoryCountsZero()
    {
        WindowHarness h;
        h.appear();
        QTRY_VERIFY(h.vm->countsKnown());
        SidebarViewModel &s = *h.window->sidebar();
        QCOMPARE(rowsOf(*s.library()), (QStringList{"All history=0", "Pinned=0", "Snippets=0", "Paste stack=0"}));
        QCOMPARE(rowsOf(*s.kinds()), (QStringList{"Text=0", "Links=0", "Images=0", "Code=0", "Colors=0", "Files=0"}));
        QCOMPARE(s.collections()->rowCount(), 0);
        h.storeCollection(QStringLiteral("Nothing yet"));
        QTRY_COMPARE(rowsOf(*s.collections()), QStringList{"Nothing yet=0"});
    }

    // Until the history is read and its kinds counted, the rows show no
    // count (drawn without a number) rather than a false 0.
    void countsWaitForTheHistory()
    {
        WindowHarness h;
        h.add(Clip(QStringLiteral("plain words")));
        h.storeCollection(QStringLiteral("Everything"));
        SidebarViewModel &s = *h.window->sidebar();
        s.refresh();
        const QString none = QString::number(SidebarRow::notCounted);
        QCOMPARE(rowsOf(*s.library()),
                 (QStringList{"All history=" + none, "Pinned=" + none, "Snippets=0", "Paste stack=0"}));
        for (const SidebarRow &row : s.kinds()->rows())
            QCOMPARE(row.count, SidebarRow::notCounted);
        QTRY_COMPARE(rowsOf(*s.collections()), QStringList{"Everything=" + none});
        QVERIFY2(!s.capacityText().contains(u"items"), qPrintable(s.capacityText()));

        h.appear();
        QTRY_VERIFY(h.vm->countsKnown());
        QCOMPARE(rowsOf(*s.library()), (QStringList{"All history=1", "Pinned=0", "Snippets=0", "Paste stack=0"}));
        QVERIFY2(s.capacityText().endsWith(u" · 1 items"), qPrintable(s.capacityText()));
        QCOMPARE(rowsOf(*s.kinds()), (QStringList{"Text=1", "Links=0", "Images=0", "Code=0", "Colors=0", "Files=0"}));
        QTRY_COMPARE(rowsOf(*s.collections()), QStringList{"Everything=1"});
    }

    void deletingACollection()
    {
        SidebarFixture h;
        h.sidebar().select(HistoryStates::SidebarRowCase::CollectionRow, h.byApp);
        // Another one goes; the selection stays.
        h.sidebar().deleteCollection(h.everything);
        QTRY_COMPARE(rowsOf(*h.sidebar().collections()), (QStringList{"From Firefox=2", "Picked=1"}));
        QCOMPARE(selectedRows(h.sidebar()), QStringList{"From Firefox"});
        // The selected one goes: All history is selected.
        h.sidebar().deleteCollection(h.byApp);
        QTRY_COMPARE(rowsOf(*h.sidebar().collections()), QStringList{"Picked=1"});
        QCOMPARE(selectedRows(h.sidebar()), QStringList{"All history"});
        QCOMPARE(h.listed().size(), 7);
    }

    // The kinds of stored text clips are guessed without their contents
    // being loaded into the clips on the main thread.
    void kindsNeedNoContentOnTheMainThread()
    {
        CaptureHarness h;
        auto store_ = [&h](const QList<ClipboardItemPtr> &clips) {
            ModelContext other(*h.store.container);
            for (const ClipboardItemPtr &clip : clips)
                other.insert(clip);
            other.save();
        };
        ModelContext context(*h.store.container);
        MainWindowViewModel vm(&context);
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < 600; ++i)
            clips.append(makeClip(Clip(i % 3 ? QStringLiteral("def f%1(x):\n    return [y for y in x if y]\n").arg(i)
                                              : QStringLiteral("note %1").arg(i))
                                      .at(march(1).addSecs(i))));
        store_(clips);
        vm.setup();
        auto settled = [&vm] { return QTest::qWaitFor([&vm] { return !vm.isLoading() && !vm.isOrdering(); }, 20000); };
        QVERIFY(settled());
        QVERIFY(vm.countsKnown());
        QCOMPARE(vm.kindCount(QStringLiteral("code")), 400);
        QCOMPARE(vm.kindCount(QStringLiteral("text")), 200);
        // A new clip's kind is known as it is listed.
        store_({makeClip(Clip(QStringLiteral("SELECT id, name FROM clips WHERE pinned = 1 ORDER BY id;")).at(march(2)))});
        vm.selectSidebar(HistoryStates::SidebarRowCase::TypeRow, QStringLiteral("code"));
        QCOMPARE(vm.kindCount(QStringLiteral("code")), 401);
        QVERIFY(settled());
        QCOMPARE(vm.items()->count(), 401);
        for (const ClipboardItemPtr &clip : vm.displayItems())
            QVERIFY2(!clip->storedLocation(ClipboardItem::Content).isNull(), "content was loaded");
    }

    // A reload counts only the changed clips: after each change the counts are
    // those of a count of every clip.
    void countsFollowEachChange()
    {
        HistoryHarness h;
        const QString code = QStringLiteral("def f(x):\n    return [y for y in x if y]\n");
        const auto words = h.add(Clip(QStringLiteral("plain words")).at(march(1)));
        const auto snippet = h.add(Clip(code).at(march(2)));
        const auto link = h.add(Clip(QStringLiteral("https://example.org")).of(ClipboardType::link).at(march(3)).pin());
        h.add(Clip(QStringLiteral("more words")).at(march(4)));
        h.setup();
        auto expect = [&h](int text, int codeClips, int links, int pinned) {
            QVERIFY(h.settle());
            QVERIFY(h.vm->countsKnown());
            QCOMPARE(h.vm->kindCount(QStringLiteral("text")), text);
            QCOMPARE(h.vm->kindCount(QStringLiteral("code")), codeClips);
            QCOMPARE(h.vm->kindCount(QStringLiteral("link")), links);
            QCOMPARE(h.vm->pinnedCount(), pinned);
            // The same as counting every clip.
            int sum = 0;
            for (const QBContentKind kind : QBContentKind::allCases())
                sum += h.vm->kindCount(kind.rawValue());
            QCOMPARE(sum, h.vm->allCount());
        };
        expect(2, 1, 1, 1);
        h.vm->clipActions()->togglePin(h.mine(words));
        expect(2, 1, 1, 2);
        h.vm->clipActions()->editItem(h.mine(words), QStringLiteral("SELECT id, name FROM clips WHERE pinned = 1 ORDER BY id;"));
        expect(1, 2, 1, 2);
        h.vm->clipActions()->togglePin(h.mine(link));
        h.vm->clipActions()->deleteItem(h.mine(link));
        expect(1, 2, 0, 1);
        h.add(Clip(code + QStringLiteral("# again\n")).at(march(5)));
        h.add(Clip(QStringLiteral("new words")).at(march(6)).pin());
        {
            ModelContext other(*h.store.container);
            other.remove(other.find<ClipboardItem>(snippet->id()));
            other.save();
        }
        expect(2, 2, 0, 2);
    }

    // The collection counts are kept clip by clip: after each change, and as
    // the clock moves on, they are those of counting every clip again.
    void collectionCountsFollowEachChange()
    {
        QDateTime now = march(20);
        Clock::setNowFunction([&now] { return now; });
        WindowHarness h;
        const auto old = h.add(Clip(QStringLiteral("old invoice")).at(march(10)).from(QStringLiteral("Firefox")));
        const auto work = h.add(Clip(QStringLiteral("work notes")).at(march(18)).tagged({QStringLiteral("work")}));
        const auto link = h.add(Clip(QStringLiteral("https://example.org")).of(ClipboardType::link).at(march(19)));
        h.add(Clip(QStringLiteral("fresh words")).at(march(19, 18)).from(QStringLiteral("Firefox")));
        h.add(Clip(QStringLiteral("later")).at(march(25)));  // after the clock's now
        auto make = [&h](const QString &name, auto &&shape) {
            auto c = std::make_shared<SmartCollection>(QUuid::createUuid(), name, QStringLiteral("folder"),
                                                       QStringLiteral("#3366FF"), march(1).addSecs(h.vm->allCount()));
            shape(*c);
            ModelContext other(*h.store.container);
            other.insert(c);
            other.save();
            return c->id();
        };
        make(QStringLiteral("Recent"), [](SmartCollection &c) { c.setFilterDaysBack(3); });
        make(QStringLiteral("Recent Firefox"), [](SmartCollection &c) {
            c.setFilterDaysBack(3);
            c.setFilterSourceApp(QStringLiteral("Firefox"));
        });
        const QUuid invoices =
            make(QStringLiteral("Invoices"), [](SmartCollection &c) { c.setFilterTextPattern(QStringLiteral("INVOICE")); });
        make(QStringLiteral("Work"), [](SmartCollection &c) { c.setFilterTag(QStringLiteral("work")); });
        make(QStringLiteral("Links and one"), [&old](SmartCollection &c) {
            c.setFilterContentType(QStringLiteral("link"));
            c.addItem(*old);
        });
        const QUuid picked = make(QStringLiteral("Picked"), [&work](SmartCollection &c) { c.addItem(*work); });
        make(QStringLiteral("Everything"), [](SmartCollection &) {});
        h.appear();
        QVERIFY(h.settle());
        SidebarViewModel &sidebar = *h.window->sidebar();

        auto expectFullCounts = [&h, &sidebar](const QStringList &expected) {
            ModelContext fresh(*h.store.container);
            FetchDescriptor<SmartCollection> oldestFirst;
            oldestFirst.sortBy = {{SmartCollection::Fields::createdAt, SortDescriptor::Forward}};
            QStringList full;
            const QList<ClipboardItemPtr> all = h.storedNewestFirst();
            for (const SmartCollectionPtr &c : fresh.fetch(oldestFirst))
                full.append(c->name() + u'=' + QString::number(c->count(all)));
            QTRY_COMPARE(rowsOf(*sidebar.collections()), full);
            QCOMPARE(full, expected);
        };
        expectFullCounts({"Recent=4", "Recent Firefox=1", "Invoices=1", "Work=1", "Links and one=2", "Picked=1",
                          "Everything=5"});

        // An edit brings a clip into the text collection (and makes it new);
        // one deleted leaves them all.
        h.vm->clipActions()->editItem(h.mine(work), QStringLiteral("invoice for work"));
        h.vm->clipActions()->deleteItem(h.mine(link));
        expectFullCounts({"Recent=3", "Recent Firefox=1", "Invoices=2", "Work=1", "Links and one=1", "Picked=1",
                          "Everything=4"});

        // Clips saved elsewhere: a new recent one, an old one made recent.
        h.add(Clip(QStringLiteral("another invoice")).at(march(20, 9)).from(QStringLiteral("Firefox")).pin());
        {
            ModelContext other(*h.store.container);
            other.find<ClipboardItem>(old->id())->setTimestamp(march(19, 20));
            other.save();
        }
        expectFullCounts({"Recent=5", "Recent Firefox=3", "Invoices=3", "Work=1", "Links and one=1", "Picked=1",
                          "Everything=5"});

        // A rule changed elsewhere is counted again; others keep their counts.
        {
            ModelContext other(*h.store.container);
            other.find<SmartCollection>(invoices)->setFilterTextPattern(QStringLiteral("words"));
            auto p = other.find<SmartCollection>(picked);
            p->addItem(*old);
            other.save();
        }
        expectFullCounts({"Recent=5", "Recent Firefox=3", "Invoices=1", "Work=1", "Links and one=1", "Picked=2",
                          "Everything=5"});

        // Two days on: the recent collections lose what is now too old, with no reload.
        now = march(22, 19);
        sidebar.refresh();
        expectFullCounts({"Recent=4", "Recent Firefox=2", "Invoices=1", "Work=1", "Links and one=1", "Picked=2",
                          "Everything=5"});

        // A collection goes and one comes; the history let go and read again.
        sidebar.deleteCollection(picked.toString(QUuid::WithoutBraces));
        make(QStringLiteral("Last day"), [](SmartCollection &c) { c.setFilterDaysBack(1); });
        h.vm->releaseLoadedHistory();
        h.setup();
        sidebar.refresh();
        expectFullCounts({"Recent=4", "Recent Firefox=2", "Invoices=1", "Work=1", "Links and one=1",
                          "Everything=5", "Last day=1"});
        now = march(21, 8);
        sidebar.refresh();
        expectFullCounts({"Recent=5", "Recent Firefox=3", "Invoices=1", "Work=1", "Links and one=1",
                          "Everything=5", "Last day=3"});
        Clock::setNowFunction({});
    }

    void retentionText_data()
    {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << qint64(1) << "1 day";
        QTest::newRow("7") << qint64(7) << "7 days";
        QTest::newRow("365") << qint64(365) << "365 days";
        QTest::newRow("0 or absent") << qint64(0) << "30 days";
        QTest::newRow("other below 1") << qint64(-5) << "30 days";
        QTest::newRow("forever") << qint64(-1) << "Forever";
    }
    void retentionText()
    {
        QFETCH(qint64, days);
        QFETCH(QString, text);
        QCOMPARE(SidebarViewModel::retentionText(days), text);
    }

    void capacity_data()
    {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("clips");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("fraction");
        QTest::newRow("grouped digits") << qint64(30) << qint64(1234) << qint64(5000) << "30 days · 1,234 of 5,000 items" << 0.2468;
        QTest::newRow("none of 500") << qint64(7) << qint64(0) << qint64(500) << "7 days · 0 of 500 items" << 0.0;
        QTest::newRow("over the limit: the real count, a full bar")
            << qint64(-1) << qint64(620) << qint64(500) << "Forever · 620 of 500 items" << 1.0;
        QTest::newRow("no limit: no bar") << qint64(0) << qint64(42) << qint64(0) << "30 days · 42 items" << 0.0;
    }
    void capacity()
    {
        QFETCH(qint64, days);
        QFETCH(qint64, clips);
        QFETCH(qint64, limit);
        QFETCH(QString, text);
        QFETCH(double, fraction);
        QCOMPARE(SidebarViewModel::capacityText(days, clips, limit, QLocale(QLocale::English, QLocale::UnitedStates)), text);
        QCOMPARE(SidebarViewModel::usageFraction(clips, limit), fraction);
    }

    // The card follows the limits as stored, also when they change while it shows.
    void cardReadsTheStoredLimits()
    {
        SidebarFixture h;
        QCOMPARE(h.sidebar().capacityText(), QStringLiteral("30 days · 7 items"));
        QCOMPARE(h.sidebar().usageFraction(), 0.0);
        h.settings.setMaxItems(500);
        h.settings.setRetentionDays(7);
        QTRY_COMPARE(h.sidebar().capacityText(), QStringLiteral("7 days · 7 of 500 items"));
        QCOMPARE(h.sidebar().usageFraction(), 7.0 / 500.0);
    }

    void pauseButton()
    {
        WindowHarness h;
        h.appear();
        SidebarViewModel &s = *h.window->sidebar();
        QSignalSpy changed(&s, &SidebarViewModel::pausedChanged);
        QCOMPARE(s.statusText(), QStringLiteral("Recording"));
        QCOMPARE(s.pauseSymbol(), QStringLiteral("pause.fill"));
        QCOMPARE(s.pauseTooltip(), QStringLiteral("Pause recording"));

        s.togglePause();
        QVERIFY(s.paused());
        QCOMPARE(s.statusText(), QStringLiteral("Paused"));
        QCOMPARE(s.pauseSymbol(), QStringLiteral("play.fill"));
        QCOMPARE(s.pauseTooltip(), QStringLiteral("Resume recording"));
        QVERIFY(h.settings.monitoringPaused());
        QVERIFY(UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused")));

        // Resumed elsewhere (the tray menu): the card follows.
        h.settings.setMonitoringPaused(false);
        QVERIFY(!s.paused());
        QCOMPARE(changed.size(), 2);
    }
};

QB_TEST(TestSidebarViewModel)

#include "tst_sidebar.moc"
