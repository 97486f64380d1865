#include "TestSupport.h"

#include "StoreTestSupport.h"

#include "Dates.h"
#include "CollectionMembershipMenu.h"
#include "Fakes.h"
#include "SmartCollection.h"
#include "Snippet.h"
#include "StoreError.h"

#include <QSignalSpy>

namespace {
const QDateTime now(QDate(2024, 6, 15), QTime(12, 0));

struct Clips {
    // text "alpha" (Notes, tag Work), image, link "Beta page" (Firefox), old text.
    QList<ClipboardItemPtr> all;
    Clips()
    {
        auto a = textClip(QStringLiteral("Alpha note"), now.addSecs(-60));
        a->setSourceAppName(QStringLiteral("Notes"));
        a->setTags({QStringLiteral("Work")});
        auto b = textClip(QStringLiteral("Screenshot"), now.addSecs(-120), ClipboardType::image);
        auto c = textClip(QStringLiteral("Beta page"), now.addDays(-7), ClipboardType::link);
        c->setSourceAppName(QStringLiteral("Firefox"));
        auto d = textClip(QStringLiteral("old alpha"), now.addDays(-7).addSecs(-1));
        all = {a, b, c, d};
    }
    ClipboardItemPtr operator[](int i) const { return all[i]; }
};

struct Filters {
    std::optional<QString> type, app, tag, text;
    std::optional<qint64> days;
    QList<int> manual;  // clips added by hand
};
} // namespace

Q_DECLARE_METATYPE(Filters)

class TestSmartCollections : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setNowFunction([] { return now; }); }
    void cleanup() { Clock::setNowFunction({}); }

    void membership_data()
    {
        QTest::addColumn<Filters>("filters");
        QTest::addColumn<QStringList>("members");
        QTest::newRow("no filters, nothing by hand: every clip")
            << Filters{} << QStringList{"Alpha note", "Screenshot", "Beta page", "old alpha"};
        QTest::newRow("no filters, one by hand: only that one") << Filters{{}, {}, {}, {}, {}, {2}} << QStringList{"Beta page"};
        QTest::newRow("image filter plus a text clip by hand")
            << Filters{QStringLiteral("image"), {}, {}, {}, {}, {0}} << QStringList{"Alpha note", "Screenshot"};
        QTest::newRow("text in capitals matches the preview")
            << Filters{{}, {}, {}, QStringLiteral("ALPHA"), {}, {}} << QStringList{"Alpha note", "old alpha"};
        QTest::newRow("text beyond the preview does not count")
            << Filters{{}, {}, {}, QStringLiteral("content-only"), {}, {}} << QStringList{};
        QTest::newRow("source app; clips without one fail")
            << Filters{{}, QStringLiteral("Firefox"), {}, {}, {}, {}} << QStringList{"Beta page"};
        QTest::newRow("source app is case-sensitive") << Filters{{}, QStringLiteral("firefox"), {}, {}, {}, {}} << QStringList{};
        QTest::newRow("tag is case-sensitive") << Filters{{}, {}, QStringLiteral("work"), {}, {}, {}} << QStringList{};
        QTest::newRow("tag") << Filters{{}, {}, QStringLiteral("Work"), {}, {}, {}} << QStringList{"Alpha note"};
        QTest::newRow("7 days: the cut-off itself is in, a second older is out")
            << Filters{{}, {}, {}, {}, 7, {}} << QStringList{"Alpha note", "Screenshot", "Beta page"};
        QTest::newRow("0 days is no filter") << Filters{{}, {}, {}, {}, 0, {1}} << QStringList{"Screenshot"};
        QTest::newRow("negative days is no filter")
            << Filters{{}, {}, {}, {}, -3, {}} << QStringList{"Alpha note", "Screenshot", "Beta page", "old alpha"};
        QTest::newRow("empty text is no filter")
            << Filters{QString(), QString(), QString(), QString(), {}, {}}
            << QStringList{"Alpha note", "Screenshot", "Beta page", "old alpha"};
        QTest::newRow("all filters together")
            << Filters{QStringLiteral("plainText"), QStringLiteral("Notes"), QStringLiteral("Work"), QStringLiteral("note"), 1, {}}
            << QStringList{"Alpha note"};
    }
    void membership()
    {
        QFETCH(Filters, filters);
        QFETCH(QStringList, members);
        Clips clips;
        SmartCollection c(QUuid::createUuid(), QStringLiteral("C"), QStringLiteral("folder"), QStringLiteral("#ff0000"), now,
                          filters.type, filters.app, filters.tag, filters.text, filters.days);
        for (int i : filters.manual)
            c.addItem(*clips[i]);
        clips[3]->setContent("content-only");
        QCOMPARE(previews(c.filter(clips.all)), members);
        QCOMPARE(c.count(clips.all), members.size());
    }

    // The text filter's fast path for ASCII gives the case-insensitive
    // matcher's answers, also where other characters fold to ASCII ones.
    void textPatternFoldsAsTheMatcher_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("lower in capitals") << "invoice" << "Your INVOICE is ready" << true;
        QTest::newRow("capitals in lower") << "INVOICE" << "invoice" << true;
        QTest::newRow("at the very end") << "voice" << "in-voice" << true;
        QTest::newRow("longer than the text") << "invoices" << "invoice" << false;
        QTest::newRow("empty text") << "a" << "" << false;
        QTest::newRow("@ is not a capital of `") << "@" << "`" << false;
        QTest::newRow("[ is not a capital of {") << "[x]" << "{X}" << false;
        QTest::newRow("Kelvin sign folds to k") << "k" << QString(QChar(0x212A)) << true;
        QTest::newRow("long s folds to s") << "ask" << QStringLiteral("a\u017Fk") << true;
        QTest::newRow("not ASCII in the pattern") << QStringLiteral("caf\u00E9") << QStringLiteral("CAF\u00C9 au lait") << true;
        QTest::newRow("ASCII among emoji") << "invoice" << QStringLiteral("\u2615 Invoice \U0001F600") << true;
        QTest::newRow("beyond a short buffer") << "needle" << QString(1000, u'x') + QStringLiteral("NEEDLE") << true;
        QTest::newRow("almost") << "needle" << QString(1000, u'x') + QStringLiteral("NEEDL") << false;
    }
    void textPatternFoldsAsTheMatcher()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QCOMPARE(QStringMatcher(pattern, Qt::CaseInsensitive).indexIn(text) >= 0, found);
        SmartCollection c(QUuid::createUuid(), QStringLiteral("C"), QStringLiteral("folder"), QStringLiteral("#ff0000"), now,
                          {}, {}, {}, pattern);
        QCOMPARE(c.matchesFilters(*textClip(text, now)), found);
    }

    void handAddedClips()
    {
        Clips clips;
        SmartCollection c(QUuid::createUuid(), QStringLiteral("C"), QString(), QString(), now);
        QVERIFY(!c.manualItemIDs() && !c.hasFilters());
        c.addItem(*clips[1]);
        c.addItem(*clips[1]);
        QCOMPARE(c.manualItemIDs()->size(), 1);
        QVERIFY(c.isManualMember(*clips[1]));
        c.removeItem(*clips[0]);  // never added
        QCOMPARE(c.manualItemIDs()->size(), 1);
        c.removeItem(*clips[1]);
        QVERIFY(!c.manualItemIDs());  // emptied: absent again
        QCOMPARE(c.count(clips.all), 4);
    }

    void collectionSurvivesTheStore()
    {
        TempStore store;
        Clips clips;
        auto c = std::make_shared<SmartCollection>(QUuid::createUuid(), QStringLiteral("Links"), QStringLiteral("link"),
                                                   QStringLiteral("#00ff00"), now, QStringLiteral("link"));
        c->addItem(*clips[3]);
        c->addItem(*clips[0]);
        auto empty = std::make_shared<SmartCollection>(QUuid::createUuid(), QStringLiteral("All"), QString(), QString(), now);
        {
            ModelContext context(*store.container);
            context.insert(c);
            context.insert(empty);
            context.save();
        }
        ModelContext context(*store.container);
        const auto stored = context.find<SmartCollection>(c->id());
        QCOMPARE(stored->name(), QStringLiteral("Links"));
        QCOMPARE(stored->filterContentType(), std::optional<QString>("link"));
        QVERIFY(!stored->filterSourceApp() && !stored->filterDaysBack());
        QCOMPARE(stored->manualItemIDs(), (std::optional<QList<QUuid>>(QList<QUuid>{clips[3]->id(), clips[0]->id()})));
        QCOMPARE(stored->createdAt(), now);
        QVERIFY(!context.find<SmartCollection>(empty->id())->manualItemIDs());
    }

    void fetchesStayWithinOneModel()
    {
        TempStore store;
        ModelContext context(*store.container);
        FetchDescriptor<ClipboardItem> wrong;
        wrong.predicate = Snippet::Fields::title == QStringLiteral("x");
        QVERIFY_THROWS_EXCEPTION(StoreError, context.fetch(wrong));
        const Predicate mixed = ClipboardItem::Fields::preview == QStringLiteral("x") && Snippet::Fields::title == QStringLiteral("x");
        QVERIFY(mixed.mixesModels());
        wrong.predicate = mixed;
        QVERIFY_THROWS_EXCEPTION(StoreError, context.fetchCount(wrong));
        FetchDescriptor<ClipboardItem> badSort;
        badSort.sortBy = {Snippet::Fields::title};
        QVERIFY_THROWS_EXCEPTION(StoreError, context.fetch(badSort));
    }
};

class TestSnippets : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setNowFunction([] { return now; }); }
    void cleanup() { Clock::setNowFunction({}); }

    void newSnippet()
    {
        Snippet s(QStringLiteral("Greeting"), QStringLiteral("Hi"), QString(), std::nullopt);
        QVERIFY(!s.id().isNull());
        QVERIFY(s.createdAt() <= s.updatedAt());
        QVERIFY(!s.shortcutIndex());
        QVERIFY(!s.isPinned());
        Snippet slotted(QStringLiteral("Slot"), QStringLiteral("x"), QStringLiteral("Work"), 3);
        QCOMPARE(slotted.shortcutIndex(), std::optional<qint64>(3));
        QVERIFY(Snippet(QString(), QString(), QString(), {}).id() != s.id());
    }

    void processedContent_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("clipboard");  // null: no text on the pasteboard
        QTest::addColumn<bool>("imageOnly");
        QTest::addColumn<QString>("expected");   // {D} and {T} stand for the date and the time
        QTest::newRow("no placeholders") << "Plain {text}" << QString() << false << "Plain {text}";
        QTest::newRow("date twice") << "{{date}} / {{date}}" << QString() << false << "{D} / {D}";
        QTest::newRow("time") << "at {{time}}" << QString() << false << "at {T}";
        QTest::newRow("empty pasteboard keeps the placeholder") << "{{clipboard}} {{date}}" << QString() << false
                                                               << "{{clipboard}} {D}";
        QTest::newRow("image only") << "{{clipboard}}" << QString() << true << "{{clipboard}}";
        QTest::newRow("clipboard text") << "Hello {{clipboard}}!" << "world" << false << "Hello world!";
        QTest::newRow("inserted text is not expanded") << "{{clipboard}}" << "{{time}} {{date}}" << false
                                                       << "{{time}} {{date}}";
        QTest::newRow("other spellings stay") << "{{Date}} {{ time }} {{name}}" << "x" << false
                                              << "{{Date}} {{ time }} {{name}}";
        QTest::newRow("empty text on the pasteboard") << "[{{clipboard}}]" << "" << false << "[]";
    }
    void processedContent()
    {
        QFETCH(QString, content);
        QFETCH(QString, clipboard);
        QFETCH(bool, imageOnly);
        QFETCH(QString, expected);
        FakePasteboard pasteboard;
        ScopedService<Pasteboard> installed(&pasteboard);
        if (imageOnly)
            pasteboard.setContents({{QStringLiteral("image/png"), QByteArray("\x89PNG")}});
        else if (!clipboard.isNull())
            pasteboard.setText(clipboard);
        const QString date = Snippet(QString(), QStringLiteral("{{date}}"), QString(), {}).processedContent();
        const QString time = Snippet(QString(), QStringLiteral("{{time}}"), QString(), {}).processedContent();
        QVERIFY2(date.contains(QStringLiteral("2024")) && date.contains(QStringLiteral("15")), qPrintable(date));
        QVERIFY2(time.contains(QStringLiteral("12")) && !time.contains(QStringLiteral("2024")), qPrintable(time));
        Snippet snippet(QStringLiteral("t"), content, QString(), {});
        QString want = expected;
        want.replace(QStringLiteral("{D}"), date).replace(QStringLiteral("{T}"), time);
        QCOMPARE(snippet.processedContent(), want);
    }

    void snippetSurvivesTheStore()
    {
        TempStore store;
        auto s = std::make_shared<Snippet>(QStringLiteral("Sig"), QStringLiteral("— Me\n{{date}}"), QStringLiteral("Mail"), 8);
        {
            ModelContext context(*store.container);
            context.insert(s);
            context.save();
            s->setIsPinned(true);
            s->setShortcutIndex(std::nullopt);
            context.save();
        }
        ModelContext context(*store.container);
        const auto stored = context.find<Snippet>(s->id());
        QCOMPARE(stored->title(), QStringLiteral("Sig"));
        QCOMPARE(stored->content(), QStringLiteral("— Me\n{{date}}"));
        QCOMPARE(stored->collectionName(), QStringLiteral("Mail"));
        QVERIFY(!stored->shortcutIndex());
        QVERIFY(stored->isPinned());
        QCOMPARE(stored->updatedAt(), now);
    }
};

class TestCollectionMenu : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void noCollectionsNoSection()
    {
        CollectionMembershipMenu menu(textClip(QStringLiteral("x")), {});
        QVERIFY(!menu.hasContent());
        QVERIFY(menu.addEntries().isEmpty());
        QCOMPARE(menu.removeStyle(), QStringLiteral("none"));
    }

    void handAddedMembersAreCheckedAndRemovable()
    {
        TempStore store;
        ModelContext context(*store.container);
        auto clip = textClip(QStringLiteral("clip"));
        QList<SmartCollectionPtr> collections;
        for (const char *name : {"A", "B", "C"}) {
            collections.append(std::make_shared<SmartCollection>(QUuid::createUuid(), QString::fromLatin1(name),
                                                                 QString(), QString(), now));
            context.insert(collections.last());
        }
        // B holds every plain-text clip through its filter alone.
        collections[1]->setFilterContentType(QStringLiteral("plainText"));
        context.insert(clip);
        collections[0]->addItem(*clip);
        collections[2]->addItem(*clip);
        context.save();

        CollectionMembershipMenu menu(clip, collections);
        QVERIFY(menu.hasContent());
        QCOMPARE(menu.addTitle(), QStringLiteral("Add to collection"));
        QCOMPARE(menu.addSymbol(), QStringLiteral("folder.badge.plus"));
        const QVariantList entries = menu.addEntries();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[0].toMap().value("symbol").toString(), QStringLiteral("checkmark"));
        QCOMPARE(entries[0].toMap().value("enabled").toBool(), false);
        QCOMPARE(entries[1].toMap().value("symbol").toString(), QString());
        QCOMPARE(entries[1].toMap().value("enabled").toBool(), true);
        QCOMPARE(entries[2].toMap().value("name").toString(), QStringLiteral("C"));
        QCOMPARE(menu.removeStyle(), QStringLiteral("submenu"));
        QCOMPARE(menu.removeTitle(), QStringLiteral("Remove from collection"));
        QCOMPARE(menu.removeSymbol(), QStringLiteral("folder.badge.minus"));
        QCOMPARE(menu.removeEntries(), (QStringList{"A", "C"}));

        QSignalSpy changed(&menu, &CollectionMembershipMenu::changed);
        menu.add(0);  // checked and disabled: nothing happens
        QCOMPARE(changed.size(), 0);
        menu.remove(0);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(menu.removeStyle(), QStringLiteral("button"));
        QCOMPARE(menu.removeTitle(), QStringLiteral("Remove from “C”"));
        menu.add(0);
        menu.add(1);
        QCOMPARE(menu.removeEntries(), (QStringList{"A", "B", "C"}));

        ModelContext other(*store.container);
        const auto b = other.find<SmartCollection>(collections[1]->id());
        QCOMPARE(b->manualItemIDs(), (std::optional<QList<QUuid>>(QList<QUuid>{clip->id()})));
        QVERIFY(!context.hasChanges());
    }
};

QB_TEST(TestSmartCollections)
QB_TEST(TestCollectionMenu)
QB_TEST(TestSnippets)
#include "tst_collections.moc"
