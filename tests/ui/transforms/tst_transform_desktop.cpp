#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "ClipListModel.h"
#include "DetailViewModel.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"

#include <QQuickItem>
#include <QQuickWindow>

// The running program on a real desktop: the detail pane's Transform button
// opens the picker, a transform picked with the keys shows its result, Apply
// puts it in the history as a new clip and Undo puts the original text back
// on the clipboard without recording another clip.
class TestTransformDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    DetailViewModel *detail() const
    {
        QQuickItem *pane = findItem(root(), QStringLiteral("detailPane"));
        return pane ? pane->property("model").value<DetailViewModel *>() : nullptr;
    }
    // The visible, usable one among the items of this name (the action bar
    // keeps its three layouts laid out).
    QQuickItem *shownItem(const QString &name) const
    {
        for (QQuickItem *item : root()->findChildren<QQuickItem *>(name))
            if (item->isVisible() && item->isEnabled() && item->parentItem()->opacity() == 1.0)
                return item;
        return nullptr;
    }
    static void click(QQuickItem *item)
    {
        const QPoint centre = centreOnScreen(item);
        desktop::xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
        desktop::xdotool({"click", "1"});
    }
    // A tooltip reading `text` shown in the window.
    bool tipShown(const QString &text) const { return popupTextShown(panel()->contentItem(), text); }
    QStringList history() const
    {
        QStringList out;
        ClipListModel *items = window()->history()->items();
        for (int i = 0; i < items->count(); ++i)
            out.append(items->itemAt(i)->getContentAsString().value_or(QString()));
        return out;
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

    void pickedByKeysAppliedAndUndone()
    {
        MainWindowViewModel *model = window()->history();
        const QString original = QStringLiteral("alpha beta\ngamma");
        for (const QString &text : {original, QStringLiteral("something else")}) {
            const int before = model->allCount();
            QVERIFY(desktop::xclipSet(text.toUtf8()));
            QTRY_COMPARE_WITH_TIMEOUT(model->allCount(), before + 1, desktop::kWaitMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        QTRY_COMPARE(model->items()->count(), 2);
        const QStringList before = history();
        model->setSelectedIndex(int(before.indexOf(original)));
        QTRY_VERIFY(detail() && detail()->actionBar()->showTransformButton());

        // The Transform button opens the picker with its search field focused.
        QQuickItem *button = nullptr;
        QTRY_VERIFY(button = shownItem(QStringLiteral("transformButton")));
        click(button);
        QTRY_COMPARE(detail()->openSheet(), DetailStates::Sheet::TransformPicker);
        QQuickItem *field = nullptr;
        QTRY_VERIFY(field = findItem(panel()->contentItem(), QStringLiteral("transformSearchField")));
        QTRY_VERIFY(field->hasActiveFocus());

        // Keys: type a search, move down and back up, Return picks.
        desktop::xdotool({"type", "--delay", "30", "upper"});
        QTRY_COMPARE(detail()->transform()->picker()->query(), QStringLiteral("upper"));
        desktop::xdotool({"key", "Down", "Up", "Return"});
        QTRY_VERIFY(detail()->transform()->hasPreview());
        QTRY_VERIFY(detail()->openSheet() != DetailStates::Sheet::TransformPicker);
        QCOMPARE(detail()->transform()->transformId(), QStringLiteral("uppercase"));
        QCOMPARE(detail()->transform()->after(), QStringLiteral("ALPHA BETA\nGAMMA"));
        QTRY_VERIFY(shownItem(QStringLiteral("transformResult")));
        // Nothing is written by the pick itself.
        QCOMPARE(history(), before);

        // Apply: the result becomes a new clip; the clip itself is unchanged.
        QQuickItem *apply = shownItem(QStringLiteral("applyButton"));
        QVERIFY(apply);
        click(apply);
        QTRY_VERIFY_WITH_TIMEOUT(history().contains(QStringLiteral("ALPHA BETA\nGAMMA")), desktop::kWaitMs);
        QCOMPARE(history().size(), 3);
        QVERIFY(history().contains(original));
        QTRY_VERIFY(detail()->transform()->applied());
        QCOMPARE(QString::fromUtf8(desktop::xclipGet()), QStringLiteral("ALPHA BETA\nGAMMA"));

        // Undo (Ctrl+Z): the original text is back on the clipboard, the
        // panel goes and no clip is recorded for it.
        const QStringList applied = history();
        desktop::xdotool({"key", "ctrl+z"});
        QTRY_VERIFY(!detail()->transform()->hasPreview());
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(desktop::xclipGet()), original, desktop::kWaitMs);
        QTest::qWait(1500);
        QCOMPARE(history(), applied);
    }

    // The button's tooltip shows while the pointer rests on it, goes when the
    // click opens the picker and stays away after a pick while the pointer
    // has not left the button.
    void tooltipStaysOffThePicker()
    {
        QTRY_VERIFY(detail()->openSheet() != DetailStates::Sheet::TransformPicker);
        QQuickItem *button = nullptr;
        QTRY_VERIFY(button = shownItem(QStringLiteral("transformButton")));
        const QPoint centre = centreOnScreen(button);
        desktop::xdotool({"mousemove", "--sync", "0", "0"});
        desktop::xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
        QTRY_VERIFY_WITH_TIMEOUT(tipShown(QStringLiteral("Transform")), desktop::kWaitMs);

        desktop::xdotool({"click", "1"});
        QTRY_COMPARE(detail()->openSheet(), DetailStates::Sheet::TransformPicker);
        QQuickItem *field = nullptr;
        QTRY_VERIFY(field = findItem(panel()->contentItem(), QStringLiteral("transformSearchField")));
        QTRY_VERIFY(field->isVisible() && field->hasActiveFocus());
        QVERIFY(!tipShown(QStringLiteral("Transform")));
        QTest::qWait(1200);  // twice the tooltip's delay
        QVERIFY(!tipShown(QStringLiteral("Transform")));

        // A pick with the keys closes the picker; the pointer has not moved.
        desktop::xdotool({"type", "--delay", "30", "upper"});
        QTRY_COMPARE(detail()->transform()->picker()->query(), QStringLiteral("upper"));
        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY(detail()->openSheet() != DetailStates::Sheet::TransformPicker);
        QTRY_VERIFY(detail()->transform()->hasPreview());
        QTest::qWait(1200);
        QVERIFY(!tipShown(QStringLiteral("Transform")));

        // Once the pointer has left, resting on the button shows it again.
        desktop::xdotool({"mousemove", "--sync", "0", "0"});
        QTest::qWait(100);
        desktop::xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
        QTRY_VERIFY_WITH_TIMEOUT(tipShown(QStringLiteral("Transform")), desktop::kWaitMs);
        desktop::xdotool({"mousemove", "--sync", "0", "0"});
        QTRY_VERIFY(!tipShown(QStringLiteral("Transform")));
    }

    // Escape in the picker closes the picker, not the window.
    void escapeClosesOnlyThePicker()
    {
        click(shownItem(QStringLiteral("transformButton")));
        QTRY_COMPARE(detail()->openSheet(), DetailStates::Sheet::TransformPicker);
        QQuickItem *field = nullptr;
        QTRY_VERIFY(field = findItem(panel()->contentItem(), QStringLiteral("transformSearchField")));
        QTRY_VERIFY(field->hasActiveFocus());
        desktop::xdotool({"type", "x"});
        QTRY_COMPARE(detail()->transform()->picker()->query(), QStringLiteral("x"));
        desktop::xdotool({"key", "Escape"});
        QTRY_COMPARE(detail()->transform()->picker()->query(), QString());
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(detail()->openSheet() != DetailStates::Sheet::TransformPicker);
        QTest::qWait(300);
        QVERIFY(panel()->isVisible());
    }
};

QB_DESKTOP_TEST(TestTransformDesktop)
#include "tst_transform_desktop.moc"
