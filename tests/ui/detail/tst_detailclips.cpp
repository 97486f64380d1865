// The detail pane over clips and clip actions it is handed, with no window
// behind them: it finds its clip in the source, follows the source's
// changes and sends every action on its clip to the clip actions.

#include "../../store/StoreTestSupport.h"

#include "DetailViewModel.h"
#include "FakeClips.h"
#include "TestSupport.h"

#include <QSignalSpy>

#include <memory>

namespace {

QString idOf(const ClipboardItemPtr &clip) { return clip->id().toString(QUuid::WithoutBraces); }

// A pane over a source that holds one text clip, its actions recorded, the
// clip shown.
struct PaneOverClip {
    FakeClipSource source;
    FakeClipActions actions;
    ClipboardItemPtr clip;
    std::unique_ptr<DetailViewModel> detail;

    explicit PaneOverClip(const QString &text, bool pinned = false) : clip(textClip(text))
    {
        if (pinned)
            clip->setIsPinned(true);
        source.clips.insert(clip->id(), clip);
        detail = std::make_unique<DetailViewModel>(&source, &actions);
        detail->setClipId(idOf(clip));
    }
};

} // namespace

class TestDetailClips : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The pane shows the source's clip, and lets it go once the source has
    // dropped it and says its clips changed.
    void findsItsClipInTheSourceAndFollowsIt()
    {
        PaneOverClip p(QStringLiteral("Meeting moved to Thursday"));
        QVERIFY(p.detail->header()->hasClip());
        QCOMPARE(p.detail->preview()->text(), QStringLiteral("Meeting moved to Thursday"));
        QCOMPARE(p.detail->clips(), static_cast<ClipSource *>(&p.source));

        QSignalSpy changed(p.detail->header(), &DetailHeaderModel::changed);
        p.source.clips.clear();
        Q_EMIT p.source.clipsChanged();
        QVERIFY(!changed.isEmpty());
        QVERIFY(!p.detail->header()->hasClip());
    }

    void actionsGoToTheClipActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("copied");
        QTest::newRow("pin") << QStringLiteral("pin") << QStringList{QStringLiteral("pin Room 4")} << false;
        QTest::newRow("delete") << QStringLiteral("delete") << QStringList{QStringLiteral("delete Room 4")} << false;
        QTest::newRow("edit") << QStringLiteral("edit") << QStringList{QStringLiteral("edit Room 4 Room 5")} << false;
        QTest::newRow("expiry") << QStringLiteral("expiry") << QStringList{QStringLiteral("expire Room 4 300")} << false;
        QTest::newRow("no expiry") << QStringLiteral("no expiry") << QStringList{QStringLiteral("expire Room 4 0")}
                                   << false;
        QTest::newRow("copy") << QStringLiteral("copy") << QStringList{QStringLiteral("copy Room 4")} << true;
        QTest::newRow("save text") << QStringLiteral("save")
                                   << QStringList{QStringLiteral("save Room 4 Room 4 recognised")} << false;
    }
    // Every action on the shown clip goes to the actions the pane was
    // handed, with that clip; a copy also tells the window (it closes).
    void actionsGoToTheClipActions()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, calls);
        QFETCH(bool, copied);
        PaneOverClip p(QStringLiteral("Room 4"));
        DetailViewModel &detail = *p.detail;
        QSignalSpy copiedSpy(&detail, &DetailViewModel::copied);

        if (action == QLatin1String("pin")) {
            detail.togglePin();
        } else if (action == QLatin1String("delete")) {
            detail.requestDelete();
            QCOMPARE(detail.openSheet(), DetailStates::Sheet::DeleteConfirmation);
            detail.confirmDelete();
        } else if (action == QLatin1String("edit")) {
            detail.saveEdit(QStringLiteral("Room 5"));
        } else if (action == QLatin1String("expiry")) {
            detail.setExpiry(300);
        } else if (action == QLatin1String("no expiry")) {
            detail.removeExpiry();
        } else if (action == QLatin1String("copy")) {
            detail.copy();
        } else if (action == QLatin1String("save")) {
            detail.saveRecognisedText(QStringLiteral("Room 4 recognised"));
        }
        QCOMPARE(p.actions.calls, calls);
        QCOMPARE(copiedSpy.size(), copied ? 1 : 0);
    }

    // A pinned clip offers no delete: neither the alert nor the action.
    void pinnedClipIsNotDeleted()
    {
        PaneOverClip p(QStringLiteral("Keep me"), true);
        p.detail->requestDelete();
        QVERIFY(p.detail->openSheet() != DetailStates::Sheet::DeleteConfirmation);
        p.detail->confirmDelete();
        QVERIFY(p.actions.calls.isEmpty());
    }

    // Without clips or actions the pane is empty and its actions do nothing.
    void withoutClipsOrActionsNothingHappens()
    {
        FakeClipSource source;
        const auto clip = textClip(QStringLiteral("Alone"));
        source.clips.insert(clip->id(), clip);
        DetailViewModel alone;
        alone.setClipId(idOf(clip));
        QVERIFY(!alone.header()->hasClip());

        DetailViewModel noActions(&source, nullptr);
        noActions.setClipId(idOf(clip));
        QVERIFY(noActions.header()->hasClip());
        QSignalSpy copied(&noActions, &DetailViewModel::copied);
        noActions.togglePin();
        noActions.copy();
        noActions.saveEdit(QStringLiteral("changed"));
        noActions.setExpiry(30);
        QCOMPARE(copied.size(), 0);
        QCOMPARE(clip->getContentAsString().value_or(QString()), QStringLiteral("Alone"));
        QVERIFY(!clip->expiresAt().has_value());
    }
};

QB_TEST(TestDetailClips)
#include "tst_detailclips.moc"
