#include "SettingsViewModel.h"

#include "AccentSwatchModel.h"
#include "platform/AnalyticsService.h"
#include "settings/AppSettings.h"
#include "platform/Appearance.h"
#include "capture/BrowserURLResolver.h"
#include "CheckForUpdatesViewModel.h"
#include "platform/LoginItem.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Workers.h"
#include "analysis/OCRService.h"
#include "SettingsTabListModel.h"
#include "design/ThemeStore.h"

#include <QCoreApplication>
#include <QDate>
#include <QPointer>
#include <QLocale>

namespace {

void reportSetting(const QString &setting, const QString &value)
{
    AnalyticsService::shared().signal(QStringLiteral("settingChanged"),
                                      {{QStringLiteral("setting"), setting}, {QStringLiteral("value"), value}});
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

SettingsViewModel::SettingsViewModel(AppSettings &settings, LoginItem &loginItem, Updater *updater, QObject *parent)
    : QObject(parent),
      m_settings(&settings),
      m_loginItem(loginItem),
      m_updates(new CheckForUpdatesViewModel(updater, this)),
      m_mainTabs(new SettingsTabListModel(SettingsTabListModel::Group::main, this)),
      m_footerTabs(new SettingsTabListModel(SettingsTabListModel::Group::footer, this)),
      m_shortcuts{new ShortcutSetting(SettingsShortcutField::global, settings, m_recordingGroup, this),
                  new ShortcutSetting(SettingsShortcutField::plainPaste, settings, m_recordingGroup, this),
                  new ShortcutSetting(SettingsShortcutField::sequenceCopy, settings, m_recordingGroup, this),
                  new ShortcutSetting(SettingsShortcutField::sequencePaste, settings, m_recordingGroup, this)},
      m_accents(new AccentSwatchModel(settings, this)),
      m_launchAtLogin(loginItem.isEnabled()),
      m_themes(new ThemeSettingsModel(settings, this)),
      m_browserRequester([] { return BrowserURLResolver::requestAccessForRunningBrowsers(); }),
      m_ignoredApps(new IgnoredAppListModel(settings, this)),
      m_installedApps(new ApplicationChooserModel(this))
{
    connect(&m_recordingGroup, &ShortcutRecordingGroup::fieldChanged, this, &SettingsViewModel::recordingFieldChanged);
    connect(&settings, &AppSettings::appThemeIDChanged, this, &SettingsViewModel::accentStateChanged);
    connect(&ThemeStore::shared(), &ThemeStore::themesChanged, this, &SettingsViewModel::accentStateChanged);
    connect(&Appearance::shared(), &Appearance::changed, this, &SettingsViewModel::appearanceChoiceChanged);
}

SettingsViewModel::~SettingsViewModel() = default;

// ---- tabs and search ----

SettingsViewModel::Page SettingsViewModel::selectedPage() const
{
    switch (m_selectedTab) {
    case SettingsTab::general: break;
    case SettingsTab::shortcuts: return Page::ShortcutsPage;
    case SettingsTab::history: return Page::HistoryPage;
    case SettingsTab::privacy: return Page::PrivacyPage;
    case SettingsTab::rules: return Page::RulesPage;
    case SettingsTab::storage: return Page::StoragePage;
    case SettingsTab::stats: return Page::StatsPage;
    case SettingsTab::about: return Page::AboutPage;
    }
    return Page::GeneralPage;
}

void SettingsViewModel::setSelectedTab(const QString &tab)
{
    if (const auto t = SettingsTabs::fromRawValue(tab))
        selectTab(*t);
}

void SettingsViewModel::selectTab(SettingsTab tab)
{
    if (tab == m_selectedTab)
        return;
    m_recordingGroup.setField(std::nullopt);
    m_selectedTab = tab;
    Q_EMIT selectedTabChanged();
}

void SettingsViewModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    m_mainTabs->setQuery(text);
    m_footerTabs->setQuery(text);
    Q_EMIT searchTextChanged();
    Q_EMIT searchResultsChanged();
}

bool SettingsViewModel::showsGroupGap() const { return m_mainTabs->count() > 0 && m_footerTabs->count() > 0; }

bool SettingsViewModel::noMatches() const { return m_mainTabs->count() == 0 && m_footerTabs->count() == 0; }

// ---- shared state ----

QString SettingsViewModel::recordingField() const
{
    const auto field = m_recordingGroup.field();
    return field ? SettingsShortcutFields::rawValue(*field) : QString();
}

void SettingsViewModel::setRecordingField(const QString &field)
{
    m_recordingGroup.setField(SettingsShortcutFields::fromRawValue(field));
}

void SettingsViewModel::setLaunchAtLogin(bool on)
{
    if (on == m_launchAtLogin)
        return;
    m_launchAtLogin = on;
    Q_EMIT launchAtLoginChanged();
    if (m_loginItem.setEnabled(on)) {
        reportSetting(QStringLiteral("launchAtLogin"), boolText(on));
        return;
    }
    // Refused: show what is really in place, without trying again.
    const bool real = m_loginItem.isEnabled();
    if (real != m_launchAtLogin) {
        m_launchAtLogin = real;
        Q_EMIT launchAtLoginChanged();
    }
}

QString SettingsViewModel::appearanceChoice() const
{
    switch (Appearance::applicationAppearance()) {
    case Appearance::Choice::light:
        return QStringLiteral("light");
    case Appearance::Choice::dark:
        return QStringLiteral("dark");
    case Appearance::Choice::system:
        break;
    }
    return QStringLiteral("system");
}

void SettingsViewModel::applyAppearance(const QString &choice)
{
    Appearance::Choice c = Appearance::Choice::system;
    if (choice == QLatin1String("light"))
        c = Appearance::Choice::light;
    else if (choice == QLatin1String("dark"))
        c = Appearance::Choice::dark;
    else if (choice != QLatin1String("system"))
        return;
    const QString before = appearanceChoice();
    Appearance::setApplicationAppearance(c);
    if (appearanceChoice() != before)
        Q_EMIT appearanceChoiceChanged();
}

void SettingsViewModel::setShowResetAlert(bool show)
{
    if (show == m_showResetAlert)
        return;
    m_showResetAlert = show;
    Q_EMIT showResetAlertChanged();
}

void SettingsViewModel::confirmReset()
{
    if (m_settings)
        m_settings->reset();
    applyAppearance(QStringLiteral("system"));
    setShowResetAlert(false);
}

void SettingsViewModel::setRequestingBrowserAccess(bool requesting)
{
    if (requesting == m_requestingBrowserAccess)
        return;
    m_requestingBrowserAccess = requesting;
    Q_EMIT browserAccessChanged();
}

void SettingsViewModel::setBrowserAccessGranted(const QStringList &browsers)
{
    m_browserAccessGranted = browsers;
    m_browserAccessAnswered = true;
    Q_EMIT browserAccessChanged();
}

// ---- History tab ----

QVariantList SettingsViewModel::maxItemsOptions()
{
    QVariantList out;
    for (int n : {250, 500, 1000})
        out.append(QVariantMap{{QStringLiteral("value"), n}, {QStringLiteral("label"), QLocale().toString(n)}});
    out.append(QVariantMap{{QStringLiteral("value"), 0}, {QStringLiteral("label"), QStringLiteral("Unlimited")}});
    return out;
}

// ---- Privacy tab ----

void SettingsViewModel::requestBrowserAccess()
{
    if (m_requestingBrowserAccess)
        return;
    setRequestingBrowserAccess(true);
    // The request blocks while the desktop answers: on a worker, with the
    // answer handed back here, unless this object has gone.
    Workers::run(Workers::Pool::Waited, [guard = QPointer(this), request = m_browserRequester] {
        const QStringList granted = request();
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, granted] {
            if (!guard)
                return;
            guard->m_requestingBrowserAccess = false;
            guard->setBrowserAccessGranted(granted);
        }, Qt::QueuedConnection);
    });
}

QString SettingsViewModel::browserAccessSubtitle() const
{
    if (!m_browserAccessAnswered)
        return QStringLiteral("Quillbox reads the address of the page you copied from in Firefox and Chromium "
                              "browsers through the accessibility bus (AT-SPI). There is nothing to allow.");
    if (m_browserAccessGranted.isEmpty())
        return QStringLiteral("No browser that Quillbox reads is running. Open Firefox, Chrome, Brave, Edge, "
                              "Vivaldi, Chromium or Opera and check again.");
    return QStringLiteral("Reading addresses from ") + m_browserAccessGranted.join(QStringLiteral(", "))
           + QStringLiteral(". Other browsers are read the same way while they are open.");
}

void SettingsViewModel::removeIgnoredApp(const QString &bundleID)
{
    if (m_settings)
        m_settings->removeIgnoredApp(bundleID);
}

void SettingsViewModel::addIgnoredApp(const QString &bundleID)
{
    // The list is stored joined with ",": an id holding one cannot be kept.
    if (!m_settings || bundleID.isEmpty() || bundleID.contains(u','))
        return;
    const QStringList ignored = m_settings->ignoredApps();
    if (!ignored.contains(bundleID))
        m_settings->setIgnoredAppBundleIDs((ignored + QStringList{bundleID}).join(u','));
}

QVariantList SettingsViewModel::ocrLanguages()
{
    static const std::pair<const char *, const char *> languages[] = {
        {"auto", "Auto-detect"}, {"en-US", "English"}, {"es-ES", "Spanish"}, {"fr-FR", "French"},
        {"de-DE", "German"},     {"zh-Hans", "Chinese"}, {"ja-JP", "Japanese"}};
    QVariantList options;
    for (const auto &[value, label] : languages) {
        const QString code = QString::fromLatin1(value);
        const bool installed = OCRService::isLanguageInstalled(code);
        options << QVariantMap{{QStringLiteral("value"), code},
                               {QStringLiteral("label"), installed ? QString::fromLatin1(label)
                                                                   : QString::fromLatin1(label) + QStringLiteral(" (not installed)")},
                               {QStringLiteral("enabled"), installed}};
    }
    return options;
}

bool SettingsViewModel::canProcessAllImages() const
{
    return NotificationCenter::defaultCenter().observerCount(NotificationName::processAllOCRImages) > 0;
}

void SettingsViewModel::processAllImages()
{
    if (canProcessAllImages())
        NotificationCenter::defaultCenter().post(NotificationName::processAllOCRImages);
}

// ---- About tab ----

QString SettingsViewModel::appVersion()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("1.0") : v;
}

QString SettingsViewModel::appBuild()
{
    const QVariant build = QCoreApplication::instance() ? QCoreApplication::instance()->property("buildNumber") : QVariant();
    return build.typeId() == QMetaType::QString && !build.toString().isEmpty() ? build.toString() : QStringLiteral("1");
}

QString SettingsViewModel::copyrightNotice()
{
    return QStringLiteral("© ") + QString::number(QDate::currentDate().year()) + QStringLiteral(" Quillbox");
}

bool SettingsViewModel::canShowWelcome() const
{
    return NotificationCenter::defaultCenter().observerCount(NotificationName::showWelcomeScreen) > 0;
}

void SettingsViewModel::showWelcome()
{
    if (canShowWelcome())
        NotificationCenter::defaultCenter().post(NotificationName::showWelcomeScreen);
}

// ---- General tab ----

QString SettingsViewModel::accentSubtitle() const
{
    const QString id = m_settings ? m_settings->appThemeID() : QStringLiteral("classic");
    if (id == QLatin1String("classic"))
        return QStringLiteral("Used for selection and the primary action.");
    if (id == QLatin1String("playful"))
        return QStringLiteral("Set by the Playful theme.");
    const auto theme = ThemeStore::shared().theme(id);
    return QStringLiteral("Set by the ") + (theme ? theme->name : QStringLiteral("Classic"))
           + QStringLiteral(" theme. Edit the theme to change it.");
}

bool SettingsViewModel::accentsEnabled() const
{
    return m_settings && m_settings->appThemeID() == QLatin1String("classic");
}

void SettingsViewModel::chooseAccent(const QString &raw)
{
    const auto accent = AccentThemes::fromRawValue(raw);
    if (!accent || !m_settings || !accentsEnabled())
        return;
    m_settings->setAccentTheme(*accent);
    reportSetting(QStringLiteral("accentTheme"), raw);
}

void SettingsViewModel::chooseWindowMode(bool compact)
{
    if (!m_settings)
        return;
    m_settings->setUseHUDMode(compact);
    reportSetting(QStringLiteral("useHUDMode"), boolText(compact));
}
