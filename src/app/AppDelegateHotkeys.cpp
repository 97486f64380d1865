// The four global hotkeys of AppDelegate.
#include "AppDelegate.h"

#include "platform/AnalyticsService.h"
#include "capture/ClipboardMonitor.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Timings.h"
#include "platform/HotkeyService.h"
#include "Panels.h"
#include "ui/clips/PasteHelper.h"
#include "platform/Pasteboard.h"
#include "ui/clips/SequentialPasteManager.h"
#include "platform/base/UserDefaults.h"
#include "settings/AppSettings.h"

#include <QTimer>

namespace {

constexpr int kReregisterDelayMs = 50;
const QString kMainSignature = QStringLiteral("ZNQY");
const QString kStackSignature = QStringLiteral("ZNQQ");
const QString kPlainPasteSignature = QStringLiteral("ZNQR");

// The main hotkey's settings: a stored number that fits 32 bits unsigned, 0
// included; anything else (or nothing) gives the default.
quint32 readMainSetting(const QString &key, quint32 fallback)
{
    return UserDefaults::standard().unsignedInt32(key).value_or(fallback);
}

// The other hotkeys' settings: read as integers, where 0 (also a missing
// setting) gives the default; so does a value that is no 32-bit unsigned.
quint32 readSetting(const QString &key, quint32 fallback)
{
    const qint64 n = UserDefaults::standard().integer(key).value_or(0);
    return n > 0 && n <= 0xFFFFFFFFLL ? quint32(n) : fallback;
}

} // namespace

bool AppDelegate::isHotkeyRegistered(int id) const { return m_hotkeyRefs.value(id); }

HotkeyService::Status AppDelegate::registerHotkey(int id, const QString &signature, quint32 keyCode,
                                                  quint32 modifiers)
{
    const HotkeyService::Status status = HotkeyService::shared().registerHotkey(id, signature, keyCode, modifiers);
    m_hotkeyRefs.insert(id, status == HotkeyService::Status::Ok);
    return status;
}

void AppDelegate::unregisterHotkey(int id)
{
    if (!m_hotkeyRefs.value(id))
        return;
    HotkeyService::shared().unregisterHotkey(id);
    m_hotkeyRefs.insert(id, false);
}

void AppDelegate::setupGlobalHotkey()
{
    // While a shortcut is recorded nothing is registered; the end of the
    // recording registers every hotkey from the settings of that moment.
    if (m_hotkeysSuspended)
        return;
    const quint32 keyCode = readMainSetting(QStringLiteral("shortcutKeyCode"), AppSettings::defaultShortcut.keyCode);
    const quint32 modifiers =
        readMainSetting(QStringLiteral("shortcutModifiers"), AppSettings::defaultShortcut.modifiers);
    Diagnostics::print(QStringLiteral("🔧 Grabbing the global hotkey %1 on the X display...")
                           .arg(AppSettings::hotkeyDisplayString(modifiers, keyCode)));
    // What is typed after the hotkey is the history window's, even while
    // the program is too busy to take the hotkey at once. The compact panel
    // holds no keys: what is typed before it shows stays the front
    // application's.
    const auto holdFromPress = [] {
        HotkeyService::shared().holdKeysFromPress(mainHotkeyId, !AppSettings::shared().useHUDMode());
    };
    if (!m_eventHandler) {
        m_eventHandler = connect(&HotkeyService::shared(), &HotkeyService::activated, this, &AppDelegate::hotkeyPressed);
        connect(&AppSettings::shared(), &AppSettings::useHUDModeChanged, this, holdFromPress);
    }
    holdFromPress();
    const HotkeyService::Status status = registerHotkey(mainHotkeyId, kMainSignature, keyCode, modifiers);
    if (status == HotkeyService::Status::Ok)
        Diagnostics::print(QStringLiteral("✅ Global hotkey registered successfully"));
    else
        Diagnostics::print(QStringLiteral("❌ Failed to register global hotkey with status: ")
                           + QString::number(int(status)));
}

void AppDelegate::reregisterHotkey()
{
    if (m_hotkeysSuspended)
        return;
    unregisterHotkey(mainHotkeyId);
    setupGlobalHotkey();
}

void AppDelegate::scheduleGlobalHotkeyReregister()
{
    // A newer request replaces a pending one.
    if (!m_shortcutReregisterWorkItem) {
        m_shortcutReregisterWorkItem = new QTimer(this);
        m_shortcutReregisterWorkItem->setSingleShot(true);
        m_shortcutReregisterWorkItem->setInterval(kReregisterDelayMs);
        connect(m_shortcutReregisterWorkItem, &QTimer::timeout, this, &AppDelegate::reregisterHotkey);
    }
    m_shortcutReregisterWorkItem->start();
}

void AppDelegate::setupSequentialHotkeys()
{
    if (m_hotkeysSuspended)
        return;
    unregisterHotkey(sequentialCopyHotkeyId);
    unregisterHotkey(sequentialPasteHotkeyId);
    const AppSettings::Hotkey copy = AppSettings::defaultSequentialCopyShortcut;
    const AppSettings::Hotkey paste = AppSettings::defaultSequentialPasteShortcut;
    registerHotkey(sequentialCopyHotkeyId, kStackSignature, readSetting(QStringLiteral("sequentialCopyKeyCode"), copy.keyCode),
                   readSetting(QStringLiteral("sequentialCopyModifiers"), copy.modifiers));
    registerHotkey(sequentialPasteHotkeyId, kStackSignature,
                   readSetting(QStringLiteral("sequentialPasteKeyCode"), paste.keyCode),
                   readSetting(QStringLiteral("sequentialPasteModifiers"), paste.modifiers));
}

void AppDelegate::setupPlainPasteHotkey()
{
    if (m_hotkeysSuspended)
        return;
    unregisterHotkey(plainPasteHotkeyId);
    const AppSettings::Hotkey plain = AppSettings::defaultPlainPasteShortcut;
    registerHotkey(plainPasteHotkeyId, kPlainPasteSignature, readSetting(QStringLiteral("plainPasteKeyCode"), plain.keyCode),
                   readSetting(QStringLiteral("plainPasteModifiers"), plain.modifiers));
}

void AppDelegate::pauseHotkeys()
{
    m_hotkeysSuspended = true;
    for (int id : {mainHotkeyId, sequentialCopyHotkeyId, sequentialPasteHotkeyId, plainPasteHotkeyId})
        unregisterHotkey(id);
}

void AppDelegate::resumeHotkeys()
{
    m_hotkeysSuspended = false;
    setupGlobalHotkey();
    setupSequentialHotkeys();
    setupPlainPasteHotkey();
}

void AppDelegate::hotkeyPressed(int id)
{
    switch (id) {
    case mainHotkeyId:
        Diagnostics::print(QStringLiteral("🎹 Main hotkey triggered"));
        Timings::mark(QStringLiteral("main hotkey"));
        AnalyticsService::shared().signal(QStringLiteral("hotkeyTriggered"), {{QStringLiteral("type"), QStringLiteral("main")}});
        // What is typed from the hotkey on is the history window's, though
        // it gets the keys only a moment after it shows.
        if (!UserDefaults::standard().boolValue(QStringLiteral("useHUDMode"))
            && !(m_modalWindow && m_modalWindow->isVisible()))
            holdKeysForModalWindow();
        QTimer::singleShot(0, this, &AppDelegate::toggleModalWindow);
        break;
    case sequentialPasteHotkeyId:
        QTimer::singleShot(0, this, [this] {
            if (m_sequentialPasteManager)
                m_sequentialPasteManager->handleSequentialPaste();
        });
        break;
    case sequentialCopyHotkeyId:
        QTimer::singleShot(0, this, [this] {
            if (m_sequentialPasteManager)
                m_sequentialPasteManager->handleSequentialCopy();
        });
        break;
    case plainPasteHotkeyId:
        QTimer::singleShot(0, this, &AppDelegate::pasteAsPlainText);
        break;
    default:
        break;
    }
}

void AppDelegate::pasteAsPlainText()
{
    Pasteboard &pasteboard = Pasteboard::general();
    const std::optional<QByteArray> text = pasteboard.textData();
    if (!text)
        return;
    PasteHelper::writeOwn(m_clipboardMonitor, {{PasteboardType::string, *text}});
    PasteHelper::simulatePasteImmediate();
    AnalyticsService::shared().signal(QStringLiteral("hotkeyTriggered"), {{QStringLiteral("type"), QStringLiteral("plainPaste")}});
}
