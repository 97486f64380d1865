#include "Desktop.h"
#include "TestSupport.h"

#include "Fakes.h"
#include "TargetAppTracker.h"

#include <QSignalSpy>
#include <QWidget>

namespace {

RunningApp app(const QString &id, const QString &name, qint64 pid, bool regular = true)
{
    return RunningApp{id, name, pid, quint32(pid * 10), regular};
}

const qint64 kOwnPid = 999;

} // namespace

// The tracker over a fake workspace.
class TestTargetAppTracker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initialTarget_data()
    {
        QTest::addColumn<QList<RunningApp>>("running");
        QTest::addColumn<int>("front");  // index into running, -1: none
        QTest::addColumn<QString>("expected");
        const RunningApp editor = app("org.example.Editor", "Editor", 1);
        const RunningApp terminal = app("org.example.Terminal", "Terminal", 2);
        const RunningApp own = app("quillbox", "Quillbox", kOwnPid);
        const RunningApp panel = app("panel", "Panel", 3, false);
        QTest::newRow("the one in front") << QList<RunningApp>{editor, terminal} << 1 << "Terminal";
        QTest::newRow("first when we are in front") << QList<RunningApp>{own, editor, terminal} << 0 << "Editor";
        QTest::newRow("nothing to paste into") << QList<RunningApp>{own, panel} << 1 << "";
        QTest::newRow("nothing running") << QList<RunningApp>{} << -1 << "";
    }
    void initialTarget()
    {
        QFETCH(QList<RunningApp>, running);
        QFETCH(int, front);
        QFETCH(QString, expected);
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        workspace.running = running;
        if (front >= 0)
            workspace.front = running[front];
        TargetAppTracker tracker(QStringLiteral("quillbox"), kOwnPid);
        QCOMPARE(tracker.targetAppName(), expected);
        QCOMPARE(tracker.targetAppName().isNull(), expected.isEmpty());
    }

    // A window that takes another WM_CLASS after start-up renames the target;
    // a window that is not the target changes nothing.
    void aTargetThatRenamesItsWindowIsNamedAgain()
    {
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        TargetAppTracker tracker(QStringLiteral("quillbox"), kOwnPid);
        workspace.setFront(app("soffice", "soffice", 5));
        QCOMPARE(tracker.targetAppName(), QStringLiteral("soffice"));
        QCOMPARE(workspace.watched, quint32(50));
        QSignalSpy spy(&tracker, &TargetAppTracker::targetChanged);

        workspace.running = {app("libreoffice-writer", "LibreOffice Writer", 5), app("other", "Other", 6)};
        Q_EMIT workspace.windowClassChanged(60);
        QCOMPARE(tracker.targetAppName(), QStringLiteral("soffice"));
        QCOMPARE(spy.count(), 0);
        Q_EMIT workspace.windowClassChanged(50);
        QCOMPARE(tracker.targetAppName(), QStringLiteral("LibreOffice Writer"));
        QCOMPARE(tracker.targetAppBundleID(), QStringLiteral("libreoffice-writer"));
        QCOMPARE(spy.count(), 1);
    }

    // The target's window closes: the window in front of the rest takes its
    // place (our own and panels passed over); with none left there is none.
    void aClosedTargetGivesWayToTheWindowInFront()
    {
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        TargetAppTracker tracker(QStringLiteral("quillbox"), kOwnPid);
        workspace.setFront(app("org.keepassxc.KeePassXC", "KeePassXC", 1));
        QCOMPARE(tracker.targetAppName(), QStringLiteral("KeePassXC"));
        QSignalSpy spy(&tracker, &TargetAppTracker::targetChanged);

        // Front to back.
        workspace.running = {app("quillbox", "Quillbox", kOwnPid), app("panel", "Panel", 3, false),
                             app("chromium", "Chromium", 2), app("org.example.Editor", "Editor", 4)};
        Q_EMIT workspace.windowClosed(20);  // not the target's
        QCOMPARE(tracker.targetAppName(), QStringLiteral("KeePassXC"));
        QCOMPARE(spy.count(), 0);
        Q_EMIT workspace.windowClosed(10);
        QCOMPARE(tracker.targetAppName(), QStringLiteral("Chromium"));
        QCOMPARE(tracker.targetWindow(), quint32(20));
        QCOMPARE(workspace.watched, quint32(20));
        QCOMPARE(spy.count(), 1);

        workspace.running = {app("quillbox", "Quillbox", kOwnPid)};
        Q_EMIT workspace.windowClosed(20);
        QVERIFY(tracker.targetAppName().isNull());
        QVERIFY(tracker.targetAppBundleID().isNull());
        QCOMPARE(tracker.targetWindow(), quint32(0));
        QVERIFY(!tracker.target());
        QVERIFY(!tracker.activateTarget());
        QCOMPARE(spy.count(), 2);
    }

    void followsOtherApplications()
    {
        FakeWorkspace workspace;
        ScopedService<Workspace> ws(&workspace);
        TargetAppTracker tracker(QStringLiteral("quillbox"), kOwnPid);
        QSignalSpy spy(&tracker, &TargetAppTracker::targetChanged);
        QVERIFY(tracker.targetAppBundleID().isNull());

        const RunningApp editor = app("org.example.Editor", "Editor", 1);
        workspace.setFront(editor);
        QCOMPARE(tracker.targetAppName(), QStringLiteral("Editor"));
        QCOMPARE(tracker.targetAppBundleID(), QStringLiteral("org.example.Editor"));
        QCOMPARE(tracker.targetWindow(), editor.window);

        // Our own windows (by process or identifier), panels and docks leave it.
        workspace.setFront(app("quillbox", "Quillbox", kOwnPid));
        workspace.setFront(app("quillbox", "Quillbox", 4));
        workspace.setFront(app("dock", "Dock", 5, false));
        QCOMPARE(tracker.targetAppName(), QStringLiteral("Editor"));
        QCOMPARE(spy.count(), 1);

        // An application without an identifier is a target without one.
        workspace.setFront(app("", "Mystery", 6));
        QCOMPARE(tracker.targetAppName(), QStringLiteral("Mystery"));
        QVERIFY(tracker.targetAppBundleID().isNull());

        QVERIFY(tracker.activateTarget());
        QCOMPARE(workspace.activated, QList<quint32>{60});
    }
};

// The real tracker on a private display: two fixture windows take turns and
// a window of this process never becomes the target.
class TestTargetAppTrackerDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ownWindowNeverBecomesTheTarget()
    {
        TargetAppTracker &tracker = TargetAppTracker::shared();
        desktop::Fixture first({QStringLiteral("First"), QStringLiteral("qbfirst"), {}});
        desktop::Fixture second({QStringLiteral("Second"), QStringLiteral("qbsecond"), {}});
        QVERIFY(first.started() && second.started());

        QVERIFY(first.activate());
        QVERIFY2(desktop::waitUntil([&] { return tracker.targetAppBundleID() == u"qbfirst"; }),
                 qPrintable(frontName() + u" in front; target " + tracker.targetAppBundleID()));
        QVERIFY(second.activate());
        QVERIFY2(desktop::waitUntil([&] { return tracker.targetAppBundleID() == u"qbsecond"; }),
                 qPrintable(frontName() + u" in front; target " + tracker.targetAppBundleID()));

        QWidget own;
        own.setWindowTitle(QStringLiteral("Quillbox Own Window"));
        own.resize(300, 200);
        // The tracker hears of the change with this, before it.
        bool ownInFrontHeard = false;
        QObject guard;
        connect(&Workspace::shared(), &Workspace::frontmostApplicationChanged, &guard, [&] {
            const auto front = Workspace::shared().frontmostApplication();
            ownInFrontHeard = ownInFrontHeard || (front && front->window == own.winId());
        });
        own.show();
        QVERIFY(desktop::xdotool({"search", "--sync", "--name", "^Quillbox Own Window$", "windowactivate", "--sync"})
                    .exitCode == 0);
        QVERIFY(desktop::waitUntil([&] { return own.isActiveWindow(); }));
        QVERIFY2(desktop::waitUntil([&] { return ownInFrontHeard; }), qPrintable(frontName() + u" in front"));
        QCOMPARE(tracker.targetAppBundleID(), QStringLiteral("qbsecond"));

        // The paste hands the focus back to the target.
        QVERIFY(tracker.activateTarget());
        QVERIFY(desktop::waitUntil([&] {
            const auto front = Workspace::shared().frontmostApplication();
            return front && front->pid == second.pid();
        }));
        QVERIFY(first.activate());
        QVERIFY2(desktop::waitUntil([&] { return tracker.targetAppBundleID() == u"qbfirst"; }),
                 qPrintable(frontName() + u" in front; target " + tracker.targetAppBundleID()));
    }

private:
    static QString frontName()
    {
        const auto front = Workspace::shared().frontmostApplication();
        return front ? front->identifier : QStringLiteral("nothing");
    }
};

QB_TEST(TestTargetAppTracker)
QB_DESKTOP_TEST(TestTargetAppTrackerDesktop)
#include "tst_tracker.moc"
