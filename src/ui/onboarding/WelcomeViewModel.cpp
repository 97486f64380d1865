#include "WelcomeViewModel.h"

#include "settings/AppSettings.h"
#include "platform/BrowserAddressReader.h"
#include "store/ModelContainerProvider.h"
#include "platform/PasteCapability.h"
#include "design/ShortcutSetting.h"
#include "platform/base/SymbolName.h"

#include <QDir>
#include <QGuiApplication>

namespace {

enum Page { welcome, shortcut, pasting, ready };

// A path under the home folder as the user would write it.
QString homeRelative(const QString &path)
{
    const QString home = QDir::homePath();
    if (!home.isEmpty() && home != u"/" && path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

} // namespace

WelcomeViewModel::WelcomeViewModel(AppSettings &settings, std::function<void()> onComplete, QObject *parent)
    : QObject(parent), m_settings(&settings), m_onComplete(std::move(onComplete)),
      m_accessibilityGranted(PasteCapability::shared().isTrusted()),
      m_storePath(homeRelative(ModelContainerProvider::storeURL()))
{
    m_poll.setInterval(pollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &WelcomeViewModel::pollTick);
    connect(&settings, &AppSettings::shortcutKeyCodeChanged, this, &WelcomeViewModel::shortcutKeysChanged);
    connect(&settings, &AppSettings::shortcutModifiersChanged, this, &WelcomeViewModel::shortcutKeysChanged);
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::focusWindowChanged, this, &WelcomeViewModel::windowBecameKey);
}

WelcomeViewModel::~WelcomeViewModel() = default;

QStringList WelcomeViewModel::stepTitles()
{
    return {QStringLiteral("Welcome"), QStringLiteral("Your shortcut"), QStringLiteral("Allow pasting"),
            QStringLiteral("Ready")};
}

QString WelcomeViewModel::stepLabel() const
{
    return QStringLiteral("Step %1 of %2").arg(m_currentPage + 1).arg(totalPages());
}

QString WelcomeViewModel::pageTitle() const
{
    switch (m_currentPage) {
    case welcome:
        return QStringLiteral("Welcome to Quillbox");
    case shortcut:
        return QStringLiteral("One shortcut brings it all back");
    case pasting:
        return QStringLiteral("Let Quillbox paste for you");
    default:
        return QStringLiteral("You’re all set");
    }
}

QString WelcomeViewModel::pageBody() const
{
    switch (m_currentPage) {
    case welcome:
        return QStringLiteral("Your clipboard history, always at your fingertips. Quillbox quietly keeps everything "
                              "you copy so you can find it and paste it again in seconds.");
    case shortcut:
        return QStringLiteral("Press it from any app to open your history, then pick a clip and hit Return to paste "
                              "it where you were typing.");
    case pasting:
        return QStringLiteral("Quillbox reads the clipboard and presses keys for you through X11, so under Wayland it "
                              "needs an XWayland session. Quillbox only uses this to press Ctrl+V after you pick a "
                              "clip. It never records what you type.");
    default:
        return QStringLiteral("Quillbox is running in your system tray and recording what you copy. Here’s how to "
                              "get back to it.");
    }
}

// ---- steps ----

void WelcomeViewModel::setCurrentPage(int page)
{
    if (page == m_currentPage)
        return;
    const int previous = m_currentPage;
    m_currentPage = page;
    if (previous == pasting)
        stopAccessibilityPolling();
    if (page == pasting) {
        // The step reads the session each time it comes on screen.
        setAccessibilityGranted(PasteCapability::shared().isTrusted());
        const bool reachable = BrowserAddressReader::shared().isReachable();
        if (reachable != m_browserPagesAvailable) {
            m_browserPagesAvailable = reachable;
            Q_EMIT browserPagesAvailableChanged();
        }
        if (!m_accessibilityGranted)
            startAccessibilityPolling();
    }
    Q_EMIT currentPageChanged();
    Q_EMIT footerChanged();
}

void WelcomeViewModel::advance()
{
    if (m_currentPage < totalPages() - 1)
        setCurrentPage(m_currentPage + 1);
}

void WelcomeViewModel::back()
{
    // Recording is left as it is: the recorder lives on the shortcut step only.
    if (m_currentPage > 0)
        setCurrentPage(m_currentPage - 1);
}

void WelcomeViewModel::complete()
{
    if (m_onComplete)
        m_onComplete();
}

// ---- footer ----

QString WelcomeViewModel::secondaryTitle() const
{
    switch (m_currentPage) {
    case welcome:
        return QStringLiteral("Skip setup");
    case shortcut:
        return m_recording ? QStringLiteral("Cancel") : QStringLiteral("Use a different shortcut");
    case pasting:
        return m_accessibilityGranted ? QString() : QStringLiteral("Skip for now");
    default:
        return {};
    }
}

QString WelcomeViewModel::primaryTitle() const
{
    if (m_currentPage == pasting && !m_accessibilityGranted)
        return QStringLiteral("Check again");
    if (m_currentPage == ready)
        return QStringLiteral("Start using Quillbox");
    return QStringLiteral("Continue");
}

QString WelcomeViewModel::primarySymbol() const
{
    return m_currentPage == pasting && !m_accessibilityGranted ? SymbolName("arrow.clockwise") : QString();
}

QString WelcomeViewModel::primaryHint() const
{
    return m_currentPage == pasting && !m_accessibilityGranted ? QString() : QStringLiteral("Enter");
}

qreal WelcomeViewModel::primaryPadding() const { return m_currentPage == pasting && !m_accessibilityGranted ? 16 : 18; }

void WelcomeViewModel::primaryAction()
{
    if (m_currentPage == ready)
        complete();
    else if (m_currentPage == pasting && !m_accessibilityGranted)
        requestAccessibility();
    else
        advance();
}

void WelcomeViewModel::secondaryAction()
{
    switch (m_currentPage) {
    case welcome:
        complete();
        break;
    case shortcut:
        setRecordingShortcut(!m_recording);
        break;
    case pasting:
        if (!m_accessibilityGranted)
            advance();
        break;
    default:
        break;
    }
}

// ---- the hotkey ----

QStringList WelcomeViewModel::shortcutKeys() const
{
    if (!m_settings)
        return {QStringLiteral("?")};
    return shortcutKeys(m_settings->shortcutKeyCode(), m_settings->shortcutModifiers());
}

QStringList WelcomeViewModel::shortcutKeys(quint32 keyCode, quint32 modifiers)
{
    return AppSettings::hotkeyLabels(modifiers, keyCode);
}

void WelcomeViewModel::setRecordingShortcut(bool recording)
{
    if (m_recording == recording)
        return;
    m_recording = recording;
    if (recording)
        setShortcutError(QString());
    Q_EMIT isRecordingShortcutChanged();
    Q_EMIT footerChanged();
}

void WelcomeViewModel::setShortcutError(const QString &error)
{
    if (m_shortcutError == error)
        return;
    m_shortcutError = error;
    Q_EMIT shortcutErrorChanged();
}

void WelcomeViewModel::recordShortcut(quint32 keyCode, quint32 modifiers)
{
    if (m_settings) {
        setShortcutError(
            ShortcutSetting::registrationProblem(SettingsShortcutField::global, *m_settings, keyCode, modifiers));
        if (m_shortcutError.isEmpty())
            m_settings->setShortcut(keyCode, modifiers);
    }
    setRecordingShortcut(false);
}

void WelcomeViewModel::setHostWindow(QQuickWindow *window)
{
    if (m_hostWindow == window)
        return;
    m_hostWindow = window;
    Q_EMIT hostWindowChanged();
}

void WelcomeViewModel::windowBecameKey(QWindow *window)
{
    if (m_currentPage != shortcut || !window)
        return;
    if (window == static_cast<QWindow *>(m_hostWindow.data()) || !window->isVisible())
        return;
    // The tray popover is no window the hotkey opens.
    if (QString::fromLatin1(window->metaObject()->className()).contains(QLatin1String("Popover")))
        return;
    // The hotkey in force works: a refused recording is no news any more.
    setShortcutError(QString());
    if (m_shortcutTried)
        return;
    m_shortcutTried = true;
    Q_EMIT shortcutTriedChanged();
}

// ---- the pasting step's poll ----

void WelcomeViewModel::setAccessibilityGranted(bool granted)
{
    if (m_accessibilityGranted == granted)
        return;
    m_accessibilityGranted = granted;
    Q_EMIT accessibilityGrantedChanged();
    Q_EMIT footerChanged();
}

void WelcomeViewModel::requestAccessibility()
{
    // No prompt and no settings pane here: the session either offers the
    // keystroke or it does not. Read it now and keep watching.
    setAccessibilityGranted(PasteCapability::shared().isTrusted());
    startAccessibilityPolling();
}

void WelcomeViewModel::startAccessibilityPolling()
{
    const bool wasRunning = m_poll.isActive();
    m_poll.start();  // restarts a running poll: there is only ever one
    if (!wasRunning)
        Q_EMIT accessibilityPollingChanged();
}

void WelcomeViewModel::stopAccessibilityPolling()
{
    if (!m_poll.isActive())
        return;
    m_poll.stop();
    Q_EMIT accessibilityPollingChanged();
}

void WelcomeViewModel::pollTick()
{
    const bool trusted = PasteCapability::shared().isTrusted();
    if (trusted != m_accessibilityGranted) {
        setAccessibilityGranted(trusted);
        if (trusted && m_currentPage == pasting) {
            // Never cancelled: it looks at the step again when it runs.
            QTimer::singleShot(advanceDelayMs, this, [this] {
                if (m_currentPage == pasting)
                    advance();
            });
        }
    }
    if (trusted)
        stopAccessibilityPolling();
}
