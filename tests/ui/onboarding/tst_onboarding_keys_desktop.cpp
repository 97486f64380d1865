#include "FocusKeys.h"
#include "OnboardingDesktopTest.h"
#include "QuickItems.h"
#include "TabWalk.h"
#include "TestSupport.h"
#include "XKeyGrab.h"

#include <X11/keysym.h>

// The onboarding window by keys as on a Linux desktop: Return presses the
// button the ring is on (the primary one when none is ringed), every step
// is walked with Tab, the ring is back on its button after a hotkey is
// recorded, and a combination another program holds reaches the recorder,
// which says it is taken until the hotkey in force is used.
class TestOnboardingKeysDesktop : public OnboardingDesktopTest
{
    Q_OBJECT

    QQuickItem *focused() const { return welcome()->activeFocusItem(); }
    bool tabTo(QQuickItem *target)
    {
        for (int i = 0; i < 12; ++i) {
            if (focused() == target)
                return true;
            if (!focuskeys::press(welcome(), QStringLiteral("Tab")))
                return false;
        }
        return false;
    }
    bool toPage(int page)
    {
        if (!desktop::waitUntil([&] { return model() != nullptr; }))
            return false;
        while (model()->currentPage() > page)
            model()->back();
        while (model()->currentPage() < page)
            model()->advance();
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        launch();
        QVERIFY(activateWelcome());
    }
    void cleanupTestCase() { terminate(); }

    // Every step: each control shown is a Tab stop, Shift+Tab goes back the same way.
    void everyStepIsWalkedWithTab_data()
    {
        QTest::addColumn<int>("page");
        for (int page = 0; page < 4; ++page)
            QTest::addRow("step %d", page + 1) << page;
    }
    void everyStepIsWalkedWithTab()
    {
        QFETCH(int, page);
        QVERIFY(toPage(page));
        QTRY_VERIFY(item("primary") && item("primary")->isVisible());
        if (!focused() || !focused()->activeFocusOnTab())
            QVERIFY(focuskeys::press(welcome(), QStringLiteral("Tab")));
        const QString walked = tabwalk::walk(welcome());
        QVERIFY2(walked.isEmpty(), qPrintable(walked));
    }

    // With the ring on Back, Return goes back; with the ring on the primary
    // button, it goes on.
    void returnPressesTheRingedButton()
    {
        QVERIFY(toPage(1));
        QVERIFY(tabTo(item("back")));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(focuskeys::key(QStringLiteral("Return")));
        QTRY_COMPARE(model()->currentPage(), 0);
        QVERIFY(tabTo(item("primary")));
        QVERIFY(focuskeys::key(QStringLiteral("Return")));
        QTRY_COMPARE(model()->currentPage(), 1);
    }

    // A hotkey recorded from the keys: the ring is back on the button that
    // started the recording.
    void theRingComesBackAfterARecording()
    {
        QVERIFY(toPage(1));
        QVERIFY(tabTo(item("secondary")));
        QVERIFY(focuskeys::key(QStringLiteral("space")));
        QTRY_VERIFY(model()->isRecordingShortcut());
        QTRY_VERIFY(delegate->hotkeysSuspended());
        QVERIFY(focuskeys::key(QStringLiteral("ctrl+alt+k")));
        QTRY_COMPARE(AppSettings::shared().shortcutKeyCode(), 40u);
        QTRY_VERIFY(!model()->isRecordingShortcut());
        QTRY_COMPARE(focused(), item("secondary"));
        QVERIFY(focuskeys::ringShown(focused()));
        AppSettings::shared().setShortcut(AppSettings::defaultShortcut.keyCode, AppSettings::defaultShortcut.modifiers);
    }

    // A combination another program grabbed reaches the recorder, which
    // says it is taken and keeps the hotkey in force; the message goes once
    // that hotkey is used.
    void aTakenKeyIsReported()
    {
        XKeyGrab other(XK_y, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
        QVERIFY(other.ok());
        QVERIFY(toPage(1));
        QVERIFY(tabTo(item("secondary")));
        QVERIFY(focuskeys::key(QStringLiteral("space")));
        QTRY_VERIFY(model()->isRecordingShortcut());
        QTRY_VERIFY(delegate->hotkeysSuspended());
        QVERIFY(focuskeys::key(QStringLiteral("ctrl+alt+y")));
        QTRY_VERIFY(!model()->isRecordingShortcut());
        QVERIFY2(model()->shortcutError().contains(QStringLiteral("another program")), qPrintable(model()->shortcutError()));
        QCOMPARE(other.presses(), 0);
        QCOMPARE(AppSettings::shared().shortcutKeyCode(), 49u);
        QQuickItem *pill = item("statusPill");
        QVERIFY(pill);
        QTRY_COMPARE(pill->property("text").toString(), model()->shortcutError());

        // The hotkey in force works: the message goes.
        QTRY_VERIFY(!delegate->hotkeysSuspended());
        QVERIFY(focuskeys::key(QStringLiteral("ctrl+alt+space")));
        QTRY_VERIFY_WITH_TIMEOUT(delegate->modalWindow() && delegate->modalWindow()->isVisible(), qbtest::kTryMs);
        QTRY_VERIFY(model()->shortcutError().isEmpty());
        delegate->closeModalWindow();
        QTRY_VERIFY(pill->property("text").toString() != QStringLiteral(""));
        QVERIFY(!pill->property("text").toString().contains(QStringLiteral("another program")));
    }
};

QB_DESKTOP_TEST(TestOnboardingKeysDesktop)
#include "tst_onboarding_keys_desktop.moc"
