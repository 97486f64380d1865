#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "ClipboardItem.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "ModelContext.h"

#include <QQuickItem>

// Merge multi-selection in the running program: two clips copied in another
// X client are ticked with the mouse and merged into one new clip in the
// store; Copy puts their texts on the clipboard without a new capture.
class TestMergeDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    QQuickItem *item(const QString &name) const { return findItem(root(), name); }
    // A real click in the middle of a visible item.
    bool click(const QString &name) const
    {
        QQuickItem *target = item(name);
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        const QPoint at = target->mapToGlobal(QPointF(target->width() / 2, target->height() / 2)).toPoint();
        return desktop::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}).exitCode
               == 0;
    }
    // The stored clips, newest first, as a fresh context reads them.
    QList<ClipboardItemPtr> storedClips() const
    {
        ModelContext context(*delegate->modelContainer());
        FetchDescriptor<ClipboardItem> all;
        all.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp, SortDescriptor::Reverse)};
        return context.fetch(all);
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
    }
    void cleanupTestCase()
    {
        terminate();
    }

    void twoTickedClipsMergeIntoOneStoredClip()
    {
        MainWindowViewModel *history = window()->history();
        for (const char *text : {"first copy", "second copy"})
            copyToTop(text);
        QTRY_VERIFY(item(QStringLiteral("columns")) && item(QStringLiteral("columns"))->isVisible());
        QTRY_VERIFY(history->selectedItem());

        // The toolbar's button: the selected clip is ticked; "Select all" ticks the other.
        QVERIFY(click(QStringLiteral("multiSelectToggle")));
        QTRY_VERIFY(window()->merge()->multiSelectMode());
        QTRY_VERIFY(item(QStringLiteral("mergePanel"))->isVisible());
        QCOMPARE(window()->merge()->selectedForMerge().size(), 1);
        QVERIFY(click(QStringLiteral("selectAllButton")));
        QTRY_COMPARE(window()->merge()->selectedForMerge().size(), 2);
        QTRY_VERIFY(item(QStringLiteral("mergeButton"))->isEnabled());

        QVERIFY(click(QStringLiteral("mergeButton")));
        QTRY_VERIFY(!window()->merge()->multiSelectMode());
        QTRY_COMPARE(history->allCount(), 3);

        const QList<ClipboardItemPtr> stored = storedClips();
        QCOMPARE(stored.size(), 3);
        const ClipboardItemPtr merged = stored.first();
        QCOMPARE(merged->sourceAppName(), std::optional<QString>(QStringLiteral("Quillbox (Merged)")));
        QCOMPARE(merged->content(), QByteArray("second copy\nfirst copy"));
        QCOMPARE(merged->type(), QStringLiteral("plainText"));
        QTRY_COMPARE(history->selectedItemId(), merged->id().toString(QUuid::WithoutBraces));
        // The originals stay; the detail pane shows the new clip.
        QCOMPARE(stored[1]->content(), QByteArray("second copy"));
        QCOMPARE(stored[2]->content(), QByteArray("first copy"));
        QTRY_VERIFY(item(QStringLiteral("detailPane"))->isVisible());
    }

    // Copy writes the X clipboard as the program's own write: nothing new is
    // captured, and the panel stays.
    void copyOfTheTickedClipsIsNotCapturedAgain()
    {
        MainWindowViewModel *history = window()->history();
        QVERIFY(click(QStringLiteral("multiSelectToggle")));
        QTRY_VERIFY(window()->merge()->multiSelectMode());
        QVERIFY(click(QStringLiteral("selectAllButton")));
        QTRY_COMPARE(window()->merge()->selectedForMerge().size(), 3);
        QVERIFY(click(QStringLiteral("mergeCopyButton")));
        QTRY_COMPARE_WITH_TIMEOUT(desktop::xclipGet(), QByteArray("second copy\nfirst copy\nsecond copy\nfirst copy"),
                                  5000);
        // Past the poll and the own-write mark: still three clips.
        QVERIFY(!desktop::waitUntil([&] { return history->allCount() != 3; }, 2000));
        QVERIFY(window()->merge()->multiSelectMode());
        QVERIFY(click(QStringLiteral("mergeCancelButton")));
        QTRY_VERIFY(!window()->merge()->multiSelectMode());
    }
};

QB_DESKTOP_TEST(TestMergeDesktop)
#include "tst_merge_desktop.moc"
