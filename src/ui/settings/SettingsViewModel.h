#pragma once

#include "AccentSwatchModel.h"
#include "settings/AppSettings.h"
#include "IgnoredAppListModel.h"
#include "design/InstalledApps.h"
#include "CheckForUpdatesViewModel.h"
#include "SettingsTab.h"
#include "SettingsTabListModel.h"
#include "ui/themes/ThemeSettingsModel.h"
#include "design/ShortcutSetting.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

class LoginItem;
class Updater;

// The settings window's state that its pages share: the selected tab and the
// sidebar's search, the hotkey row that records, launch at login, the
// appearance, the theme rows with their sheet, the reset confirmation and the
// browser-access request. Pages write the settings object straight through
// (`settings`); what needs more than a write goes through the operations
// here. The window keeps one for as long as it lives, so the state survives
// closing and reopening it.
class SettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window.")
    Q_PROPERTY(AppSettings *settings READ settings CONSTANT)
    Q_PROPERTY(CheckForUpdatesViewModel *updates READ updates CONSTANT)

    // Frame: tabs and search.
    Q_PROPERTY(QString selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QString selectedTitle READ selectedTitle NOTIFY selectedTabChanged)
    // The page of the selected tab.
    Q_PROPERTY(Page selectedPage READ selectedPage NOTIFY selectedTabChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(SettingsTabListModel *mainTabs READ mainTabs CONSTANT)
    Q_PROPERTY(SettingsTabListModel *footerTabs READ footerTabs CONSTANT)
    // Both groups have a matching tab: a gap stands between them.
    Q_PROPERTY(bool showsGroupGap READ showsGroupGap NOTIFY searchResultsChanged)
    // No tab matches the search.
    Q_PROPERTY(bool noMatches READ noMatches NOTIFY searchResultsChanged)

    // Shared page state.
    Q_PROPERTY(QString recordingField READ recordingField WRITE setRecordingField NOTIFY recordingFieldChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin WRITE setLaunchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(QString appearanceChoice READ appearanceChoice NOTIFY appearanceChoiceChanged)
    Q_PROPERTY(bool showResetAlert READ showResetAlert WRITE setShowResetAlert NOTIFY showResetAlertChanged)
    // The theme rows of the General page and the theme sheet they open.
    Q_PROPERTY(ThemeSettingsModel *themes READ themes CONSTANT)
    Q_PROPERTY(bool requestingBrowserAccess READ requestingBrowserAccess WRITE setRequestingBrowserAccess
                   NOTIFY browserAccessChanged)
    // The browsers that granted access at the last request; empty and
    // unanswered before the first.
    Q_PROPERTY(QStringList browserAccessGranted READ browserAccessGranted NOTIFY browserAccessChanged)
    Q_PROPERTY(bool browserAccessAnswered READ browserAccessAnswered NOTIFY browserAccessChanged)

    // The four recordable hotkeys.
    Q_PROPERTY(ShortcutSetting *globalShortcut READ globalShortcut CONSTANT)
    Q_PROPERTY(ShortcutSetting *plainPasteShortcut READ plainPasteShortcut CONSTANT)
    Q_PROPERTY(ShortcutSetting *sequenceCopyShortcut READ sequenceCopyShortcut CONSTANT)
    Q_PROPERTY(ShortcutSetting *sequencePasteShortcut READ sequencePasteShortcut CONSTANT)

    // History tab: the item-limit choices ({value, label}, labels grouped
    // as the user's locale writes numbers).
    Q_PROPERTY(QVariantList maxItemsOptions READ maxItemsOptions CONSTANT)

    // Privacy tab.
    Q_PROPERTY(QString browserAccessSubtitle READ browserAccessSubtitle NOTIFY browserAccessChanged)
    Q_PROPERTY(IgnoredAppListModel *ignoredApps READ ignoredApps CONSTANT)
    // "Add application…": the installed applications to choose from.
    Q_PROPERTY(ApplicationChooserModel *installedApps READ installedApps CONSTANT)
    // Privacy: the recognition languages, {value, label, enabled}; one whose
    // data is not installed reads "… (not installed)" and cannot be chosen.
    Q_PROPERTY(QVariantList ocrLanguages READ ocrLanguages CONSTANT)
    // Someone recognises the text of existing images when asked.
    Q_PROPERTY(bool canProcessAllImages READ canProcessAllImages CONSTANT)

    // About tab.
    Q_PROPERTY(QString appVersion READ appVersion CONSTANT)
    Q_PROPERTY(QString appBuild READ appBuild CONSTANT)
    Q_PROPERTY(QString copyrightNotice READ copyrightNotice CONSTANT)
    // Someone opens the welcome window when asked.
    Q_PROPERTY(bool canShowWelcome READ canShowWelcome CONSTANT)

    // General tab: accents.
    Q_PROPERTY(AccentSwatchModel *accents READ accents CONSTANT)
    Q_PROPERTY(QString accentSubtitle READ accentSubtitle NOTIFY accentStateChanged)
    // Accents can be chosen only under the Classic theme.
    Q_PROPERTY(bool accentsEnabled READ accentsEnabled NOTIFY accentStateChanged)

public:
    // The page each tab shows.
    enum class Page {
        GeneralPage,
        ShortcutsPage,
        HistoryPage,
        PrivacyPage,
        RulesPage,
        StoragePage,
        StatsPage,
        AboutPage,
    };
    Q_ENUM(Page)

    SettingsViewModel(AppSettings &settings, LoginItem &loginItem, Updater *updater, QObject *parent = nullptr);
    ~SettingsViewModel() override;

    AppSettings *settings() const { return m_settings; }
    CheckForUpdatesViewModel *updates() const { return m_updates; }

    SettingsTab tab() const { return m_selectedTab; }
    QString selectedTab() const { return SettingsTabs::rawValue(m_selectedTab); }
    // A raw value of a tab; any other text is not taken. Leaving a tab stops
    // any hotkey recording.
    void setSelectedTab(const QString &tab);
    void selectTab(SettingsTab tab);
    QString selectedTitle() const { return SettingsTabs::title(m_selectedTab); }
    Page selectedPage() const;
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    SettingsTabListModel *mainTabs() const { return m_mainTabs; }
    SettingsTabListModel *footerTabs() const { return m_footerTabs; }
    bool showsGroupGap() const;
    bool noMatches() const;

    QString recordingField() const;
    // "global", "plainPaste", "sequenceCopy", "sequencePaste", or "" for none.
    void setRecordingField(const QString &field);
    ShortcutRecordingGroup &recordingGroup() { return m_recordingGroup; }

    bool launchAtLogin() const { return m_launchAtLogin; }
    // Registers or removes the login item. When that fails the switch shows
    // the login item's real state; nothing is tried again.
    void setLaunchAtLogin(bool on);

    QString appearanceChoice() const;
    // "system", "light" or "dark": applied to the whole program, not stored.
    Q_INVOKABLE void applyAppearance(const QString &choice);

    bool showResetAlert() const { return m_showResetAlert; }
    void setShowResetAlert(bool show);
    // "Reset" in the confirmation: every setting back to its default, the
    // appearance back to the system's; the history is kept.
    Q_INVOKABLE void confirmReset();

    ThemeSettingsModel *themes() const { return m_themes; }

    bool requestingBrowserAccess() const { return m_requestingBrowserAccess; }
    void setRequestingBrowserAccess(bool requesting);
    QStringList browserAccessGranted() const { return m_browserAccessGranted; }
    bool browserAccessAnswered() const { return m_browserAccessAnswered; }
    Q_INVOKABLE void setBrowserAccessGranted(const QStringList &browsers);

    static QVariantList maxItemsOptions();

    // "Allow…": asks the running browsers on a worker thread; the answer
    // replaces the last one. Ignored while a request runs.
    Q_INVOKABLE void requestBrowserAccess();
    QString browserAccessSubtitle() const;
    // Tests: what a request asks (blocking; runs on the worker).
    void setBrowserAccessRequester(std::function<QStringList()> requester) { m_browserRequester = std::move(requester); }

    IgnoredAppListModel *ignoredApps() const { return m_ignoredApps; }
    Q_INVOKABLE void removeIgnoredApp(const QString &bundleID);
    ApplicationChooserModel *installedApps() const { return m_installedApps; }
    // Ignores the application chosen in "Add application…", once; an empty
    // identifier, or one holding the list's separator ",", is refused.
    Q_INVOKABLE void addIgnoredApp(const QString &bundleID);
    static QVariantList ocrLanguages();
    bool canProcessAllImages() const;
    // "Process All": asks for the text of every image already stored.
    Q_INVOKABLE void processAllImages();

    // The program's version ("1.0" when it has none), build ("1" when it
    // has none) and the notice with the current year.
    static QString appVersion();
    static QString appBuild();
    static QString copyrightNotice();
    bool canShowWelcome() const;
    // "Show Welcome": the welcome window opens (or comes to the front).
    Q_INVOKABLE void showWelcome();

    ShortcutSetting *globalShortcut() const { return m_shortcuts[0]; }
    ShortcutSetting *plainPasteShortcut() const { return m_shortcuts[1]; }
    ShortcutSetting *sequenceCopyShortcut() const { return m_shortcuts[2]; }
    ShortcutSetting *sequencePasteShortcut() const { return m_shortcuts[3]; }

    AccentSwatchModel *accents() const { return m_accents; }
    QString accentSubtitle() const;
    bool accentsEnabled() const;
    // Stores the accent (also the one in force) and reports the choice.
    Q_INVOKABLE void chooseAccent(const QString &raw);
    // Full window (false) or compact panel (true); reported also when it is
    // the mode in force.
    Q_INVOKABLE void chooseWindowMode(bool compact);

Q_SIGNALS:
    void selectedTabChanged();
    void searchTextChanged();
    void searchResultsChanged();
    void recordingFieldChanged();
    void launchAtLoginChanged();
    void appearanceChoiceChanged();
    void showResetAlertChanged();
    void browserAccessChanged();
    void accentStateChanged();

private:
    QPointer<AppSettings> m_settings;
    LoginItem &m_loginItem;
    CheckForUpdatesViewModel *m_updates;
    SettingsTab m_selectedTab = SettingsTab::general;
    QString m_searchText;
    SettingsTabListModel *m_mainTabs;
    SettingsTabListModel *m_footerTabs;
    ShortcutRecordingGroup m_recordingGroup;
    ShortcutSetting *m_shortcuts[4];
    AccentSwatchModel *m_accents;
    bool m_launchAtLogin;
    bool m_showResetAlert = false;
    ThemeSettingsModel *m_themes;
    bool m_requestingBrowserAccess = false;
    QStringList m_browserAccessGranted;
    bool m_browserAccessAnswered = false;
    std::function<QStringList()> m_browserRequester;
    IgnoredAppListModel *m_ignoredApps;
    ApplicationChooserModel *m_installedApps;
};
