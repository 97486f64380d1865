#include "../../capture/CaptureTestSupport.h"
#include "TestSupport.h"

#include "ModelContext.h"
#include "StoreClipActions.h"
#include "StoreConnection.h"

#include <QSignalSpy>

namespace {

ClipboardItemPtr mailClip(const QString &text, bool pinned = false)
{
    ClipboardItem::Values v;
    v.content = text.toUtf8();
    v.preview = text;
    v.size = v.content.size();
    v.isPinned = pinned;
    v.sourceAppName = QStringLiteral("Mail");
    return std::make_shared<ClipboardItem>(v);
}

// A store with two text clips and the actions on a context of it.
struct ActionsHarness : CaptureHarness {
    ModelContext context{*store.container};
    // The clips found by id, as a window lists them.
    StoreClipActions actions{&context, nullptr, [this](const QUuid &id) { return context.find<ClipboardItem>(id); }};
    QSignalSpy changed{&actions, &StoreClipActions::changed};
    QSignalSpy failed{&actions, &StoreClipActions::failed};
    ClipboardItemPtr first;
    ClipboardItemPtr second;

    ActionsHarness()
    {
        ModelContext other(*store.container);
        for (const ClipboardItemPtr &clip : {mailClip(QStringLiteral("first")), mailClip(QStringLiteral("second"))})
            other.insert(clip);
        other.save();
        for (const ClipboardItemPtr &clip : store.clips())
            (clip->preview() == u"first" ? first : second) = context.find<ClipboardItem>(clip->id());
        actions.setReady(true);
    }

    // The stored clips' texts, newest first, pinned ones marked with "*".
    QStringList stored() const
    {
        QStringList out;
        for (const ClipboardItemPtr &clip : store.clips())
            out.append(clip->preview() + (clip->isPinned() ? QStringLiteral("*") : QString()));
        std::sort(out.begin(), out.end());
        return out;
    }
    QString firstId() const { return first->id().toString(QUuid::WithoutBraces); }
    QString secondId() const { return second->id().toString(QUuid::WithoutBraces); }
};

using Action = std::function<void(ActionsHarness &)>;

} // namespace

Q_DECLARE_METATYPE(Action)

// The item actions on the clips of a store context, on their own: each one
// writes the store and says so with `changed`; a refused write or a clip
// that may not be touched says why with `failed` and leaves the store alone.
class TestStoreClipActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void eachActionWritesTheStore_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("stored");  // sorted; "*": pinned
        QTest::newRow("pin") << Action([](ActionsHarness &h) { h.actions.togglePin(h.firstId()); })
                             << QStringList{"first*", "second"};
        QTest::newRow("delete") << Action([](ActionsHarness &h) { h.actions.deleteItem(h.first); })
                                << QStringList{"second"};
        QTest::newRow("edit") << Action([](ActionsHarness &h) { QVERIFY(h.actions.editItem(h.firstId(), "edited")); })
                              << QStringList{"edited", "second"};
        QTest::newRow("text as a new clip")
            << Action([](ActionsHarness &h) { h.actions.saveTextAsNewItem(QStringLiteral("found"), h.first); })
            << QStringList{"first", "found", "second"};
        QTest::newRow("merge") << Action([](ActionsHarness &h) {
            QVERIFY(h.actions.mergeItems(QStringList{h.secondId(), h.firstId()}));
        }) << QStringList{"first", "second", "second\nfirst"};
        QTest::newRow("delete both") << Action([](ActionsHarness &h) {
            QVERIFY(h.actions.deleteItems({h.first, h.second}));
        }) << QStringList{};
    }
    void eachActionWritesTheStore()
    {
        QFETCH(Action, action);
        QFETCH(QStringList, stored);
        ActionsHarness h;
        action(h);
        QCOMPARE(h.stored(), stored);
        QCOMPARE(h.changed.count(), 1);
        QCOMPARE(h.failed.count(), 0);
    }

    void aMergedClipIsHandedOnAfterTheChange()
    {
        ActionsHarness h;
        QStringList order;
        QObject::connect(&h.actions, &StoreClipActions::changed, [&] { order.append(QStringLiteral("changed")); });
        QObject::connect(&h.actions, &StoreClipActions::merged, [&](const ClipboardItemPtr &clip) {
            order.append(QStringLiteral("merged ") + clip->preview());
        });
        QVERIFY(h.actions.mergeItems(QList<QUuid>{h.first->id(), h.second->id()}));
        QCOMPARE(order, (QStringList{"changed", "merged first\nsecond"}));
        // Fewer than two clips found: nothing to merge, nothing written.
        QVERIFY(h.actions.mergeItems(QList<QUuid>{h.first->id(), QUuid::createUuid()}));
        QCOMPARE(order.size(), 2);
    }

    void failuresSayWhyAndWriteNothing_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<bool>("refuse");  // the store refuses every write
        QTest::addColumn<QString>("message");
        QTest::newRow("pinned clip deleted") << Action([](ActionsHarness &h) {
            h.actions.togglePin(h.first);
            h.changed.clear();
            h.actions.deleteItem(h.first);
            QCOMPARE(h.stored(), (QStringList{"first*", "second"}));
        }) << false << "Cannot delete pinned items. Unpin the item first.";
        QTest::newRow("edit into broken text") << Action([](ActionsHarness &h) {
            QVERIFY(!h.actions.editItem(h.first, QString(QChar(0xD800))));
        }) << false << "Failed to convert content to data";
        QTest::newRow("refused pin") << Action([](ActionsHarness &h) { h.actions.togglePin(h.first); }) << true
                                     << "Failed to toggle pin: ";
        QTest::newRow("refused delete") << Action([](ActionsHarness &h) { h.actions.deleteItem(h.first); }) << true
                                        << "Failed to delete item: ";
        QTest::newRow("refused expiry") << Action([](ActionsHarness &h) { h.actions.setExpiry(h.first, 30); })
                                        << true << "Failed to set expiry: ";
        QTest::newRow("refused merge") << Action([](ActionsHarness &h) {
            QVERIFY(!h.actions.mergeItems(QList<QUuid>{h.first->id(), h.second->id()}));
        }) << true << "Failed to merge items: ";
        QTest::newRow("refused deletion of both") << Action([](ActionsHarness &h) {
            QVERIFY(!h.actions.deleteItems({h.first, h.second}));
        }) << true << "Failed to delete items: ";
    }
    void failuresSayWhyAndWriteNothing()
    {
        QFETCH(Action, action);
        QFETCH(bool, refuse);
        QFETCH(QString, message);
        ActionsHarness h;
        {
            std::optional<RefusedWrites> refusal;
            if (refuse)
                refusal.emplace(*h.store.container, "ZCLIPBOARDITEM");
            action(h);
            QCOMPARE(h.changed.count(), 0);
            QCOMPARE(h.failed.count(), 1);
            QVERIFY2(h.failed.first().first().toString().startsWith(message), qPrintable(h.failed.first().first().toString()));
        }
        if (!message.startsWith(u"Cannot"))
            QCOMPARE(h.stored(), (QStringList{"first", "second"}));
    }

    // Before the window that owns them has loaded, the actions write nothing.
    void nothingIsWrittenBeforeTheyAreReady()
    {
        ActionsHarness h;
        h.actions.setReady(false);
        h.actions.togglePin(h.first);
        h.actions.deleteItem(h.second);
        h.actions.setExpiry(h.first, 30);
        QVERIFY(h.actions.mergeItems(QList<QUuid>{h.first->id(), h.second->id()}));
        QVERIFY(!h.actions.editItem(h.first, QStringLiteral("edited")));
        QCOMPARE(h.stored(), (QStringList{"first", "second"}));
        QCOMPARE(h.changed.count(), 0);
    }
};

QB_TEST(TestStoreClipActions)
#include "tst_clipactions.moc"
