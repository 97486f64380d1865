#include "TestSupport.h"

#include "AppSettings.h"
#include "Appearance.h"
#include "Fakes.h"
#include "NotificationCenter.h"
#include "SettingsTab.h"
#include "SettingsTabListModel.h"
#include "SettingsViewModel.h"
#include "ShortcutRecorderEngine.h"
#include "ShortcutSetting.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

QStringList titlesOf(const SettingsTabListModel *model)
{
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out.append(model->data(model->index(row), SettingsTabListModel::TitleRole).toString());
    return out;
}

} // namespace

// The tabs of the settings window and the sidebar's search.
class TestSettingsTabs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rawValuesAreExactlyTheEightCaseNames()
    {
        QCOMPARE(SettingsTabs::allCases().size(), 8);
        for (SettingsTab tab : SettingsTabs::allCases())
            QCOMPARE(SettingsTabs::fromRawValue(SettingsTabs::rawValue(tab)), std::optional<SettingsTab>(tab));
        for (const char *other : {"General", "statistics", "", " about", "stats "})
            QVERIFY(!SettingsTabs::fromRawValue(QString::fromLatin1(other)));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("titles");
        const QStringList all{"General", "Shortcuts", "History", "Privacy", "Rules", "Storage", "Statistics", "About"};
        QTest::newRow("empty") << "" << all;
        QTest::newRow("spaces only") << "   " << all;
        QTest::newRow("dark in capitals between spaces") << "  DARK \t" << QStringList{"General"};
        QTest::newRow("hotkey in capitals") << "HOTKEY" << QStringList{"Shortcuts"};
        QTest::newRow("usage") << "usage" << QStringList{"Storage", "Statistics"};
        QTest::newRow("apps") << "apps" << QStringList{"Privacy", "Statistics"};
        QTest::newRow("json") << "json" << QStringList{"Storage"};
        QTest::newRow("x") << "x" << QStringList{"History", "Privacy", "Rules", "Storage"};
        QTest::newRow("raw value is not searched") << "stats" << QStringList{};
        QTest::newRow("part of a title") << "statist" << QStringList{"Statistics"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
        QTest::newRow("line break is not trimmed") << "dark\n" << QStringList{};
        QTest::newRow("two words of one keyword") << "text rec" << QStringList{"Privacy"};
        QTest::newRow("only About") << "welcome" << QStringList{"About"};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, titles);
        QStringList found;
        for (SettingsTab tab : SettingsTabs::allCases())
            if (SettingsTabs::matches(tab, query))
                found.append(SettingsTabs::title(tab));
        QCOMPARE(found, titles);
    }
};

// Key caps, the refusal of combinations no hotkey may take, and what the
// recorder does with each key while it records.
class TestShortcutRecorderEngine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keyCaps_data()
    {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<QStringList>("caps");
        QTest::newRow("default main") << 49u << 0x900u << QStringList{"Ctrl", "Alt", "Space"};
        QTest::newRow("default plain paste") << 9u << 0x1200u << QStringList{"Shift", "Super", "V"};
        QTest::newRow("control command C") << 8u << 0x1100u << QStringList{"Ctrl", "Super", "C"};
        QTest::newRow("control option shift V") << 9u << 0x1A00u << QStringList{"Alt", "Shift", "Super", "V"};
        QTest::newRow("all four") << 0u << 0x1B00u << QStringList{"Ctrl", "Alt", "Shift", "Super", "A"};
        QTest::newRow("shift escape") << 53u << 0x200u << QStringList{"Shift", "?"};
        QTest::newRow("right command alone") << 54u << 0u << QStringList{"Right Ctrl"};
        QTest::newRow("left command alone") << 55u << 0u << QStringList{"Left Ctrl"};
        QTest::newRow("left shift alone") << 56u << 0u << QStringList{"?"};
        QTest::newRow("return") << 36u << 0x100u << QStringList{"Ctrl", "Enter"};
        QTest::newRow("tab") << 48u << 0x800u << QStringList{"Alt", "Tab"};
        QTest::newRow("backspace") << 51u << 0x100u << QStringList{"Ctrl", "Backspace"};
        QTest::newRow("F1") << 122u << 0u << QStringList{"F1"};
        QTest::newRow("F12") << 111u << 0u << QStringList{"F12"};
        QTest::newRow("digit 5") << 23u << 0x100u << QStringList{"Ctrl", "5"};
        QTest::newRow("backslash") << 42u << 0x100u << QStringList{"Ctrl", "\\"};
        QTest::newRow("grave") << 50u << 0x100u << QStringList{"Ctrl", "`"};
        QTest::newRow("arrow has no label") << 123u << 0x100u << QStringList{"Ctrl", "?"};
        QTest::newRow("unknown code") << 200u << 0u << QStringList{"?"};
        QTest::newRow("other bits dropped") << 9u << 0x10000u << QStringList{"V"};
    }
    void keyCaps()
    {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(QStringList, caps);
        QCOMPARE(ShortcutRecorderEngine::keyParts(keyCode, modifiers), caps);
    }

    void allowedCombinations_data()
    {
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("modifiers");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("bare letter") << 9u << 0u << false;
        QTest::newRow("bare digit") << 18u << 0u << false;
        QTest::newRow("bare symbol") << 24u << 0u << false;
        QTest::newRow("bare space") << 49u << 0u << false;
        QTest::newRow("bare return") << 36u << 0u << false;
        QTest::newRow("bare arrow") << 123u << 0u << false;
        QTest::newRow("shift letter") << 9u << 0x200u << false;
        QTest::newRow("shift digit") << 18u << 0x200u << false;
        QTest::newRow("shift return") << 36u << 0x200u << true;
        QTest::newRow("ctrl letter") << 9u << 0x100u << true;
        QTest::newRow("alt letter") << 9u << 0x800u << true;
        QTest::newRow("super letter") << 9u << 0x1000u << true;
        QTest::newRow("bare F5") << 96u << 0u << true;
        QTest::newRow("shift F5") << 96u << 0x200u << true;
        QTest::newRow("right command alone") << 54u << 0u << true;
        QTest::newRow("shift alone") << 56u << 0u << true;
        QTest::newRow("caps lock alone") << 57u << 0u << false;
    }
    void allowedCombinations()
    {
        QFETCH(quint32, keyCode);
        QFETCH(quint32, modifiers);
        QFETCH(bool, allowed);
        QCOMPARE(ShortcutRecorderEngine::isAllowed(keyCode, modifiers), allowed);
    }

    // Each step: "d" key down or "f" modifier change, the key code, the flags
    // held after it; then what the engine answers.
    void stateMachine_data()
    {
        using R = ShortcutRecorderEngine::Result;
        QTest::addColumn<bool>("recording");
        QTest::addColumn<QList<QList<quint32>>>("steps");  // {kind ('d'/'f'), key code, flags}
        QTest::addColumn<QList<R>>("results");
        constexpr quint32 d = 'd', f = 'f';
        QTest::newRow("not recording: keys pass on, modifier changes stop")
            << false << QList<QList<quint32>>{{d, 9, 0x100}, {f, 56, 0x200}}
            << QList<R>{{R::passOn}, {R::none}};
        QTest::newRow("a combination is recorded")
            << true << QList<QList<quint32>>{{d, 40, 0x900}} << QList<R>{{R::record, 40, 0x900}};
        QTest::newRow("escape alone cancels")
            << true << QList<QList<quint32>>{{d, 53, 0}} << QList<R>{{R::cancel}};
        QTest::newRow("shift escape is recorded")
            << true << QList<QList<quint32>>{{d, 53, 0x200}} << QList<R>{{R::record, 53, 0x200}};
        QTest::newRow("a bare letter is refused")
            << true << QList<QList<quint32>>{{d, 0, 0}} << QList<R>{{R::refuse, 0, 0}};
        QTest::newRow("a bare function key is recorded")
            << true << QList<QList<quint32>>{{d, 122, 0}} << QList<R>{{R::record, 122, 0}};
        QTest::newRow("right command pressed and released alone")
            << true << QList<QList<quint32>>{{f, 54, 0x100}, {f, 54, 0}}
            << QList<R>{{R::none}, {R::record, 54, 0}};
        QTest::newRow("left shift alone")
            << true << QList<QList<quint32>>{{f, 56, 0x200}, {f, 56, 0}}
            << QList<R>{{R::none}, {R::record, 56, 0}};
        QTest::newRow("shift held, then caps lock")
            << true << QList<QList<quint32>>{{f, 56, 0x200}, {f, 57, 0x200}}
            << QList<R>{{R::none}, {R::record, 56, 0}};
        QTest::newRow("caps lock alone records nothing")
            << true << QList<QList<quint32>>{{f, 57, 0}} << QList<R>{{R::none}};
        QTest::newRow("command and shift together record nothing")
            << true << QList<QList<quint32>>{{f, 55, 0x100}, {f, 56, 0x300}, {f, 55, 0x200}, {f, 56, 0}}
            << QList<R>{{R::none}, {R::none}, {R::none}, {R::none}};
        QTest::newRow("a modifier then a key records the combination, not the modifier")
            << true << QList<QList<quint32>>{{f, 58, 0x800}, {d, 40, 0x800}, {f, 58, 0}}
            << QList<R>{{R::none}, {R::record, 40, 0x800}, {R::none}};
    }
    void stateMachine()
    {
        using R = ShortcutRecorderEngine::Result;
        QFETCH(bool, recording);
        QFETCH(QList<QList<quint32>>, steps);
        QFETCH(QList<R>, results);
        ShortcutRecorderEngine engine;
        engine.setRecording(recording);
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const auto &step = steps.at(i);
            const R got = step[0] == 'd' ? engine.keyDown(step[1], step[2]) : engine.flagsChanged(step[1], step[2]);
            QVERIFY2(got == results.at(i), qPrintable(QStringLiteral("step %1: kind %2 key %3 modifiers %4")
                                                          .arg(i)
                                                          .arg(int(got.kind))
                                                          .arg(got.keyCode)
                                                          .arg(got.modifiers)));
        }
    }
};

// The window's shared state: tabs, search, the one recording row, launch at
// login, the appearance, the accent and the window mode.
class TestSettingsViewModel : public QObject
{
    Q_OBJECT

    FakeAnalyticsClient analytics;
    FakeAppearance appearance;
    FakeUpdater updater;

private Q_SLOTS:
    void init()
    {
        PlatformService<AnalyticsClient>::install(&analytics);
        PlatformService<Appearance>::install(&appearance);
        analytics.sent.clear();
    }
    void cleanup()
    {
        Appearance::setApplicationAppearance(Appearance::Choice::system);
        PlatformService<AnalyticsClient>::install(nullptr);
        PlatformService<Appearance>::install(nullptr);
    }

    void searchFiltersTheTwoGroups()
    {
        AppSettings settings;
        FakeLoginItem login;
        SettingsViewModel vm(settings, login, &updater);
        QAbstractItemModelTester mainTester(vm.mainTabs(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester footTester(vm.footerTabs(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(titlesOf(vm.mainTabs()).size(), 7);
        QCOMPARE(titlesOf(vm.footerTabs()), QStringList{"About"});
        QVERIFY(vm.showsGroupGap());

        vm.setSelectedTab(QStringLiteral("shortcuts"));
        vm.setSearchText(QStringLiteral("welcome"));  // About only: no gap
        QVERIFY(titlesOf(vm.mainTabs()).isEmpty());
        QVERIFY(!vm.showsGroupGap());
        QVERIFY(!vm.noMatches());
        vm.setSearchText(QStringLiteral("json"));  // main group only: no gap
        QCOMPARE(titlesOf(vm.mainTabs()), QStringList{"Storage"});
        QVERIFY(!vm.showsGroupGap());
        vm.setSearchText(QStringLiteral("zzz"));
        QVERIFY(vm.noMatches());
        // The search never changes the selected tab.
        QCOMPARE(vm.selectedTab(), QStringLiteral("shortcuts"));
        vm.setSelectedTab(QStringLiteral("nonsense"));
        QCOMPARE(vm.selectedTab(), QStringLiteral("shortcuts"));
        QCOMPARE(vm.selectedTitle(), QStringLiteral("Shortcuts"));
    }

    void oneRowRecordsAtATime()
    {
        AppSettings settings;
        FakeLoginItem login;
        SettingsViewModel vm(settings, login, &updater);
        vm.setSelectedTab(QStringLiteral("shortcuts"));
        ShortcutSetting *a = vm.globalShortcut();
        ShortcutSetting *b = vm.sequencePasteShortcut();
        QSignalSpy aChanged(a, &ShortcutSetting::recordingChanged);
        a->setRecording(true);
        QCOMPARE(vm.recordingField(), QStringLiteral("global"));
        b->setRecording(true);  // B starts: A stops, its shortcut unchanged
        QVERIFY(!a->isRecording());
        QVERIFY(b->isRecording());
        QCOMPARE(aChanged.size(), 2);
        a->setRecording(false);  // a late stop from A ends nothing
        QVERIFY(b->isRecording());
        QCOMPARE(settings.shortcutKeyCode(), 49u);

        // A tab change stops any recording.
        vm.setSelectedTab(QStringLiteral("general"));
        QVERIFY(!b->isRecording());
        QCOMPARE(vm.recordingField(), QString());
    }

    void recordingAndResettingWriteBothValues()
    {
        AppSettings settings;
        FakeLoginItem login;
        SettingsViewModel vm(settings, login, &updater);
        int posts = 0;
        QObject observer;
        NotificationCenter::defaultCenter().addObserver(NotificationName::sequentialShortcutChanged, &observer,
                                                        [&](const Notification &) { ++posts; });
        ShortcutSetting *copy = vm.sequenceCopyShortcut();
        QSignalSpy caps(copy, &ShortcutSetting::shortcutChanged);
        copy->setRecording(true);
        copy->record(40, 0x900);
        QVERIFY(!copy->isRecording());
        QCOMPARE(settings.sequentialCopyKeyCode(), 40u);
        QCOMPARE(settings.sequentialCopyModifiers(), 0x900u);
        QCOMPARE(copy->keyParts(), (QStringList{"Ctrl", "Alt", "K"}));
        QVERIFY(caps.size() >= 1);
        QCOMPARE(posts, 1);

        // Reset on another row stops this row's recording and stores the
        // defaults, posted again also when they are in force.
        copy->setRecording(true);
        vm.sequencePasteShortcut()->resetToDefault();
        QVERIFY(!copy->isRecording());
        QCOMPARE(posts, 2);
        copy->resetToDefault();
        QCOMPARE(settings.sequentialCopyKeyCode(), 8u);
        QCOMPARE(settings.sequentialCopyModifiers(), 4352u);
        QCOMPARE(posts, 3);

        // Another row's combination is refused: the row keeps its own and
        // says whose it is.
        vm.plainPasteShortcut()->record(49, 0x900);
        QCOMPARE(vm.plainPasteShortcut()->keyParts(), (QStringList{"Shift", "Super", "V"}));
        QCOMPARE(vm.plainPasteShortcut()->registrationError(),
                 QStringLiteral("Ctrl+Alt+Space could not be registered: “Open Quillbox” uses it."));
        // The hotkey changed another way (the onboarding, another window):
        // the message is over.
        QSignalSpy errors(vm.plainPasteShortcut(), &ShortcutSetting::registrationErrorChanged);
        settings.setPlainPasteShortcut(11, 0x900);
        QCOMPARE(vm.plainPasteShortcut()->registrationError(), QString());
        QCOMPARE(errors.size(), 1);
        settings.reset();
    }

    void launchAtLoginShowsTheRealStateWhenRefused()
    {
        AppSettings settings;
        FakeLoginItem login;
        SettingsViewModel vm(settings, login, &updater);
        QVERIFY(!vm.launchAtLogin());
        vm.setLaunchAtLogin(true);
        QVERIFY(login.enabled);
        QCOMPARE(analytics.sent.size(), 1);
        QCOMPARE(analytics.sent.first().parameters.value("value"), QStringLiteral("true"));

        // Refused: the switch goes back to the login item's state, once,
        // with no signal and no second attempt.
        login.fail = true;
        QSignalSpy changed(&vm, &SettingsViewModel::launchAtLoginChanged);
        vm.setLaunchAtLogin(false);
        QVERIFY(vm.launchAtLogin());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(analytics.sent.size(), 1);

        // A view model made later reads the login item.
        FakeLoginItem on;
        on.enabled = true;
        QVERIFY(SettingsViewModel(settings, on, &updater).launchAtLogin());
    }

    void appearanceAndReset()
    {
        AppSettings settings;
        FakeLoginItem login;
        SettingsViewModel vm(settings, login, &updater);
        QCOMPARE(vm.appearanceChoice(), QStringLiteral("system"));
        vm.applyAppearance(QStringLiteral("dark"));
        QCOMPARE(vm.appearanceChoice(), QStringLiteral("dark"));
        QVERIFY(Appearance::drawsDark());
        vm.applyAppearance(QStringLiteral("purple"));  // not a choice
        QCOMPARE(vm.appearanceChoice(), QStringLiteral("dark"));
        // A view model made later reads the program's appearance back.
        QCOMPARE(SettingsViewModel(settings, login, &updater).appearanceChoice(), QStringLiteral("dark"));

        settings.setShortcut(40, 0x100);
        settings.setMaxItems(50);
        vm.setShowResetAlert(true);
        vm.confirmReset();
        QVERIFY(!vm.showResetAlert());
        QCOMPARE(vm.appearanceChoice(), QStringLiteral("system"));
        QVERIFY(!Appearance::drawsDark());
        QCOMPARE(settings.shortcutKeyCode(), 49u);
        QCOMPARE(settings.maxItems(), 0);
    }

    void accentsFollowTheTheme()
    {
        AppSettings settings;
        FakeLoginItem login;
        SettingsViewModel vm(settings, login, &updater);
        QAbstractItemModelTester tester(vm.accents(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(vm.accents()->rowCount(), 6);
        QVERIFY(vm.accentsEnabled());
        QCOMPARE(vm.accentSubtitle(), QStringLiteral("Used for selection and the primary action."));

        QSignalSpy selection(vm.accents(), &QAbstractItemModel::dataChanged);
        vm.chooseAccent(QStringLiteral("rose"));
        vm.chooseAccent(QStringLiteral("rose"));  // again: stored and reported again
        QCOMPARE(settings.accentTheme(), AccentTheme::rose);
        QCOMPARE(analytics.sent.size(), 2);
        QCOMPARE(analytics.sent.last().parameters.value("setting"), QStringLiteral("accentTheme"));
        QCOMPARE(analytics.sent.last().parameters.value("value"), QStringLiteral("rose"));
        QVERIFY(selection.size() >= 1);
        QVERIFY(vm.accents()->data(vm.accents()->index(4), AccentSwatchModel::SelectedRole).toBool());

        settings.setAppThemeID(QStringLiteral("playful"));
        QVERIFY(!vm.accentsEnabled());
        QCOMPARE(vm.accentSubtitle(), QStringLiteral("Set by the Playful theme."));
        vm.chooseAccent(QStringLiteral("green"));  // ignored while disabled
        QCOMPARE(settings.accentTheme(), AccentTheme::rose);
        settings.setAppThemeID(QStringLiteral("no-such-theme"));
        QCOMPARE(vm.accentSubtitle(), QStringLiteral("Set by the Classic theme. Edit the theme to change it."));

        vm.chooseWindowMode(true);
        vm.chooseWindowMode(true);
        QVERIFY(settings.useHUDMode());
        QCOMPARE(analytics.sent.last().parameters.value("setting"), QStringLiteral("useHUDMode"));
        QCOMPARE(analytics.sent.last().parameters.value("value"), QStringLiteral("true"));
        QCOMPARE(analytics.sent.size(), 4);
        settings.reset();
    }
};

QB_TEST(TestSettingsTabs)
QB_TEST(TestShortcutRecorderEngine)
QB_TEST(TestSettingsViewModel)
#include "tst_settings_window.moc"
