#include "AppTestSupport.h"
#include "TestSupport.h"

#include <QElapsedTimer>

#include "AnalyticsService.h"
#include "AppDelegate.h"
#include "AppSettings.h"
#include "ClipboardMonitor.h"
#include "Dates.h"
#include "ExpiryManager.h"
#include "ModelContainerProvider.h"
#include "NotificationCenter.h"
#include "Panels.h"
#include "PasteHelper.h"
#include "SequentialPasteManager.h"
#include "ShellQml.h"
#include "ViewHost.h"

#include <QCursor>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QMetaObject>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

namespace {

using Registration = FakeHotkeyService::Registration;

ModelContainer &programStore() { return ModelContainerProvider::shared().container(); }

ClipboardItemPtr storeClip(const QString &text, double daysAgo, bool pinned = false)
{
    auto clip = textClip(text, Clock::now().addSecs(qint64(-daysAgo * 86400)));
    clip->setIsPinned(pinned);
    ModelContext context(programStore());
    context.insert(clip);
    context.save();
    return clip;
}

QStringList storedTexts()
{
    ModelContext context(programStore());
    QStringList texts;
    for (const auto &clip : context.fetch<ClipboardItem>())
        texts.append(clip->getContentAsString().value_or(QString()));
    texts.sort();
    return texts;
}

void emptyStore()
{
    ModelContext context(programStore());
    for (const auto &clip : context.fetch<ClipboardItem>())
        context.remove(clip);
    context.save();
}

} // namespace

// The application shell brought up with every platform layer faked: the
// launch, the hotkeys, clearing and retention, the windows and quit.
class TestAppDelegate : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<AppDelegate> delegate;

    void launch()
    {
        delegate = std::make_unique<AppDelegate>();
        delegate->applicationDidFinishLaunching();
    }
    // The view host handed to a window's view.
    static void closeFromView(QmlWindow *window)
    {
        QVERIFY(window && window->view());
        auto *host = window->view()->property("host").value<ViewHost *>();
        QVERIFY(host);
        host->close();
    }
    QMap<QString, QString> lastSignal(const QString &name) const
    {
        for (auto it = h->analytics.sent.crbegin(); it != h->analytics.sent.crend(); ++it)
            if (it->name == name)
                return it->parameters;
        return {{QStringLiteral("missing"), QStringLiteral("true")}};
    }
    int signalCount(const QString &name) const { return int(h->signalNames().count(name)); }
    // Every part of a view made in parts is there (a view of one part has none).
    static bool partsMade(const QQuickItem *view)
    {
        for (const char *name : {"firstPart", "secondPart", "thirdPart"}) {
            const QQuickItem *part = view->findChild<QQuickItem *>(QString::fromLatin1(name));
            if (part && !part->property("item").value<QQuickItem *>())
                return false;
        }
        return true;
    }

private Q_SLOTS:
    void init()
    {
        h = std::make_unique<ShellHarness>();
        emptyStore();
    }
    void cleanup()
    {
        if (delegate)
            delegate->applicationWillTerminate();
        delegate.reset();
        h.reset();
    }

    void firstLaunch()
    {
        storeClip(QStringLiteral("recent"), 1);
        storeClip(QStringLiteral("old"), 40);
        storeClip(QStringLiteral("old but pinned"), 400, true);
        h->pasteboard.setText(QStringLiteral("copied before launch"));
        // Read before the launch's later timers of a longer delay.
        qbtest::ReadLater welcomeEarly(100, [&] { return int(delegate && delegate->welcomeWindow() != nullptr); });
        launch();

        // Analytics first; the retention clean-up (30 days when unset) runs
        // beside capture, so on a busy machine it may end a while later.
        QCOMPARE(h->analytics.configuredWith, AnalyticsService::appIdentifier);
        QTRY_COMPARE_WITH_TIMEOUT(storedTexts(), (QStringList{"old but pinned", "recent"}), 60000);
        QVERIFY(delegate->clipboardMonitor() && delegate->clipboardMonitor()->isMonitoring());
        QVERIFY(ExpiryManager::shared().isRunning());
        QVERIFY(delegate->sequentialPasteManager());
        // The tray icon comes once the session bus is connected.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusItem(), 30000);
        QCOMPARE(lastSignal("appLaunched"),
                 (QMap<QString, QString>{{"isFirstLaunch", "true"}, {"appVersion", "unknown"}}));

        // The four default hotkeys.
        QCOMPARE(h->hotkeys.registrations.keys(), (QList<int>{1, 3, 4, 5}));
        auto reg = [&](int id) {
            const Registration r = h->hotkeys.registrations.value(id);
            return QStringList{r.signature, QString::number(r.keyCode), QString::number(r.modifiers)};
        };
        QCOMPARE(reg(1), (QStringList{"ZNQY", "49", "2304"}));
        QCOMPARE(reg(4), (QStringList{"ZNQQ", "8", "4352"}));
        QCOMPARE(reg(3), (QStringList{"ZNQQ", "9", "4352"}));
        QCOMPARE(reg(5), (QStringList{"ZNQR", "9", "4608"}));

        // 0.2 s later: onboarding, not the history window.
        QCOMPARE(welcomeEarly.value(), 0);
        QTRY_VERIFY(delegate->welcomeWindow() && delegate->welcomeWindow()->isVisible());
        // The history window is made meanwhile, hidden.
        QVERIFY(!delegate->modalWindow() || !delegate->modalWindow()->isVisible());
        QCOMPARE(delegate->welcomeWindow()->size(), QSize(800, 540));

        // What was on the clipboard at launch is never captured, by a poll either.
        QVERIFY(qbtest::timersStartedBeforeHaveRun(ClipboardMonitor::pollingIntervalMs));
        QTRY_VERIFY(!delegate->clipboardMonitor()->isCapturing());
        QCOMPARE(storedTexts(), (QStringList{"old but pinned", "recent"}));
        h->pasteboard.setText(QStringLiteral("copied after launch"));
        QTRY_COMPARE(storedTexts().size(), 3);
    }

    void completingOnboardingOpensTheHistory()
    {
        launch();
        // Shown once its view is made.
        QTRY_VERIFY(delegate->welcomeWindow() && delegate->welcomeWindow()->isVisible());
        const QPointer<QObject> host = delegate->welcomeWindow()->view()->property("host").value<QObject *>();
        QVERIFY(host);
        closeFromView(delegate->welcomeWindow());
        QVERIFY(UserDefaults::standard().boolValue("hasCompletedOnboarding"));
        QCOMPARE(signalCount("onboardingCompleted"), 1);
        QVERIFY(delegate->modalWindow() && delegate->modalWindow()->isVisible());
        QTRY_VERIFY(!delegate->welcomeWindow());  // released on the next turn
        QTRY_VERIFY(!host);                       // and its view's host with it

        // "showWelcomeScreen" brings a new onboarding window.
        NotificationCenter::defaultCenter().post(NotificationName::showWelcomeScreen);
        QVERIFY(delegate->welcomeWindow() && delegate->welcomeWindow()->isVisible());
    }

    void laterLaunchesOpenTheHistory()
    {
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        launch();
        QCOMPARE(lastSignal("appLaunched").value("isFirstLaunch"), QStringLiteral("false"));
        QTRY_VERIFY(delegate->modalWindow() && delegate->modalWindow()->isVisible());
        QVERIFY(!delegate->welcomeWindow());
        FloatingPanel *panel = delegate->modalWindow();
        QCOMPARE(panel->size(), QSize(1280, 800));
        QCOMPARE(panel->minimumSize(), QSize(1280, 800));
        QCOMPARE(panel->maximumSize(), QSize(1280, 800));
        QVERIFY(panel->flags().testFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    }

    // The history window is made from the launch's next turn on, hidden, its
    // view a slice at a time with events handled in between (a copy is never
    // held up by it), also while the welcome window shows; its first showing
    // only draws it. Then the engine makes other views at once again.
    void theHistoryWindowIsMadeInSlicesBeforeItsFirstShowing_data()
    {
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<QString>("view");
        QTest::newRow("history window first") << true << "LargeView.qml";
        QTest::newRow("welcome window first") << false << "LargeView.qml";
        QTest::newRow("history window first, in parts") << true << "PartsView.qml";
        QTest::newRow("welcome window first, in parts") << false << "PartsView.qml";
    }
    void theHistoryWindowIsMadeInSlicesBeforeItsFirstShowing()
    {
        QFETCH(bool, onboarded);
        QFETCH(QString, view);
        UserDefaults::standard().set("hasCompletedOnboarding", onboarded);
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, {QUrl::fromLocalFile(QStringLiteral(QB_APP_TEST_QML "/") + view), {}});
        delegate->applicationDidFinishLaunching();
        QVERIFY(!delegate->modalWindow());
        // Event loop turns while the window's view is being made; a view in
        // parts is there only with all of them.
        int turns = 0;
        int partsMissing = 0;
        QTimer turn;
        turn.setInterval(0);
        connect(&turn, &QTimer::timeout, [&] {
            if (delegate->modalWindow() && !delegate->modalWindow()->view())
                ++turns;
            else if (delegate->modalWindow() && !partsMade(delegate->modalWindow()->view()))
                ++partsMissing;
        });
        turn.start();
        // A new user's is made once the welcome window shows.
        QTRY_VERIFY(delegate->modalWindow() && delegate->modalWindow()->view());
        FloatingPanel *panel = delegate->modalWindow();
        QVERIFY(partsMade(panel->view()));
        QVERIFY2(turns > 2, qPrintable(QString::number(turns)));
        if (onboarded)
            QTRY_VERIFY(panel->isVisible());
        else
            QVERIFY(!panel->isVisible());
        QCOMPARE(delegate->modalWindow(), panel);
        QTRY_VERIFY(!ShellQml::engine().incubationController());
        QCOMPARE(partsMissing, 0);
    }

    // Shown (by the hotkey) while its view is being made: what is left is
    // made at once, with the properties it was begun with, and the window
    // shows once, with its view.
    void theHistoryWindowShownWhileBeingMadeIsMadeAtOnce_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("turns");  // event loop turns before the hotkey (-1: once a part is made)
        QTest::newRow("before it is begun") << "LargeView.qml" << 0;
        QTest::newRow("as it is begun") << "LargeView.qml" << 1;
        QTest::newRow("while it is made") << "LargeView.qml" << 5;
        QTest::newRow("in parts, as it is begun") << "PartsView.qml" << 1;
        QTest::newRow("in parts, once a part is made") << "PartsView.qml" << -1;
    }
    void theHistoryWindowShownWhileBeingMadeIsMadeAtOnce()
    {
        QFETCH(QString, view);
        QFETCH(int, turns);
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        delegate = std::make_unique<AppDelegate>();
        ViewHost *madeFor = nullptr;
        delegate->setView(AppDelegate::View::History,
                          {QUrl::fromLocalFile(QStringLiteral(QB_APP_TEST_QML "/") + view), [&](ViewHost &host) {
                               madeFor = &host;
                               return QVariantMap{};
                           }});
        delegate->applicationDidFinishLaunching();
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents();
        if (turns < 0) {
            QTRY_VERIFY(delegate->modalWindow() && delegate->modalWindow()->rootItem());
            const auto firstMade = [&] {
                const QQuickItem *part =
                    delegate->modalWindow()->rootItem()->findChild<QQuickItem *>(QStringLiteral("firstPart"));
                return part && part->property("ready").toBool();
            };
            // A turn at a time, so the hotkey comes between two parts.
            QElapsedTimer waited;
            waited.start();
            while (!firstMade() && waited.elapsed() < 10000)
                QCoreApplication::processEvents();
            QVERIFY(firstMade());
        }
        QVERIFY(!delegate->modalWindow() || !delegate->modalWindow()->view());
        delegate->showModalWindow();
        FloatingPanel *panel = delegate->modalWindow();
        QVERIFY(panel && panel->view());
        QVERIFY(partsMade(panel->view()));
        QCOMPARE(panel->view()->property("host").value<ViewHost *>(), madeFor);
        QVERIFY(panel->isVisible());
        QTRY_VERIFY(!ShellQml::engine().incubationController());
        // The launch's own showing does not come again.
        int shows = 0;
        connect(panel, &QWindow::visibleChanged, this, [&shows](bool visible) { shows += visible; });
        delegate->closeModalWindow();
        QVERIFY(qbtest::timersStartedBeforeHaveRun(400));
        QCOMPARE(shows, 0);
        QVERIFY(!panel->isVisible());
    }

    // Made again while its window waits in the tray (a theme change, once
    // the launch's slices have ended): its parts are made a slice at a time
    // between events, as at launch, not in one block in the change's turn.
    void aViewMadeAgainWhileItsWindowIsHiddenIsMadeInSlices()
    {
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History,
                          {QUrl::fromLocalFile(QStringLiteral(QB_APP_TEST_QML "/PartsView.qml")), {}});
        delegate->setStartedAtLogin(true);
        delegate->applicationDidFinishLaunching();
        QTRY_VERIFY(delegate->modalWindow() && delegate->modalWindow()->view());
        FloatingPanel *panel = delegate->modalWindow();
        QTRY_VERIFY(!ShellQml::engine().incubationController());
        const QPointer<QQuickItem> first = panel->view();
        const QString theme = AppSettings::shared().appThemeID();
        AppSettings::shared().setAppThemeID(theme == u"playful" ? QStringLiteral("classic") : QStringLiteral("playful"));
        // The new view is there, its parts to come.
        QVERIFY(!panel->view());
        int turns = 0;
        while (!panel->view() && turns < 100000) {
            QCoreApplication::processEvents();
            ++turns;
        }
        QVERIFY(panel->view() && panel->view() != first && partsMade(panel->view()));
        QVERIFY2(turns > 2, qPrintable(QString::number(turns)));
        QVERIFY(!panel->isVisible());
        QTRY_VERIFY(!ShellQml::engine().incubationController());
        AppSettings::shared().setAppThemeID(theme);
    }

    void storedHotkeySettings_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QList<quint32>>("registered");  // main, add, paste, plain: key code and modifiers
        // Ctrl+Alt+Space, Ctrl+Super+C, Ctrl+Super+V, Shift+Super+V.
        QTest::newRow("nothing stored") << QVariantMap{} << QList<quint32>{49, 2304, 8, 4352, 9, 4352, 9, 4608};
        QTest::newRow("0 is literal for the main hotkey only")
            << QVariantMap{{"shortcutKeyCode", 0}, {"shortcutModifiers", 0}, {"sequentialCopyKeyCode", 0},
                           {"plainPasteModifiers", 0}}
            << QList<quint32>{0, 0, 8, 4352, 9, 4352, 9, 4608};
        QTest::newRow("custom values") << QVariantMap{{"shortcutKeyCode", 9}, {"shortcutModifiers", 4352},
                                                      {"sequentialPasteKeyCode", 35}, {"plainPasteKeyCode", 11}}
                                       << QList<quint32>{9, 4352, 8, 4352, 35, 4352, 11, 4608};
        // Ctrl+Shift+Space and Ctrl+Shift+V, as earlier versions stored them
        // (or a user chose them): kept, and registered as they are.
        QTest::newRow("a stored choice of today's free keys' predecessors")
            << QVariantMap{{"shortcutKeyCode", 49}, {"shortcutModifiers", 768}, {"plainPasteKeyCode", 9},
                           {"plainPasteModifiers", 768}}
            << QList<quint32>{49, 768, 8, 4352, 9, 4352, 9, 768};
        QTest::newRow("values that are no 32-bit number give the default")
            << QVariantMap{{"shortcutKeyCode", "space"}, {"shortcutModifiers", -1}, {"plainPasteKeyCode", -5},
                           {"sequentialCopyModifiers", qint64(1) << 40}}
            << QList<quint32>{49, 2304, 8, 4352, 9, 4352, 9, 4608};
    }
    void storedHotkeySettings()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QList<quint32>, registered);
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            UserDefaults::standard().set(it.key(), it.value());
        launch();
        QList<quint32> actual;
        for (int id : {1, 4, 3, 5})
            actual << h->hotkeys.registrations.value(id).keyCode << h->hotkeys.registrations.value(id).modifiers;
        QCOMPARE(actual, registered);
        // Nothing stored is written over; nothing is stored in its absence.
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            QCOMPARE(UserDefaults::standard().object(it.key()), it.value());
        for (const char *key : {"shortcutKeyCode", "shortcutModifiers", "plainPasteKeyCode", "plainPasteModifiers",
                                "sequentialCopyKeyCode", "sequentialCopyModifiers", "sequentialPasteKeyCode",
                                "sequentialPasteModifiers"})
            QCOMPARE(UserDefaults::standard().contains(QString::fromLatin1(key)), stored.contains(QString::fromLatin1(key)));
    }

    void aNewMainShortcutIsRegisteredOnceAfterBothChanges()
    {
        launch();
        qbtest::DiagnosticsCapture diagnostics;
        AppSettings &settings = AppSettings::shared();
        settings.setShortcutKeyCode(0x0C);
        settings.setShortcutModifiers(768);
        QCOMPARE(h->hotkeys.registrations.value(1).keyCode, 49u);  // not yet
        QTRY_COMPARE(h->hotkeys.registrations.value(1).keyCode, 0x0Cu);
        QCOMPARE(h->hotkeys.registrations.value(1).modifiers, 768u);
        QVERIFY(qbtest::timersStartedBeforeHaveRun(100));
        QCOMPARE(diagnostics.lines().count("🔧 Grabbing the global hotkey Ctrl+Shift+Q on the X display..."), 1);
        QVERIFY(!h->hotkeys.pressKeys(49, 2304));  // the old combination is free
        settings.reset();
    }

    void otherShortcutChangesReregisterAtOnce()
    {
        launch();
        AppSettings &settings = AppSettings::shared();
        settings.setSequentialPasteKeyCode(35);
        QCOMPARE(h->hotkeys.registrations.value(3).keyCode, 35u);
        settings.setPlainPasteModifiers(2304);
        QCOMPARE(h->hotkeys.registrations.value(5).modifiers, 2304u);
        settings.reset();
    }

    void recordingAShortcutSuspendsEveryHotkey()
    {
        launch();
        NotificationCenter::defaultCenter().post(NotificationName::shortcutRecordingStarted);
        QVERIFY(h->hotkeys.registrations.isEmpty());
        for (int id : {1, 3, 4, 5})
            QVERIFY(!delegate->isHotkeyRegistered(id));
        QVERIFY(delegate->hotkeysSuspended());
        // Recorded meanwhile: nothing is registered until the recording ends.
        AppSettings &settings = AppSettings::shared();
        settings.setSequentialCopyShortcut(7, 4352);
        settings.setPlainPasteShortcut(0x0F, 2304);
        settings.setShortcut(0x0C, 768);
        QVERIFY(qbtest::timersStartedBeforeHaveRun(100));  // past the main hotkey's delay
        QVERIFY(h->hotkeys.registrations.isEmpty());
        NotificationCenter::defaultCenter().post(NotificationName::shortcutRecordingEnded);
        QVERIFY(!delegate->hotkeysSuspended());
        QCOMPARE(h->hotkeys.registrations.keys(), (QList<int>{1, 3, 4, 5}));
        QCOMPARE(h->hotkeys.registrations.value(4).keyCode, 7u);
        QCOMPARE(h->hotkeys.registrations.value(5).keyCode, 0x0Fu);
        QCOMPARE(h->hotkeys.registrations.value(1).keyCode, 0x0Cu);
        settings.reset();
    }

    void aCombinationTakenTwiceWorksOnce()
    {
        // The main hotkey's Ctrl+Alt+Space.
        UserDefaults::standard().set("plainPasteKeyCode", 49);
        UserDefaults::standard().set("plainPasteModifiers", 2304);
        qbtest::DiagnosticsCapture diagnostics;
        launch();
        QVERIFY(delegate->isHotkeyRegistered(1));
        QVERIFY(!delegate->isHotkeyRegistered(5));
        QVERIFY(diagnostics.contains("✅ Global hotkey registered successfully"));
        // The main hotkey failing is printed with its status.
        h->hotkeys.nextStatus = HotkeyService::Status::AlreadyGrabbed;
        delegate->reregisterHotkey();
        QVERIFY(diagnostics.contains("❌ Failed to register global hotkey with status: 10"));
        QVERIFY(!delegate->isHotkeyRegistered(1));
    }

    void theMainHotkeyTogglesTheHistoryWindow()
    {
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        launch();
        QTRY_VERIFY(delegate->modalWindow() && delegate->modalWindow()->isVisible());
        qbtest::DiagnosticsCapture diagnostics;
        QVERIFY(h->hotkeys.pressKeys(49, 2304));
        QVERIFY(diagnostics.contains("🎹 Main hotkey triggered"));
        QCOMPARE(lastSignal("hotkeyTriggered").value("type"), QStringLiteral("main"));
        QVERIFY(delegate->modalWindow()->isVisible());  // the toggle runs after the handler
        QTRY_VERIFY(!delegate->modalWindow()->isVisible());
        QCOMPARE(diagnostics.lines().mid(1, 2), (QStringList{"🔄 Toggle modal window called", "➡️ Closing modal window"}));
        FloatingPanel *first = delegate->modalWindow();
        h->hotkeys.pressKeys(49, 2304);
        QTRY_VERIFY(delegate->modalWindow()->isVisible());
        QCOMPARE(delegate->modalWindow(), first);  // reused, not made again

        // With "useHUDMode" the quick-paste panel takes its place.
        UserDefaults::standard().set("useHUDMode", true);
        delegate->closeModalWindow();
        h->hotkeys.pressKeys(49, 2304);
        QTRY_VERIFY(delegate->hudWindow() && delegate->hudWindow()->isVisible());
        QCOMPARE(delegate->hudWindow()->size(), QSize(300, 600));
        QVERIFY(!delegate->modalWindow()->isVisible());
        h->hotkeys.pressKeys(49, 2304);
        QTRY_VERIFY(!delegate->hudWindow()->isVisible());
    }

    void thePlainPasteHotkey()
    {
        launch();
        const qsizetype before = storedTexts().size();
        h->pasteboard.setContents({{PasteboardType::rtf, "{\\rtf1 {\\b styled}}"}, {PasteboardType::utf8String, "styled"}});
        QTRY_VERIFY(storedTexts().size() == before + 1 && !delegate->clipboardMonitor()->isCapturing());  // captured as rich text
        const qsizetype clips = storedTexts().size();
        h->analytics.sent.clear();
        QVERIFY(h->hotkeys.pressKeys(9, 4608));
        QTRY_COMPARE(h->keys.pasteCount, 1);
        QCOMPARE(h->pasteboard.types(), QStringList{PasteboardType::string});
        QCOMPARE(h->clipboardText(), QStringLiteral("styled"));
        QCOMPARE(lastSignal("hotkeyTriggered").value("type"), QStringLiteral("plainPaste"));
        // Once the rewrite's mark is gone and a poll has looked, it is not a new clip.
        QTRY_VERIFY(!delegate->clipboardMonitor()->isInternalCopy());
        QVERIFY(qbtest::timersStartedBeforeHaveRun(ClipboardMonitor::pollingIntervalMs));
        QTRY_VERIFY(!delegate->clipboardMonitor()->isCapturing());
        QCOMPARE(storedTexts().size(), clips);
        h->pasteboard.setText(QStringLiteral("a later copy"));
        QTRY_COMPARE(storedTexts().size(), clips + 1);

        // Nothing on the clipboard: nothing happens.
        h->pasteboard.setContents({{PasteboardType::png, "\x89PNG"}});
        h->analytics.sent.clear();
        h->hotkeys.pressKeys(9, 4608);
        QVERIFY(qbtest::timersStartedBeforeHaveRun());  // the hotkey's handler
        QVERIFY(qbtest::timersStartedBeforeHaveRun(PasteHelper::pasteDelayMs));  // and a keystroke it would send
        QCOMPARE(h->keys.pasteCount, 1);
        QVERIFY(h->signalNames().isEmpty());
    }

    void thePasteStackHotkeysReachTheStack()
    {
        launch();
        h->keys.onCopy = [this] { h->pasteboard.setText(QStringLiteral("stacked")); };
        QVERIFY(h->hotkeys.pressKeys(8, 4352));
        QTRY_COMPARE(delegate->sequentialPasteManager()->count(), 1);
        h->pasteboard.setText(QStringLiteral("elsewhere"));
        QVERIFY(h->hotkeys.pressKeys(9, 4352));
        QTRY_COMPARE(h->keys.pasteCount, 1);
        QCOMPARE(h->clipboardText(), QStringLiteral("stacked"));
    }

    // The tray icon's menu (right click) holds the popover gear's entries.
    void theTrayMenu()
    {
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        launch();
        // Made once the session bus is connected.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusItem(), 30000);
        QMenu *menu = delegate->statusMenu();
        QVERIFY(menu);
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts, (QStringList{"Open Quillbox", "Settings…", "Check for Updates…", "-", "Pause Recording", "-",
                                     "Quit Quillbox"}));
        QAction *recording = menu->actions().at(4);
        recording->trigger();
        QVERIFY(AppSettings::shared().monitoringPaused());
        QCOMPARE(recording->text(), QStringLiteral("Resume Recording"));
        recording->trigger();
        QVERIFY(!AppSettings::shared().monitoringPaused());
        QCOMPARE(recording->text(), QStringLiteral("Pause Recording"));

        QTRY_VERIFY(delegate->modalWindow() && delegate->modalWindow()->isVisible());
        delegate->closeModalWindow();
        menu->actions().at(0)->trigger();
        QTRY_VERIFY(delegate->modalWindow()->isVisible());
        menu->actions().at(1)->trigger();
        QTRY_VERIFY(delegate->settingsWindow() && delegate->settingsWindow()->isVisible());
    }

    void clearingTheHistory_data()
    {
        QTest::addColumn<int>("clips");
        QTest::newRow("three, one pinned") << 3;
        QTest::newRow("none") << 0;
    }
    void clearingTheHistory()
    {
        QFETCH(int, clips);
        launch();
        for (int i = 0; i < clips; ++i)
            storeClip(QStringLiteral("clip %1").arg(i), 0.1 * i, i == 0);
        qbtest::DiagnosticsCapture diagnostics;
        NotificationCenter::defaultCenter().post(NotificationName::clearAllHistory);
        QVERIFY(storedTexts().isEmpty());
        const QString n = QString::number(clips);
        QCOMPARE(diagnostics.lines(), (QStringList{"🗑️ Clearing all clipboard history...", "📊 Found " + n + " items to delete",
                                                   "✅ Successfully deleted all clipboard history (" + n + " items)"}));
        QVERIFY(h->notifier.shown.isEmpty());  // on the next turn
        QTRY_COMPARE(h->notifier.shown.size(), 1);
        QCOMPARE(h->notifier.shown.first().title, QStringLiteral("History Cleared"));
        QCOMPARE(h->notifier.shown.first().body, "Deleted " + n + " clipboard items");
    }

    void retention_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("kept");
        const QStringList all{"2 days", "40 days", "400 days", "half a day", "pinned, 400 days"};
        QTest::newRow("never") << QVariant(-1) << all;
        QTest::newRow("unset: 30") << QVariant() << QStringList{"2 days", "half a day", "pinned, 400 days"};
        QTest::newRow("1") << QVariant(1) << QStringList{"half a day", "pinned, 400 days"};
        QTest::newRow("365") << QVariant(365) << QStringList{"2 days", "40 days", "half a day", "pinned, 400 days"};
        // Values the settings never offer read as 30: none empties the history.
        QTest::newRow("stray 0") << QVariant(0) << QStringList{"2 days", "half a day", "pinned, 400 days"};
        QTest::newRow("stray -30") << QVariant(-30) << QStringList{"2 days", "half a day", "pinned, 400 days"};
        QTest::newRow("stray text") << QVariant("a week") << QStringList{"2 days", "half a day", "pinned, 400 days"};
    }
    void retention()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, kept);
        // The launch's own deletion (in the background) leaves the clips
        // stored after it alone.
        launch();
        storeClip(QStringLiteral("half a day"), 0.5);
        storeClip(QStringLiteral("2 days"), 2);
        storeClip(QStringLiteral("40 days"), 40);
        storeClip(QStringLiteral("400 days"), 400);
        storeClip(QStringLiteral("pinned, 400 days"), 400, true);
        if (stored.isValid())
            UserDefaults::standard().set(QStringLiteral("retentionDays"), stored);
        delegate->performDataRetentionCleanup();
        QTRY_COMPARE(storedTexts(), kept);
    }

    void toggleMonitoringTwiceLeavesItAsItWas()
    {
        launch();
        delegate->toggleMonitoring();
        QVERIFY(UserDefaults::standard().boolValue("monitoringPaused"));
        delegate->toggleMonitoring();
        QVERIFY(!UserDefaults::standard().boolValue("monitoringPaused"));
    }

    void historyWindowSignalsAndOutsideClicks()
    {
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        launch();
        QTRY_VERIFY(delegate->modalWindow() && delegate->modalWindow()->isVisible());
        delegate->showModalWindow();  // asked again while open
        QCOMPARE(signalCount("modalOpened"), 2);
        QCOMPARE(h->pointer.users, 1);

        // A press inside the window keeps it; one outside closes it.
        const QRect frame = delegate->modalWindow()->frameGeometry();
        QCursor::setPos(frame.center());
        h->pointer.press();
        QVERIFY(delegate->modalWindow()->isVisible());
        QCursor::setPos(frame.bottomRight() + QPoint(20, 20));
        h->pointer.press(Qt::RightButton);
        QVERIFY(!delegate->modalWindow()->isVisible());
        QCOMPARE(signalCount("modalClosed"), 1);
        QCOMPARE(h->pointer.users, 0);

        // Unless "keepWindowOpen" is on.
        UserDefaults::standard().set("keepWindowOpen", true);
        delegate->showModalWindow();
        h->pointer.press();
        QVERIFY(delegate->modalWindow()->isVisible());

        // The view closes its window through its host.
        closeFromView(delegate->modalWindow());
        QVERIFY(!delegate->modalWindow()->isVisible());
    }

    void quickPastePanelClosesOnAnyOutsideClick()
    {
        launch();
        UserDefaults::standard().set("keepWindowOpen", true);
        delegate->showHUDWindow();
        HUDPanel *hud = delegate->hudWindow();
        QVERIFY(hud && hud->isVisible());
        QCursor::setPos(hud->frameGeometry().topLeft() - QPoint(30, 30));
        h->pointer.press();
        QVERIFY(!hud->isVisible());
        QCOMPARE(signalCount("modalOpened"), 0);
        delegate->showHUDWindow();
        QCOMPARE(delegate->hudWindow(), hud);
    }

    void statusPopover()
    {
        launch();
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusItem(), 30000);
        delegate->togglePopover();
        PopoverPanel *popover = delegate->statusPopover();
        QVERIFY(popover && popover->isVisible());
        QCOMPARE(popover->size(), QSize(380, 532));
        delegate->togglePopover();
        QVERIFY(!popover->isVisible());
        QCOMPARE(h->pointer.users, 0);

        delegate->showPopover();
        QCursor::setPos(popover->frameGeometry().center());
        h->pointer.press();
        QVERIFY(popover->isVisible());
        QCursor::setPos(popover->frameGeometry().topLeft() - QPoint(40, 40));
        h->pointer.press();
        QElapsedTimer sinceClosed;
        sinceClosed.start();
        QVERIFY(!popover->isVisible());
        // The same click reaching the tray icon does not open it again.
        delegate->togglePopover();
        QVERIFY(!popover->isVisible());
        // A click on the icon well after the grace opens it.
        QTRY_VERIFY(sinceClosed.elapsed() >= 400);
        delegate->togglePopover();
        QVERIFY(popover->isVisible());
        QCOMPARE(delegate->statusPopover(), popover);
    }

    void settingsWindowIsMadeOnceAndReused()
    {
        launch();
        delegate->showSettingsWindow();
        AppWindow *settings = delegate->settingsWindow();
        QVERIFY(settings && settings->isVisible());
        QCOMPARE(settings->title(), QStringLiteral("Settings"));
        QCOMPARE(settings->size(), QSize(820, 740));
        settings->close();
        QVERIFY(!settings->isVisible());
        delegate->showSettingsWindow();
        QCOMPARE(delegate->settingsWindow(), settings);
        QVERIFY(settings->isVisible());
    }

    void aWindowsViewIsHandedItsHostAndViewModels()
    {
        delegate = std::make_unique<AppDelegate>();
        ViewHost *madeFor = nullptr;
        QPointer<QObject> model;
        delegate->setView(AppDelegate::View::History,
                          {QUrl::fromLocalFile(QStringLiteral(QB_APP_TEST_QML "/HostedView.qml")), [&](ViewHost &host) {
                               madeFor = &host;
                               model = new QObject(&host);
                               return QVariantMap{{"model", QVariant::fromValue(model.data())}};
                           }});
        delegate->applicationDidFinishLaunching();
        delegate->showModalWindow();
        FloatingPanel *window = delegate->modalWindow();
        QVERIFY(window && window->view());
        auto *host = window->view()->property("host").value<ViewHost *>();
        QVERIFY(host && host == madeFor);
        QCOMPARE(window->view()->property("model").value<QObject *>(), model.data());
        QCOMPARE(host->clipboardMonitor(), delegate->clipboardMonitor());
        QCOMPARE(host->pasteStack(), delegate->sequentialPasteManager());
        QCOMPARE(host->modelContainer(), delegate->modelContainer());
        QCOMPARE(host->updater(), &delegate->updater());
        QVERIFY(window->isVisible());
        host->close();
        QVERIFY(!window->isVisible());
        // The view models go with their window.
        delegate.reset();
        QVERIFY(!model);
    }

    void quitStopsEverything()
    {
        launch();
        ClipboardMonitor *monitor = delegate->clipboardMonitor();
        delegate->applicationWillTerminate();
        QVERIFY(!monitor->isMonitoring());
        QVERIFY(!ExpiryManager::shared().isRunning());
        QVERIFY(h->hotkeys.registrations.isEmpty());
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(NotificationName::clearAllHistory), 0);
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(NotificationName::shortcutChanged), 0);
        // Copies after quit are not captured.
        h->pasteboard.setText(QStringLiteral("after quit"));
        // Neither the look the change asks for nor a poll, nor the end of an own write's mark.
        QVERIFY(qbtest::timersStartedBeforeHaveRun(ClipboardMonitor::internalCopyMarkMs));
        QVERIFY(!monitor->isCapturing());
        QVERIFY(storedTexts().isEmpty());
    }
};

QB_TEST(TestAppDelegate)
#include "tst_launch.moc"
