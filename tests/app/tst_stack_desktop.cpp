#include "AppTestSupport.h"
#include "Desktop.h"
#include "TestSupport.h"

#include "AppDelegate.h"
#include "Panels.h"
#include "SequenceWindow.h"
#include "SequentialPasteManager.h"
#include "UserDefaults.h"

#include <QQuickItem>

namespace {

// Presses at `from` (screen coordinates), drags by `by`, releases.
void drag(QPoint from, QPoint by)
{
    desktop::xdotool({"mousemove", QString::number(from.x()), QString::number(from.y()), "mousedown", "1"});
    const QPoint mid = from + by / 2, to = from + by;
    desktop::xdotool({"mousemove", QString::number(mid.x()), QString::number(mid.y())});
    desktop::xdotool({"mousemove", QString::number(to.x()), QString::number(to.y())});
    desktop::xdotool({"mouseup", "1"});
}

QPoint onScreen(QQuickItem *item, QPointF local) { return item->mapToGlobal(local).toPoint(); }

// Waits a little and tells whether the window stayed where it was.
bool staysAt(QWindow *window, QPoint position)
{
    desktop::waitUntil([] { return false; }, 500);
    return window->position() == position;
}

} // namespace

// The running shell on a real desktop: the paste-stack hotkeys, its window,
// and windows moved by their background except where guarded.
class TestShellDesktop : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppDelegate> delegate;

private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History,
                          {QUrl::fromLocalFile(QStringLiteral(QB_APP_TEST_QML "/GuardedView.qml")), {}});
        delegate->applicationDidFinishLaunching();
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::sequentialCopyHotkeyId));
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::sequentialPasteHotkeyId));
    }
    void cleanupTestCase()
    {
        delegate->applicationWillTerminate();
        delegate.reset();
    }

    void historyWindowMovesByItsBackgroundOnly()
    {
        QTRY_VERIFY(delegate->modalWindow() && delegate->modalWindow()->isExposed());
        FloatingPanel *panel = delegate->modalWindow();
        // The window manager places a window before it maps it, but Qt may
        // first read the place of the frame made around it, (0,0), and the
        // window's only from the manager's later notice. The place on screen
        // as it is shown is the one Qt comes to (a jump after would not be).
        const QPoint start = desktop::placeOf(panel->winId()).topLeft();
        QTRY_COMPARE_WITH_TIMEOUT(panel->position(), start, desktop::kWaitMs);
        QTRY_VERIFY(panel->isActive());
        QQuickItem *guarded = panel->view()->findChild<QQuickItem *>("guarded");
        QVERIFY(guarded);

        drag(onScreen(guarded, {200, 300}), {120, 60});
        QVERIFY(staysAt(panel, start));

        drag(onScreen(panel->view(), {900, 300}), {120, 60});
        QTRY_COMPARE(panel->position(), start + QPoint(120, 60));
        QVERIFY(panel->isVisible());
    }

    void threeTextsStackedAndPastedInOrder()
    {
        SequentialPasteManager *stack = delegate->sequentialPasteManager();
        desktop::Fixture source({"Stack Source", "qbsource", {}});
        QVERIFY(source.started());
        QVERIFY(source.activate());
        // The history window gives way to the application the user went to.
        QTRY_VERIFY(!delegate->modalWindow()->isVisible());

        const QStringList texts{"first line ", "second line ", "third line"};
        for (const QString &text : texts) {
            desktop::xdotool({"key", "ctrl+a", "BackSpace"});
            desktop::xdotool({"type", "--delay", "5", text});
            QVERIFY(source.waitForText(text));
            desktop::xdotool({"key", "ctrl+a"});
            const int before = stack->count();
            QCOMPARE(desktop::xdotool({"key", "ctrl+super+c"}).exitCode, 0);
            QTRY_COMPARE_WITH_TIMEOUT(stack->count(), before + 1, desktop::kWaitMs);
            QTRY_VERIFY(!stack->isBusy());
        }
        QCOMPARE(stack->queue().at(1).preview(), QStringLiteral("second line"));
        SequenceWindow *window = delegate->sequenceWindow();
        QVERIFY(window && window->isVisible());
        QVERIFY(!window->isActive());  // never takes the focus

        // Its header drags it; its rows do not.
        QTRY_VERIFY(window->isExposed());
        const QPoint start = desktop::placeOf(window->winId()).topLeft();
        QTRY_COMPARE_WITH_TIMEOUT(window->position(), start, desktop::kWaitMs);
        QQuickItem *row = findItem(window->rootItem(), "row1");
        QVERIFY(row);
        drag(onScreen(row, {150, 17}), {-80, 40});
        QVERIFY(staysAt(window, start));
        QQuickItem *counter = findItem(window->rootItem(), "counter");
        drag(onScreen(counter, {-60, 4}), {-80, 40});
        QTRY_COMPARE(window->position(), start + QPoint(-80, 40));

        desktop::Fixture target({"Stack Target", "qbtarget", {}});
        QVERIFY(target.started());
        QVERIFY(target.activate());
        desktop::xdotool({"type", ">"});
        QVERIFY(target.waitForText(">"));
        QString expected = QStringLiteral(">");
        for (const QString &text : texts) {
            QCOMPARE(desktop::xdotool({"key", "ctrl+super+v"}).exitCode, 0);
            expected += text;
            QVERIFY2(target.waitForText(expected, 5000), qPrintable(target.text()));
            desktop::waitUntil([] { return false; }, SequentialPasteManager::pasteCooldownMs + 100);
        }
        QCOMPARE(counter->property("text").toString(), QStringLiteral("3 of 3 pasted"));
        // Two seconds later the stack is gone.
        QTRY_COMPARE_WITH_TIMEOUT(stack->count(), 0, desktop::kWaitMs);
        QVERIFY(!delegate->sequenceWindow());
    }
};

QB_DESKTOP_TEST(TestShellDesktop)
#include "tst_stack_desktop.moc"
