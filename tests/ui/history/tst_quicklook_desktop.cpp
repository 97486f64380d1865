#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "MainWindowViewModel.h"
#include "ModelContext.h"
#include "ModalWindowViewModel.h"

#include <QQuickItem>
#include <QQuickWindow>

// Quick Look's text on a real desktop: a drag selects across lines and
// Ctrl+C copies what it selected, kept as a copy made in Quillbox.
class TestQuickLookDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    // The row of Quick Look's list showing line `line` (0-based), when built.
    QQuickItem *lineEdit(int line) const
    {
        QQuickItem *list = shown(QStringLiteral("quickLookLines"));
        if (!list)
            return nullptr;
        const auto content = list->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *row : content->childItems())
            if (row->property("number").toInt() == line + 1)
                return row->property("lineEdit").value<QQuickItem *>();
        return nullptr;
    }
    // The screen point at the left edge of character `column` of a line.
    QPoint pointAt(int line, int column) const
    {
        QQuickItem *edit = lineEdit(line);
        if (!edit)
            return {};
        QRectF r;
        QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, r), Q_ARG(int, column));
        return edit->mapToGlobal(QPointF(r.x() + 1, r.center().y())).toPoint();
    }
    static bool xdo(const QStringList &args) { return desktop::xdotool(args).exitCode == 0; }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        copyToTop("first line of the note\nsecond line of the note\nthird line of the note");
    }
    void cleanupTestCase() { terminate(); }

    void aDragSelectsAcrossLinesAndCtrlCCopiesIt()
    {
        if (!panel()->isVisible())
            QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && desktop::activeWindow() == quint64(panel()->winId()), desktop::kWaitMs);
        QTRY_VERIFY(shown(QStringLiteral("row0")));
        // The row clicked, then Space: Quick Look opens over the window.
        clickOnScreen(shown(QStringLiteral("row0")));
        QTRY_COMPARE(window()->history()->selectedIndex(), 0);
        QVERIFY(xdo({"key", "space"}));
        QTRY_VERIFY_WITH_TIMEOUT(lineEdit(2), desktop::kWaitMs);
        QTRY_VERIFY(!pointAt(2, 5).isNull());

        // From "line" on the first line to the middle of "third line".
        const QPoint from = pointAt(0, 6);
        const QPoint to = pointAt(2, 8);
        QVERIFY(xdo({"mousemove", QString::number(from.x()), QString::number(from.y())}));
        QVERIFY(xdo({"mousedown", "1"}));
        const QPoint middle = pointAt(1, 3);
        QVERIFY(xdo({"mousemove", QString::number(middle.x()), QString::number(middle.y())}));
        QVERIFY(xdo({"mousemove", QString::number(to.x()), QString::number(to.y())}));
        QVERIFY(xdo({"mouseup", "1"}));
        QVERIFY(xdo({"key", "ctrl+c"}));
        const QByteArray copied("line of the note\nsecond line of the note\nthird li");
        QTRY_COMPARE_WITH_TIMEOUT(desktop::xclipGet(), copied, desktop::kWaitMs);
        // Kept as a copy made in Quillbox, not in the window in front before.
        auto newest = [&]() -> ClipboardItemPtr {
            ModelContext context(*delegate->modelContainer());
            FetchDescriptor<ClipboardItem> first;
            first.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp, SortDescriptor::Reverse)};
            first.fetchLimit = 1;
            const QList<ClipboardItemPtr> clips = context.fetch(first);
            return clips.isEmpty() ? nullptr : clips.first();
        };
        QTRY_VERIFY_WITH_TIMEOUT(newest() && newest()->content() == copied, desktop::kWaitMs);
        QCOMPARE(newest()->sourceAppName(), std::optional<QString>(QStringLiteral("Quillbox")));
        QCOMPARE(newest()->sourceAppBundleID(), std::optional<QString>(QStringLiteral("quillbox")));
        // Quick Look stays, the selection with it.
        QVERIFY(shown(QStringLiteral("quickLookLines")));
        QCOMPARE(lineEdit(1)->property("selectedText").toString(), QStringLiteral("second line of the note"));

        QVERIFY(xdo({"key", "Escape"}));
        QTRY_VERIFY(!shown(QStringLiteral("quickLookLines")));
    }
};

QB_DESKTOP_TEST(TestQuickLookDesktop)
#include "tst_quicklook_desktop.moc"
