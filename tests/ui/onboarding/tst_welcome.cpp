#include "TestSupport.h"

#include "AppSettings.h"
#include "Fakes.h"
#include "ModelContainerProvider.h"
#include "PasteCapability.h"
#include "ShortcutRecorderEngine.h"
#include "WelcomeViewModel.h"

#include <QDir>
#include <QSignalSpy>
#include <QWindow>

namespace {

// A window whose class name says what it is (the popover is told apart by it).
class PopoverPanelStandIn : public QWindow
{
    Q_OBJECT
};

} // namespace

// The walkthrough's state: steps and footer, the hotkey's caps and its
// recording, the try of the hotkey and the poll of the pasting step.
class TestWelcomeViewModel : public QObject
{
    Q_OBJECT

    FakePasteCapability trust;
    FakeBrowserAddressReader browser;
    int completes = 0;

    std::unique_ptr<WelcomeViewModel> make()
    {
        return std::make_unique<WelcomeViewModel>(AppSettings::shared(), [this] { ++completes; });
    }

    // The footer in one line: "secondary | back | primary (symbol, hint)".
    static QString footer(const WelcomeViewModel &m)
    {
        return QStringLiteral("%1 | %2 | %3 (%4, %5)")
            .arg(m.secondaryTitle(), m.showsBack() ? QStringLiteral("Back") : QString(), m.primaryTitle(),
                 m.primarySymbol(), m.primaryHint());
    }

private Q_SLOTS:
    void initTestCase()
    {
        PlatformService<PasteCapability>::install(&trust);
        PlatformService<BrowserAddressReader>::install(&browser);
    }
    void cleanupTestCase()
    {
        PlatformService<PasteCapability>::install(nullptr);
        PlatformService<BrowserAddressReader>::install(nullptr);
    }
    void init()
    {
        trust.trusted = true;
        browser.reachable = true;
        completes = 0;
        AppSettings::shared().reset();
    }

    void shortcutKeys_data()
    {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("default") << 49u << 0x900u << QStringList{"Ctrl", "Alt", "Space"};
        QTest::newRow("every modifier, in this order") << 40u << 0x1b00u << QStringList{"Ctrl", "Alt", "Shift", "Super", "K"};
        QTest::newRow("no modifier") << 96u << 0u << QStringList{"F5"};
        QTest::newRow("key without a label") << 200u << 0x100u << QStringList{"Ctrl", "?"};
        QTest::newRow("other bits not shown") << 9u << (0x800u | 0x10000u | 0x1u) << QStringList{"Alt", "V"};
        QTest::newRow("a modifier alone") << 55u << 0u << QStringList{"Left Ctrl"};
    }
    void shortcutKeys()
    {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(QStringList, keys);
        QCOMPARE(WelcomeViewModel::shortcutKeys(keyCode, modifiers), keys);
    }

    // The onboarding's caps, the settings recorder's and the stored display
    // text name the modifiers in one order: Ctrl, Alt, Shift, Super.
    void bothRecordersReadAlike_data()
    {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("Ctrl Alt") << 40u << 0x900u << QStringList{"Ctrl", "Alt", "K"};
        QTest::newRow("Ctrl Shift") << 49u << 0x300u << QStringList{"Ctrl", "Shift", "Space"};
        QTest::newRow("Ctrl Super") << 9u << 0x1100u << QStringList{"Ctrl", "Super", "V"};
        QTest::newRow("Alt Shift") << 0u << 0xA00u << QStringList{"Alt", "Shift", "A"};
        QTest::newRow("Alt Super") << 8u << 0x1800u << QStringList{"Alt", "Super", "C"};
        QTest::newRow("Shift Super") << 122u << 0x1200u << QStringList{"Shift", "Super", "F1"};
        QTest::newRow("all four") << 40u << 0x1b00u << QStringList{"Ctrl", "Alt", "Shift", "Super", "K"};
    }
    void bothRecordersReadAlike()
    {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(QStringList, keys);
        QCOMPARE(WelcomeViewModel::shortcutKeys(keyCode, modifiers), keys);
        QCOMPARE(ShortcutRecorderEngine::keyParts(keyCode, modifiers), keys);
        QCOMPARE(AppSettings::hotkeyDisplayString(modifiers, keyCode), keys.join(u'+'));
    }

    void stepsAndTheirFooters()
    {
        const auto m = make();
        QCOMPARE(m->stepTitles(), (QStringList{"Welcome", "Your shortcut", "Allow pasting", "Ready"}));
        QCOMPARE(m->stepLabel(), QStringLiteral("Step 1 of 4"));
        QCOMPARE(m->pageTitle(), QStringLiteral("Welcome to Quillbox"));
        QCOMPARE(footer(*m), QStringLiteral("Skip setup |  | Continue (, Enter)"));
        m->primaryAction();
        QCOMPARE(m->stepLabel(), QStringLiteral("Step 2 of 4"));
        QCOMPARE(footer(*m), QStringLiteral("Use a different shortcut | Back | Continue (, Enter)"));
        m->secondaryAction();
        QVERIFY(m->isRecordingShortcut());
        QCOMPARE(footer(*m), QStringLiteral("Cancel | Back | Continue (, Enter)"));
        m->secondaryAction();
        QVERIFY(!m->isRecordingShortcut());
        m->primaryAction();
        QCOMPARE(m->pageTitle(), QStringLiteral("Let Quillbox paste for you"));
        QCOMPARE(footer(*m), QStringLiteral(" | Back | Continue (, Enter)"));
        m->primaryAction();
        QCOMPARE(m->pageTitle(), QStringLiteral("You’re all set"));
        QCOMPARE(footer(*m), QStringLiteral(" | Back | Start using Quillbox (, Enter)"));
        m->advance();  // nothing after the last step
        QCOMPARE(m->currentPage(), 3);
        QCOMPARE(completes, 0);
        m->primaryAction();
        QCOMPARE(completes, 1);

        // Back to the start, and "Skip setup" completes as well.
        for (int i = 0; i < 5; ++i)
            m->back();
        QCOMPARE(m->currentPage(), 0);
        m->secondaryAction();
        QCOMPARE(completes, 2);
    }

    void thePastingStepWithoutTheKeystroke()
    {
        trust.trusted = false;
        browser.reachable = false;
        const auto m = make();
        m->advance();
        QVERIFY(!m->accessibilityPolling());
        m->advance();
        QVERIFY(!m->accessibilityGranted());
        QVERIFY(!m->browserPagesAvailable());
        QVERIFY(m->accessibilityPolling());
        QCOMPARE(footer(*m), QStringLiteral("Skip for now | Back | Check again (arrow.clockwise, )"));
        // Enter reads the session again; it never skips the step.
        m->primaryAction();
        QCOMPARE(m->currentPage(), 2);
        QVERIFY(m->accessibilityPolling());
        // Leaving the step stops the poll; "Skip for now" moves on.
        m->back();
        QVERIFY(!m->accessibilityPolling());
        m->advance();
        QVERIFY(m->accessibilityPolling());
        m->secondaryAction();
        QCOMPARE(m->currentPage(), 3);
        QVERIFY(!m->accessibilityPolling());
    }

    void theStepMovesOnOnceTheKeystrokeWorks_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<int>("page");
        QTest::newRow("stays on the step") << "" << 3;
        QTest::newRow("left the step") << "back" << 1;
        QTest::newRow("left and came back") << "back and forth" << 3;
    }
    void theStepMovesOnOnceTheKeystrokeWorks()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, page);
        trust.trusted = false;
        const auto m = make();
        m->advance();
        m->advance();
        QSignalSpy granted(m.get(), &WelcomeViewModel::accessibilityGrantedChanged);
        trust.trusted = true;
        QTRY_COMPARE_WITH_TIMEOUT(granted.size(), 1, 2 * WelcomeViewModel::pollIntervalMs);
        QVERIFY(m->accessibilityGranted());
        QVERIFY(!m->accessibilityPolling());  // the poll stops once it sees the keystroke
        QCOMPARE(m->currentPage(), 2);        // not at once
        if (meanwhile.startsWith(u"back"))
            m->back();
        if (meanwhile.endsWith(u"forth"))
            m->advance();
        QVERIFY(qbtest::timersStartedBeforeHaveRun(WelcomeViewModel::advanceDelayMs));
        QCOMPARE(m->currentPage(), page);
    }

    void aKeystrokeLostAgainIsShownAndWatched()
    {
        const auto m = make();
        m->advance();
        m->advance();
        QVERIFY(m->accessibilityGranted());
        QVERIFY(!m->accessibilityPolling());  // nothing to wait for
        m->requestAccessibility();
        trust.trusted = false;
        QTRY_VERIFY_WITH_TIMEOUT(!m->accessibilityGranted(), 2 * WelcomeViewModel::pollIntervalMs);
        QVERIFY(m->accessibilityPolling());
        QCOMPARE(m->currentPage(), 2);
    }

    void aWindowThatBecomesActiveIsATry_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("tried");
        QTest::newRow("another window, shortcut step") << "other" << 1 << true;
        QTest::newRow("another window, welcome step") << "other" << 0 << false;
        QTest::newRow("another window, pasting step") << "other" << 2 << false;
        QTest::newRow("the onboarding window") << "own" << 1 << false;
        QTest::newRow("a hidden window") << "hidden" << 1 << false;
        QTest::newRow("the popover") << "popover" << 1 << false;
    }
    void aWindowThatBecomesActiveIsATry()
    {
        QFETCH(QString, window);
        QFETCH(int, page);
        QFETCH(bool, tried);
        const auto m = make();
        for (int i = 0; i < page; ++i)
            m->advance();
        QQuickWindow own;
        QWindow other;
        PopoverPanelStandIn popover;
        own.show();
        other.show();
        popover.show();
        m->setHostWindow(&own);
        QWindow hidden;
        QWindow *w = window == u"own" ? static_cast<QWindow *>(&own)
                   : window == u"popover" ? static_cast<QWindow *>(&popover)
                   : window == u"hidden" ? &hidden : &other;
        m->windowBecameKey(w);
        QCOMPARE(m->shortcutTried(), tried);
    }

    void aTryIsKeptAndRecordingSurvivesLeavingTheStep()
    {
        const auto m = make();
        m->advance();
        QWindow other;
        other.show();
        m->windowBecameKey(&other);
        QVERIFY(m->shortcutTried());
        m->setRecordingShortcut(true);
        m->back();
        QVERIFY(m->isRecordingShortcut());
        m->advance();
        QCOMPARE(m->secondaryTitle(), QStringLiteral("Cancel"));

        QSignalSpy keys(m.get(), &WelcomeViewModel::shortcutKeysChanged);
        m->recordShortcut(40, 0x900);
        QVERIFY(!m->isRecordingShortcut());
        QVERIFY(m->shortcutTried());
        QCOMPARE(AppSettings::shared().shortcutKeyCode(), 40u);
        QCOMPARE(AppSettings::shared().shortcutModifiers(), 0x900u);
        QVERIFY(keys.size() >= 1);
        QCOMPARE(m->shortcutKeys(), (QStringList{"Ctrl", "Alt", "K"}));
    }

    // A shortcut that cannot be registered is not stored: the step says why,
    // and the old one stays.
    void keysThatCannotBeRegisteredAreNotStored_data()
    {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<bool>("heldElsewhere");
        QTest::addColumn<QString>("error");
        QTest::newRow("another hotkey of Quillbox")
            << 9u << 0x1200u << false << "Shift+Super+V could not be registered: “Paste as plain text” uses it.";
        QTest::newRow("held by another program")
            << 38u << 0x900u << true << "Ctrl+Alt+J could not be registered: another program uses it.";
    }
    void keysThatCannotBeRegisteredAreNotStored()
    {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(bool, heldElsewhere);
        QFETCH(QString, error);
        FakeHotkeyService hotkeys;
        ScopedService<HotkeyService> scoped(&hotkeys);
        if (heldElsewhere)
            hotkeys.nextStatus = HotkeyService::Status::AlreadyGrabbed;
        const auto m = make();
        m->setRecordingShortcut(true);
        QSignalSpy errors(m.get(), &WelcomeViewModel::shortcutErrorChanged);
        m->recordShortcut(keyCode, modifiers);
        QVERIFY(!m->isRecordingShortcut());
        QCOMPARE(m->shortcutError(), error);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(AppSettings::shared().shortcutKeyCode(), 49u);
        QCOMPARE(AppSettings::shared().shortcutModifiers(), 0x900u);
        QVERIFY(hotkeys.registrations.isEmpty());  // the try was let go

        // The next recording starts afresh, and a free combination is taken.
        hotkeys.nextStatus = HotkeyService::Status::Ok;
        m->setRecordingShortcut(true);
        QCOMPARE(m->shortcutError(), QString());
        m->recordShortcut(40, 0x900);
        QCOMPARE(m->shortcutError(), QString());
        QCOMPARE(AppSettings::shared().shortcutKeyCode(), 40u);
    }

    void theStoreIsNamedFromTheHomeFolder()
    {
        const auto m = make();
        const QString full = ModelContainerProvider::storeURL();
        QVERIFY(full.startsWith(QDir::homePath() + u'/'));
        QCOMPARE(m->storePath(), u'~' + full.mid(QDir::homePath().size()));
        QVERIFY(m->storePath().endsWith(QStringLiteral("/Quillbox/Quillbox.store")));
    }
};

QB_TEST(TestWelcomeViewModel)
#include "tst_welcome.moc"
