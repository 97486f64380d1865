#include "AppSettings.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <QHash>

namespace {

constexpr quint32 commandBit = 256;
constexpr quint32 shiftBit = 512;
constexpr quint32 optionBit = 2048;
constexpr quint32 controlBit = 4096;

namespace Key {
const QString shortcutKeyCode = QStringLiteral("shortcutKeyCode");
const QString shortcutModifiers = QStringLiteral("shortcutModifiers");
const QString plainPasteKeyCode = QStringLiteral("plainPasteKeyCode");
const QString plainPasteModifiers = QStringLiteral("plainPasteModifiers");
const QString sequentialCopyKeyCode = QStringLiteral("sequentialCopyKeyCode");
const QString sequentialCopyModifiers = QStringLiteral("sequentialCopyModifiers");
const QString sequentialPasteKeyCode = QStringLiteral("sequentialPasteKeyCode");
const QString sequentialPasteModifiers = QStringLiteral("sequentialPasteModifiers");
const QString accentTheme = QStringLiteral("accentTheme");
const QString appTheme = QStringLiteral("appTheme");
const QString monitoringPaused = QStringLiteral("monitoringPaused");
const QString disableImageCopy = QStringLiteral("disableImageCopy");
const QString skipLargeItems = QStringLiteral("skipLargeItems");
const QString ignoredAppBundleIDs = QStringLiteral("ignoredAppBundleIDs");
const QString keepWindowOpen = QStringLiteral("keepWindowOpen");
const QString showCopyNotification = QStringLiteral("showCopyNotification");
const QString soundNotifications = QStringLiteral("soundNotifications");
const QString autoOCREnabled = QStringLiteral("autoOCREnabled");
const QString ocrAccuracy = QStringLiteral("ocrAccuracy");
const QString ocrLanguage = QStringLiteral("ocrLanguage");
const QString retentionDays = QStringLiteral("retentionDays");
const QString maxItems = QStringLiteral("maxItems");
const QString useHUDMode = QStringLiteral("useHUDMode");
} // namespace Key

std::function<void()> &themeApplier()
{
    static std::function<void()> applier;
    return applier;
}

// A stored number that fits 32 bits unsigned, else the fallback.
quint32 readUInt32(const QString &key, quint32 fallback)
{
    return UserDefaults::standard().unsignedInt32(key).value_or(fallback);
}

bool readBool(const QString &key) { return UserDefaults::standard().boolValue(key); }

QString readString(const QString &key, const QString &fallback)
{
    return UserDefaults::standard().string(key).value_or(fallback);
}

int readChoice(const QString &key, std::initializer_list<int> accepted, int fallback)
{
    // A value of another kind ("true", 1.9) is no choice either.
    const std::optional<qint64> n = UserDefaults::standard().integer(key);
    for (int a : accepted)
        if (n == a)
            return a;
    return fallback;
}

void post(const QString &name) { NotificationCenter::defaultCenter().post(name); }

} // namespace

AppSettings &AppSettings::shared()
{
    static AppSettings *settings = new AppSettings();
    return *settings;
}

void AppSettings::setThemeApplier(std::function<void()> applier) { themeApplier() = std::move(applier); }

AppSettings::AppSettings(QObject *parent) : QObject(parent)
{
    UserDefaults &d = UserDefaults::standard();
    m_shortcutKeyCode = readUInt32(Key::shortcutKeyCode, defaultShortcut.keyCode);
    m_shortcutModifiers = readUInt32(Key::shortcutModifiers, defaultShortcut.modifiers);
    const QString accent = readString(Key::accentTheme, QString());
    m_accentTheme = AccentThemes::fromRawValue(accent).value_or(AccentTheme::quill);
    m_appThemeID = readString(Key::appTheme, QStringLiteral("classic"));
    m_monitoringPaused = readBool(Key::monitoringPaused);
    m_disableImageCopy = readBool(Key::disableImageCopy);
    m_skipLargeItems = readBool(Key::skipLargeItems);
    m_ignoredAppBundleIDs = readString(Key::ignoredAppBundleIDs, QString());
    m_keepWindowOpen = readBool(Key::keepWindowOpen);
    m_showCopyNotification = readBool(Key::showCopyNotification);
    m_soundNotifications = readBool(Key::soundNotifications);
    if (!d.contains(Key::autoOCREnabled))
        d.set(Key::autoOCREnabled, true);
    m_autoOCREnabled = readBool(Key::autoOCREnabled);
    m_ocrAccuracy = readString(Key::ocrAccuracy, QStringLiteral("fast"));
    m_ocrLanguage = readString(Key::ocrLanguage, QStringLiteral("auto"));
    m_retentionDays = readChoice(Key::retentionDays, {1, 7, 30, 180, 365, -1}, 30);
    m_maxItems = readChoice(Key::maxItems, {250, 500, 1000, 0}, 0);
    m_useHUDMode = readBool(Key::useHUDMode);
    m_plainPasteKeyCode = readUInt32(Key::plainPasteKeyCode, defaultPlainPasteShortcut.keyCode);
    m_plainPasteModifiers = readUInt32(Key::plainPasteModifiers, defaultPlainPasteShortcut.modifiers);
    m_sequentialCopyKeyCode = readUInt32(Key::sequentialCopyKeyCode, defaultSequentialCopyShortcut.keyCode);
    m_sequentialCopyModifiers = readUInt32(Key::sequentialCopyModifiers, defaultSequentialCopyShortcut.modifiers);
    m_sequentialPasteKeyCode = readUInt32(Key::sequentialPasteKeyCode, defaultSequentialPasteShortcut.keyCode);
    m_sequentialPasteModifiers = readUInt32(Key::sequentialPasteModifiers, defaultSequentialPasteShortcut.modifiers);
}

// ---- display texts ----

QString AppSettings::keyCodeToString(quint32 keyCode)
{
    static const QHash<quint32, QString> labels{
        {0, "A"},   {1, "S"},   {2, "D"},   {3, "F"},   {4, "H"},   {5, "G"},      {6, "Z"},   {7, "X"},
        {8, "C"},   {9, "V"},   {10, "§"},  {11, "B"},  {12, "Q"},  {13, "W"},     {14, "E"},  {15, "R"},
        {16, "Y"},  {17, "T"},  {18, "1"},  {19, "2"},  {20, "3"},  {21, "4"},     {22, "6"},  {23, "5"},
        {24, "="},  {25, "9"},  {26, "7"},  {27, "-"},  {28, "8"},  {29, "0"},     {30, "]"},  {31, "O"},
        {32, "U"},  {33, "["},  {34, "I"},  {35, "P"},  {36, "Enter"}, {37, "L"},  {38, "J"},  {39, "'"},
        {40, "K"},  {41, ";"},  {42, "\\"}, {43, ","},  {44, "/"},  {45, "N"},     {46, "M"},  {47, "."},
        {48, "Tab"}, {49, "Space"}, {50, "`"}, {51, "Backspace"}, {54, "Right Ctrl"}, {55, "Left Ctrl"},
        {96, "F5"}, {97, "F6"}, {98, "F7"}, {99, "F3"}, {100, "F8"}, {101, "F9"}, {103, "F11"},
        {109, "F10"}, {111, "F12"}, {118, "F4"}, {120, "F2"}, {122, "F1"},
    };
    return labels.value(keyCode, QStringLiteral("?"));
}

QStringList AppSettings::modifierLabels(quint32 modifiers)
{
    QStringList parts;
    if (modifiers & commandBit)
        parts.append(QStringLiteral("Ctrl"));
    if (modifiers & optionBit)
        parts.append(QStringLiteral("Alt"));
    if (modifiers & shiftBit)
        parts.append(QStringLiteral("Shift"));
    if (modifiers & controlBit)
        parts.append(QStringLiteral("Super"));
    return parts;
}

QStringList AppSettings::hotkeyLabels(quint32 modifiers, quint32 keyCode)
{
    return modifierLabels(modifiers) << keyCodeToString(keyCode);
}

QString AppSettings::hotkeyDisplayString(quint32 modifiers, quint32 keyCode)
{
    return hotkeyLabels(modifiers, keyCode).join(u'+');
}

// ---- setters ----

void AppSettings::setHotkeyValue(quint32 &slot, quint32 value, const QString &key, void (AppSettings::*changed)(),
                                 void (AppSettings::*displayChanged)(), const QString &notification)
{
    const bool differs = slot != value;
    slot = value;
    UserDefaults::standard().set(key, qint64(value));
    if (differs) {
        Q_EMIT(this->*changed)();
        if (displayChanged)
            Q_EMIT(this->*displayChanged)();
    }
    post(notification);
}

void AppSettings::setHotkeyPair(const HotkeySlots &slots, quint32 keyCode, quint32 modifiers)
{
    const bool keyChanged = *slots.keyCode != keyCode;
    const bool modifiersChanged = *slots.modifiers != modifiers;
    *slots.keyCode = keyCode;
    *slots.modifiers = modifiers;
    UserDefaults::standard().set(slots.keyCodeKey, qint64(keyCode));
    UserDefaults::standard().set(slots.modifiersKey, qint64(modifiers));
    if (keyChanged)
        Q_EMIT(this->*slots.keyCodeChanged)();
    if (modifiersChanged)
        Q_EMIT(this->*slots.modifiersChanged)();
    if ((keyChanged || modifiersChanged) && slots.displayChanged)
        Q_EMIT(this->*slots.displayChanged)();
    post(slots.notification);
}

void AppSettings::setShortcut(quint32 keyCode, quint32 modifiers)
{
    setHotkeyPair({&m_shortcutKeyCode, &m_shortcutModifiers, Key::shortcutKeyCode, Key::shortcutModifiers,
                   &AppSettings::shortcutKeyCodeChanged, &AppSettings::shortcutModifiersChanged,
                   &AppSettings::shortcutDisplayStringChanged, NotificationName::shortcutChanged},
                  keyCode, modifiers);
}

void AppSettings::setPlainPasteShortcut(quint32 keyCode, quint32 modifiers)
{
    setHotkeyPair({&m_plainPasteKeyCode, &m_plainPasteModifiers, Key::plainPasteKeyCode, Key::plainPasteModifiers,
                   &AppSettings::plainPasteKeyCodeChanged, &AppSettings::plainPasteModifiersChanged, nullptr,
                   NotificationName::plainPasteShortcutChanged},
                  keyCode, modifiers);
}

void AppSettings::setSequentialCopyShortcut(quint32 keyCode, quint32 modifiers)
{
    setHotkeyPair({&m_sequentialCopyKeyCode, &m_sequentialCopyModifiers, Key::sequentialCopyKeyCode,
                   Key::sequentialCopyModifiers, &AppSettings::sequentialCopyKeyCodeChanged,
                   &AppSettings::sequentialCopyModifiersChanged, &AppSettings::sequentialCopyDisplayStringChanged,
                   NotificationName::sequentialShortcutChanged},
                  keyCode, modifiers);
}

void AppSettings::setSequentialPasteShortcut(quint32 keyCode, quint32 modifiers)
{
    setHotkeyPair({&m_sequentialPasteKeyCode, &m_sequentialPasteModifiers, Key::sequentialPasteKeyCode,
                   Key::sequentialPasteModifiers, &AppSettings::sequentialPasteKeyCodeChanged,
                   &AppSettings::sequentialPasteModifiersChanged, &AppSettings::sequentialPasteDisplayStringChanged,
                   NotificationName::sequentialShortcutChanged},
                  keyCode, modifiers);
}

template <typename T>
void AppSettings::setStoredValue(T &slot, const T &value, const QString &key, void (AppSettings::*changed)())
{
    // Stored before observers hear of it: some read the user defaults.
    const bool differs = slot != value;
    slot = value;
    UserDefaults::standard().set(key, value);
    if (differs)
        Q_EMIT(this->*changed)();
}

void AppSettings::setShortcutKeyCode(quint32 v)
{
    setHotkeyValue(m_shortcutKeyCode, v, Key::shortcutKeyCode, &AppSettings::shortcutKeyCodeChanged,
                   &AppSettings::shortcutDisplayStringChanged, NotificationName::shortcutChanged);
}

void AppSettings::setShortcutModifiers(quint32 v)
{
    setHotkeyValue(m_shortcutModifiers, v, Key::shortcutModifiers, &AppSettings::shortcutModifiersChanged,
                   &AppSettings::shortcutDisplayStringChanged, NotificationName::shortcutChanged);
}

void AppSettings::setPlainPasteKeyCode(quint32 v)
{
    setHotkeyValue(m_plainPasteKeyCode, v, Key::plainPasteKeyCode, &AppSettings::plainPasteKeyCodeChanged, nullptr,
                   NotificationName::plainPasteShortcutChanged);
}

void AppSettings::setPlainPasteModifiers(quint32 v)
{
    setHotkeyValue(m_plainPasteModifiers, v, Key::plainPasteModifiers, &AppSettings::plainPasteModifiersChanged,
                   nullptr, NotificationName::plainPasteShortcutChanged);
}

void AppSettings::setSequentialCopyKeyCode(quint32 v)
{
    setHotkeyValue(m_sequentialCopyKeyCode, v, Key::sequentialCopyKeyCode, &AppSettings::sequentialCopyKeyCodeChanged,
                   &AppSettings::sequentialCopyDisplayStringChanged, NotificationName::sequentialShortcutChanged);
}

void AppSettings::setSequentialCopyModifiers(quint32 v)
{
    setHotkeyValue(m_sequentialCopyModifiers, v, Key::sequentialCopyModifiers,
                   &AppSettings::sequentialCopyModifiersChanged, &AppSettings::sequentialCopyDisplayStringChanged,
                   NotificationName::sequentialShortcutChanged);
}

void AppSettings::setSequentialPasteKeyCode(quint32 v)
{
    setHotkeyValue(m_sequentialPasteKeyCode, v, Key::sequentialPasteKeyCode,
                   &AppSettings::sequentialPasteKeyCodeChanged, &AppSettings::sequentialPasteDisplayStringChanged,
                   NotificationName::sequentialShortcutChanged);
}

void AppSettings::setSequentialPasteModifiers(quint32 v)
{
    setHotkeyValue(m_sequentialPasteModifiers, v, Key::sequentialPasteModifiers,
                   &AppSettings::sequentialPasteModifiersChanged, &AppSettings::sequentialPasteDisplayStringChanged,
                   NotificationName::sequentialShortcutChanged);
}

void AppSettings::setAccentTheme(AccentTheme v)
{
    const bool differs = m_accentTheme != v;
    m_accentTheme = v;
    UserDefaults::standard().set(Key::accentTheme, AccentThemes::rawValue(v));
    if (differs)
        Q_EMIT accentThemeChanged();
    post(NotificationName::accentThemeChanged);
}

void AppSettings::setAccentThemeRawValue(const QString &raw)
{
    if (const auto accent = AccentThemes::fromRawValue(raw))
        setAccentTheme(*accent);
}

void AppSettings::setAppThemeID(const QString &v)
{
    if (m_appThemeID == v)
        return;
    m_appThemeID = v;
    UserDefaults::standard().set(Key::appTheme, v);
    // The theme is in force before anyone hears of the change, so what they
    // read then is the new theme. The store may set the id again (to
    // "classic" for an unknown theme); that call tells everyone.
    if (const std::function<void()> apply = themeApplier())
        apply();
    if (m_appThemeID != v)
        return;
    Q_EMIT appThemeIDChanged();
    Q_EMIT themeKeyChanged();
    post(NotificationName::appThemeChanged);
}

void AppSettings::setThemeRevision(int v)
{
    if (m_themeRevision == v)
        return;
    m_themeRevision = v;
    Q_EMIT themeRevisionChanged();
    Q_EMIT themeKeyChanged();
}

void AppSettings::setMonitoringPaused(bool v)
{
    setStoredValue(m_monitoringPaused, v, Key::monitoringPaused, &AppSettings::monitoringPausedChanged);
}

void AppSettings::setDisableImageCopy(bool v)
{
    setStoredValue(m_disableImageCopy, v, Key::disableImageCopy, &AppSettings::disableImageCopyChanged);
}

void AppSettings::setSkipLargeItems(bool v)
{
    setStoredValue(m_skipLargeItems, v, Key::skipLargeItems, &AppSettings::skipLargeItemsChanged);
}

void AppSettings::setIgnoredAppBundleIDs(const QString &v)
{
    setStoredValue(m_ignoredAppBundleIDs, v, Key::ignoredAppBundleIDs, &AppSettings::ignoredAppBundleIDsChanged);
}

QStringList AppSettings::ignoredApps() const
{
    QStringList out;
    for (const QString &piece : m_ignoredAppBundleIDs.split(u','))
        if (const QString id = Text::trimmedWhitespace(piece); !id.isEmpty())
            out.append(id);
    return out;
}

void AppSettings::addIgnoredApp(const QString &bundleID)
{
    QStringList apps = ignoredApps();
    if (apps.contains(bundleID))
        return;
    apps.append(bundleID);
    setIgnoredAppBundleIDs(apps.join(u','));
}

void AppSettings::removeIgnoredApp(const QString &bundleID)
{
    QStringList apps = ignoredApps();
    apps.removeAll(bundleID);
    setIgnoredAppBundleIDs(apps.join(u','));
}

void AppSettings::setKeepWindowOpen(bool v)
{
    setStoredValue(m_keepWindowOpen, v, Key::keepWindowOpen, &AppSettings::keepWindowOpenChanged);
}

void AppSettings::setShowCopyNotification(bool v)
{
    setStoredValue(m_showCopyNotification, v, Key::showCopyNotification, &AppSettings::showCopyNotificationChanged);
}

void AppSettings::setSoundNotifications(bool v)
{
    setStoredValue(m_soundNotifications, v, Key::soundNotifications, &AppSettings::soundNotificationsChanged);
}

void AppSettings::setAutoOCREnabled(bool v)
{
    setStoredValue(m_autoOCREnabled, v, Key::autoOCREnabled, &AppSettings::autoOCREnabledChanged);
}

void AppSettings::setOcrAccuracy(const QString &v)
{
    setStoredValue(m_ocrAccuracy, v, Key::ocrAccuracy, &AppSettings::ocrAccuracyChanged);
}

void AppSettings::setOcrLanguage(const QString &v)
{
    setStoredValue(m_ocrLanguage, v, Key::ocrLanguage, &AppSettings::ocrLanguageChanged);
}

void AppSettings::setUseHUDMode(bool v)
{
    setStoredValue(m_useHUDMode, v, Key::useHUDMode, &AppSettings::useHUDModeChanged);
}

void AppSettings::setRetentionDays(int v)
{
    setStoredValue(m_retentionDays, v, Key::retentionDays, &AppSettings::retentionDaysChanged);
}

void AppSettings::setMaxItems(int v) { setStoredValue(m_maxItems, v, Key::maxItems, &AppSettings::maxItemsChanged); }

void AppSettings::reset()
{
    setShortcut(defaultShortcut.keyCode, defaultShortcut.modifiers);
    setAccentTheme(AccentTheme::quill);
    setAppThemeID(QStringLiteral("classic"));
    setMonitoringPaused(false);
    setDisableImageCopy(false);
    setSkipLargeItems(false);
    setIgnoredAppBundleIDs(QString());
    setKeepWindowOpen(false);
    setShowCopyNotification(false);
    setSoundNotifications(false);
    setAutoOCREnabled(true);
    setOcrAccuracy(QStringLiteral("fast"));
    setOcrLanguage(QStringLiteral("auto"));
    setRetentionDays(30);
    setMaxItems(0);
    setUseHUDMode(false);
    setPlainPasteShortcut(defaultPlainPasteShortcut.keyCode, defaultPlainPasteShortcut.modifiers);
    setSequentialCopyShortcut(defaultSequentialCopyShortcut.keyCode, defaultSequentialCopyShortcut.modifiers);
    setSequentialPasteShortcut(defaultSequentialPasteShortcut.keyCode, defaultSequentialPasteShortcut.modifiers);
}
