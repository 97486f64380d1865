#include "SettingsDesktopSupport.h"
#include "TestSupport.h"
#include "XKeyGrab.h"

#include "ShortcutSetting.h"

#include <X11/keysym.h>

namespace {

using focuskeys::key;

} // namespace

// The settings window with the keyboard habits of a Linux desktop: Up and
// Down between the sidebar's rows, Return on the focused button, Escape
// empties the search and then closes, Ctrl+W closes; the focus stays on the
// spot after a command rebuilds what had it; a hotkey another program holds
// reaches the recorder, which says it is taken.
class TestSettingsHabitsDesktop : public SettingsDesktopTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { launch(); }
    void cleanupTestCase() { terminate(); }
    void cleanup() { closeShown(); }

    // Up and Down move between the sidebar's rows; Return opens the row's page.
    void theArrowsGoBetweenSidebarRows()
    {
        show(QStringLiteral("general"));
        QVERIFY(tabTo(QStringLiteral("tab_general")));
        QVERIFY(key(QStringLiteral("Down")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("tab_shortcuts"))));
        QVERIFY(key(QStringLiteral("Down")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("tab_history"))));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("Up")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("tab_shortcuts"))));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE(model()->selectedTab(), QStringLiteral("shortcuts"));
        QVERIFY(focusIn(named(QStringLiteral("tab_shortcuts"))));
    }

    // The sidebar's rows are one Tab stop, as a list is: Tab from a row goes
    // on to the page, Shift+Tab comes back to the row the arrows were on
    // last, Home and End go to the first and last rows.
    void theSidebarIsOneTabStop()
    {
        show(QStringLiteral("general"));
        QVERIFY(tabTo(QStringLiteral("tab_general")));
        QVERIFY(key(QStringLiteral("Down")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("tab_shortcuts"))));
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_VERIFY(focused() && !focused()->objectName().startsWith(QLatin1String("tab_")));
        QVERIFY(!focusIn(named(QStringLiteral("pages"))));
        QVERIFY(key(QStringLiteral("shift+Tab")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("tab_shortcuts"))));
        QVERIFY(key(QStringLiteral("shift+Tab")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("search"))));
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("tab_shortcuts"))));
        QVERIFY(key(QStringLiteral("End")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("tab_about"))));
        QVERIFY(key(QStringLiteral("Home")));
        QTRY_VERIFY(focusIn(named(QStringLiteral("tab_general"))));
        // Moving by the arrows does not open a page.
        QCOMPARE(model()->selectedTab(), QStringLiteral("general"));
    }

    // Escape first empties the search, then closes the window; Ctrl+W closes it at once.
    void escapeEmptiesTheSearchThenCloses()
    {
        show(QStringLiteral("general"));
        QVERIFY(tabTo(QStringLiteral("search")));
        QVERIFY(desktop::xdotool({"type", "json"}).exitCode == 0);
        QTRY_COMPARE(model()->searchText(), QStringLiteral("json"));
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_COMPARE(model()->searchText(), QString());
        QVERIFY(settings->isVisible());
        QVERIFY(key(QStringLiteral("Escape")));
        QTRY_VERIFY(!settings->isVisible());

        show(QStringLiteral("general"));
        QVERIFY(toSidebarRow(QStringLiteral("about")));
        QVERIFY(key(QStringLiteral("ctrl+w")));
        QTRY_VERIFY(!settings->isVisible());
    }

    // A pop-up opened by keys is on its value in force: the arrows go on
    // from there, and Return takes the value the ring is on.
    void aPopUpOpensOnItsValue()
    {
        AppSettings::shared().setRetentionDays(30);
        show(QStringLiteral("history"));
        QVERIFY(tabTo(QStringLiteral("retention")));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(focused()->property("text").toString(), QStringLiteral("1 month"));
        QVERIFY(focused()->property("highlighted").toBool());
        QVERIFY(focuskeys::press(settings, QStringLiteral("Down")));
        QCOMPARE(focused()->property("text").toString(), QStringLiteral("6 months"));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_COMPARE(AppSettings::shared().retentionDays(), 180);
        QTRY_VERIFY(focusIn(named(QStringLiteral("retention"))));
    }

    // Ctrl+W closes the window wherever the keys are: in the search field
    // with text typed, on a sidebar row, on a page's pop-up. The window
    // leaves the screen.
    void ctrlWClosesTheWindow_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::newRow("search field") << QStringLiteral("general") << QStringLiteral("search");
        QTest::newRow("sidebar row") << QStringLiteral("general") << QStringLiteral("tab_about");
        QTest::newRow("pop-up") << QStringLiteral("history") << QStringLiteral("retention");
    }
    void ctrlWClosesTheWindow()
    {
        QFETCH(QString, page);
        QFETCH(QString, control);
        show(page);
        QVERIFY(control.startsWith(QLatin1String("tab_")) ? toSidebarRow(control.mid(4)) : tabTo(control));
        if (control == u"search") {
            QVERIFY(desktop::xdotool({"type", "json"}).exitCode == 0);
            QTRY_COMPARE(model()->searchText(), QStringLiteral("json"));
        }
        const quint64 id = settings->winId();
        QVERIFY(desktop::isViewable(id));
        QVERIFY(key(QStringLiteral("ctrl+w")));
        QTRY_VERIFY(!settings->isVisible());
        QTRY_VERIFY(!desktop::isViewable(id));
        model()->setSearchText(QString());
    }

    // "Stop ignoring" by keys: the row goes, the keys go on to the next
    // app's button, then to "Add application…"; each is named by its app.
    void stopIgnoringKeepsTheKeysOnThePage()
    {
        AppSettings::shared().addIgnoredApp(QStringLiteral("org.example.one"));
        AppSettings::shared().addIgnoredApp(QStringLiteral("org.example.two"));
        show(QStringLiteral("privacy"));
        QVERIFY(tabUntil([&] { return focused()->objectName() == u"removeButton"; }));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_COMPARE(AppSettings::shared().ignoredApps().size(), 1);
        QTRY_COMPARE(focused()->objectName(), QStringLiteral("removeButton"));
        QVERIFY(focuskeys::ringShown(focused()));
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_VERIFY(AppSettings::shared().ignoredApps().isEmpty());
        QTRY_VERIFY(focusIn(named(QStringLiteral("addApplication"))));
        QVERIFY(focuskeys::ringShown(focused()));
    }

    // "Reset to Defaults…" confirmed from the keys rebuilds the page (the
    // accent changes back): the keys are on its button again, ringed.
    void resetKeepsTheKeysOnItsButton()
    {
        AppSettings::shared().setAccentThemeRawValue(QStringLiteral("purple"));
        show(QStringLiteral("about"));
        QVERIFY(tabTo(QStringLiteral("resetToDefaults")));
        QVERIFY(key(QStringLiteral("space")));
        QObject *alert = settings->view()->findChild<QObject *>(QStringLiteral("resetAlert"));
        QVERIFY(alert);
        QTRY_VERIFY(alert->property("opened").toBool());
        QVERIFY(key(QStringLiteral("Tab")));
        QTRY_COMPARE(focused()->objectName(), QStringLiteral("confirmButton"));
        QVERIFY(key(QStringLiteral("space")));
        QTRY_VERIFY(!alert->property("visible").toBool());
        QTRY_COMPARE(AppSettings::shared().accentThemeRawValue(), QStringLiteral("quill"));
        QTRY_VERIFY(focusIn(named(QStringLiteral("resetToDefaults"))));
        QVERIFY(focuskeys::ringShown(focused()));
    }

    // A hotkey another program grabbed reaches the recorder, which says it
    // is taken; the hotkey in force stays. The message goes once the hotkey
    // is changed (here from the General page's recorder).
    void aTakenKeyIsReportedUntilTheHotkeyChanges()
    {
        XKeyGrab other(XK_y, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1);
        QVERIFY(other.ok());
        show(QStringLiteral("shortcuts"));
        QVERIFY(tabTo(QStringLiteral("recorder_plainPaste")));
        QVERIFY(key(QStringLiteral("space")));
        ShortcutSetting *plain = model()->plainPasteShortcut();
        QTRY_VERIFY(plain->isRecording());
        QTRY_VERIFY(delegate->hotkeysSuspended());
        QVERIFY(key(QStringLiteral("ctrl+alt+y")));
        QTRY_VERIFY(!plain->isRecording());
        QVERIFY2(plain->registrationError().contains(QStringLiteral("another program")),
                 qPrintable(plain->registrationError()));
        QCOMPARE(other.presses(), 0);
        QCOMPARE(AppSettings::shared().plainPasteKeyCode(), 9u);

        // Recorded again with a free combination: the message goes.
        QVERIFY(key(QStringLiteral("Return")));
        QTRY_VERIFY(plain->isRecording());
        QVERIFY(key(QStringLiteral("ctrl+alt+u")));
        QTRY_VERIFY(!plain->isRecording());
        QTRY_VERIFY(plain->registrationError().isEmpty());
        plain->resetToDefault();
    }
};

QB_DESKTOP_TEST(TestSettingsHabitsDesktop)
#include "tst_settings_habits_desktop.moc"
