#pragma once

#include "AccentTheme.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// The observable settings of the program, each mirrored under its own key in
// the user defaults. Read from the user defaults once, when the object is
// made; every set writes its key at once (the theme id only when it changes).
// Hotkeys keep macOS virtual key codes and Carbon modifier masks (command 256,
// shift 512, option 2048, control 4096). Main thread only.
class AppSettings : public QObject
{
    Q_OBJECT
    Q_PROPERTY(quint32 shortcutKeyCode READ shortcutKeyCode WRITE setShortcutKeyCode NOTIFY shortcutKeyCodeChanged)
    Q_PROPERTY(quint32 shortcutModifiers READ shortcutModifiers WRITE setShortcutModifiers NOTIFY shortcutModifiersChanged)
    Q_PROPERTY(QString shortcutDisplayString READ shortcutDisplayString NOTIFY shortcutDisplayStringChanged)
    Q_PROPERTY(quint32 plainPasteKeyCode READ plainPasteKeyCode WRITE setPlainPasteKeyCode NOTIFY plainPasteKeyCodeChanged)
    Q_PROPERTY(quint32 plainPasteModifiers READ plainPasteModifiers WRITE setPlainPasteModifiers NOTIFY plainPasteModifiersChanged)
    Q_PROPERTY(quint32 sequentialCopyKeyCode READ sequentialCopyKeyCode WRITE setSequentialCopyKeyCode NOTIFY sequentialCopyKeyCodeChanged)
    Q_PROPERTY(quint32 sequentialCopyModifiers READ sequentialCopyModifiers WRITE setSequentialCopyModifiers NOTIFY sequentialCopyModifiersChanged)
    Q_PROPERTY(quint32 sequentialPasteKeyCode READ sequentialPasteKeyCode WRITE setSequentialPasteKeyCode NOTIFY sequentialPasteKeyCodeChanged)
    Q_PROPERTY(quint32 sequentialPasteModifiers READ sequentialPasteModifiers WRITE setSequentialPasteModifiers NOTIFY sequentialPasteModifiersChanged)
    Q_PROPERTY(QString sequentialCopyDisplayString READ sequentialCopyDisplayString NOTIFY sequentialCopyDisplayStringChanged)
    Q_PROPERTY(QString sequentialPasteDisplayString READ sequentialPasteDisplayString NOTIFY sequentialPasteDisplayStringChanged)
    // The accent by its raw value ("quill", "orange", ...); an unknown text is not taken.
    Q_PROPERTY(QString accentTheme READ accentThemeRawValue WRITE setAccentThemeRawValue NOTIFY accentThemeChanged)
    Q_PROPERTY(QString appThemeID READ appThemeID WRITE setAppThemeID NOTIFY appThemeIDChanged)
    Q_PROPERTY(int themeRevision READ themeRevision WRITE setThemeRevision NOTIFY themeRevisionChanged)
    Q_PROPERTY(QString themeKey READ themeKey NOTIFY themeKeyChanged)
    Q_PROPERTY(bool monitoringPaused READ monitoringPaused WRITE setMonitoringPaused NOTIFY monitoringPausedChanged)
    Q_PROPERTY(bool disableImageCopy READ disableImageCopy WRITE setDisableImageCopy NOTIFY disableImageCopyChanged)
    Q_PROPERTY(bool skipLargeItems READ skipLargeItems WRITE setSkipLargeItems NOTIFY skipLargeItemsChanged)
    Q_PROPERTY(QString ignoredAppBundleIDs READ ignoredAppBundleIDs WRITE setIgnoredAppBundleIDs NOTIFY ignoredAppBundleIDsChanged)
    Q_PROPERTY(QStringList ignoredApps READ ignoredApps NOTIFY ignoredAppBundleIDsChanged)
    Q_PROPERTY(bool keepWindowOpen READ keepWindowOpen WRITE setKeepWindowOpen NOTIFY keepWindowOpenChanged)
    Q_PROPERTY(bool showCopyNotification READ showCopyNotification WRITE setShowCopyNotification NOTIFY showCopyNotificationChanged)
    Q_PROPERTY(bool soundNotifications READ soundNotifications WRITE setSoundNotifications NOTIFY soundNotificationsChanged)
    Q_PROPERTY(bool autoOCREnabled READ autoOCREnabled WRITE setAutoOCREnabled NOTIFY autoOCREnabledChanged)
    Q_PROPERTY(QString ocrAccuracy READ ocrAccuracy WRITE setOcrAccuracy NOTIFY ocrAccuracyChanged)
    Q_PROPERTY(QString ocrLanguage READ ocrLanguage WRITE setOcrLanguage NOTIFY ocrLanguageChanged)
    Q_PROPERTY(bool useHUDMode READ useHUDMode WRITE setUseHUDMode NOTIFY useHUDModeChanged)
    Q_PROPERTY(int retentionDays READ retentionDays WRITE setRetentionDays NOTIFY retentionDaysChanged)
    Q_PROPERTY(int maxItems READ maxItems WRITE setMaxItems NOTIFY maxItemsChanged)

public:
    // A hotkey as stored: a key code and its modifier mask.
    struct Hotkey {
        quint32 keyCode;
        quint32 modifiers;
    };
    // The hotkeys' defaults, chosen free of what the desktops (GNOME, KDE,
    // Xfce) and common programs (LibreOffice, GIMP, browsers, terminals)
    // bind: a global grab takes its keys from every program.
    static constexpr Hotkey defaultShortcut{49, 256 | 2048};                // Ctrl+Alt+Space
    static constexpr Hotkey defaultPlainPasteShortcut{9, 512 | 4096};       // Shift+Super+V
    static constexpr Hotkey defaultSequentialCopyShortcut{8, 256 | 4096};   // Ctrl+Super+C
    static constexpr Hotkey defaultSequentialPasteShortcut{9, 256 | 4096};  // Ctrl+Super+V

    static AppSettings &shared();
    // Made by shared(); tests make their own to read the user defaults afresh.
    explicit AppSettings(QObject *parent = nullptr);

    // The design library installs what puts the chosen theme in force; the
    // theme-id setter calls it before it signals or posts the change.
    static void setThemeApplier(std::function<void()> applier);

    // The label of a key code (US layout positions); "?" for codes not in the table.
    static QString keyCodeToString(quint32 keyCode);
    // The labels of the modifiers held, in the one order every hotkey is
    // shown in: Ctrl, Alt, Shift, Super.
    static QStringList modifierLabels(quint32 modifiers);
    // The modifier labels, then the key label, as shown on the keycaps.
    static QStringList hotkeyLabels(quint32 modifiers, quint32 keyCode);
    // The same joined with "+", e.g. "Ctrl+Alt+Space".
    static QString hotkeyDisplayString(quint32 modifiers, quint32 keyCode);

    quint32 shortcutKeyCode() const { return m_shortcutKeyCode; }
    void setShortcutKeyCode(quint32 value);
    quint32 shortcutModifiers() const { return m_shortcutModifiers; }
    void setShortcutModifiers(quint32 value);
    QString shortcutDisplayString() const { return hotkeyDisplayString(m_shortcutModifiers, m_shortcutKeyCode); }
    quint32 plainPasteKeyCode() const { return m_plainPasteKeyCode; }
    void setPlainPasteKeyCode(quint32 value);
    quint32 plainPasteModifiers() const { return m_plainPasteModifiers; }
    void setPlainPasteModifiers(quint32 value);
    quint32 sequentialCopyKeyCode() const { return m_sequentialCopyKeyCode; }
    void setSequentialCopyKeyCode(quint32 value);
    quint32 sequentialCopyModifiers() const { return m_sequentialCopyModifiers; }
    void setSequentialCopyModifiers(quint32 value);
    quint32 sequentialPasteKeyCode() const { return m_sequentialPasteKeyCode; }
    void setSequentialPasteKeyCode(quint32 value);
    quint32 sequentialPasteModifiers() const { return m_sequentialPasteModifiers; }
    void setSequentialPasteModifiers(quint32 value);
    // A hotkey's key code and modifiers together: both are stored before its
    // change notification is posted (once, also when nothing changed), so no
    // observer ever sees the new key with the old modifiers.
    void setShortcut(quint32 keyCode, quint32 modifiers);
    void setPlainPasteShortcut(quint32 keyCode, quint32 modifiers);
    void setSequentialCopyShortcut(quint32 keyCode, quint32 modifiers);
    void setSequentialPasteShortcut(quint32 keyCode, quint32 modifiers);
    QString sequentialCopyDisplayString() const
    {
        return hotkeyDisplayString(m_sequentialCopyModifiers, m_sequentialCopyKeyCode);
    }
    QString sequentialPasteDisplayString() const
    {
        return hotkeyDisplayString(m_sequentialPasteModifiers, m_sequentialPasteKeyCode);
    }

    AccentTheme accentTheme() const { return m_accentTheme; }
    void setAccentTheme(AccentTheme value);
    QString accentThemeRawValue() const { return AccentThemes::rawValue(m_accentTheme); }
    void setAccentThemeRawValue(const QString &raw);
    QString appThemeID() const { return m_appThemeID; }
    void setAppThemeID(const QString &value);
    int themeRevision() const { return m_themeRevision; }
    void setThemeRevision(int value);
    QString themeKey() const { return m_appThemeID + u'#' + QString::number(m_themeRevision); }

    bool monitoringPaused() const { return m_monitoringPaused; }
    void setMonitoringPaused(bool value);
    bool disableImageCopy() const { return m_disableImageCopy; }
    void setDisableImageCopy(bool value);
    bool skipLargeItems() const { return m_skipLargeItems; }
    void setSkipLargeItems(bool value);
    QString ignoredAppBundleIDs() const { return m_ignoredAppBundleIDs; }
    void setIgnoredAppBundleIDs(const QString &value);
    // The identifiers of ignoredAppBundleIDs: split at ",", trimmed of spaces
    // and tabs, empty pieces dropped.
    QStringList ignoredApps() const;
    void addIgnoredApp(const QString &bundleID);
    void removeIgnoredApp(const QString &bundleID);
    bool keepWindowOpen() const { return m_keepWindowOpen; }
    void setKeepWindowOpen(bool value);
    bool showCopyNotification() const { return m_showCopyNotification; }
    void setShowCopyNotification(bool value);
    bool soundNotifications() const { return m_soundNotifications; }
    void setSoundNotifications(bool value);
    bool autoOCREnabled() const { return m_autoOCREnabled; }
    void setAutoOCREnabled(bool value);
    QString ocrAccuracy() const { return m_ocrAccuracy; }
    void setOcrAccuracy(const QString &value);
    QString ocrLanguage() const { return m_ocrLanguage; }
    void setOcrLanguage(const QString &value);
    bool useHUDMode() const { return m_useHUDMode; }
    void setUseHUDMode(bool value);
    int retentionDays() const { return m_retentionDays; }
    void setRetentionDays(int value);
    int maxItems() const { return m_maxItems; }
    void setMaxItems(int value);

    // Restores every stored setting to its default through the setters.
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void shortcutKeyCodeChanged();
    void shortcutModifiersChanged();
    void shortcutDisplayStringChanged();
    void plainPasteKeyCodeChanged();
    void plainPasteModifiersChanged();
    void sequentialCopyKeyCodeChanged();
    void sequentialCopyModifiersChanged();
    void sequentialPasteKeyCodeChanged();
    void sequentialPasteModifiersChanged();
    void sequentialCopyDisplayStringChanged();
    void sequentialPasteDisplayStringChanged();
    void accentThemeChanged();
    void appThemeIDChanged();
    void themeRevisionChanged();
    void themeKeyChanged();
    void monitoringPausedChanged();
    void disableImageCopyChanged();
    void skipLargeItemsChanged();
    void ignoredAppBundleIDsChanged();
    void keepWindowOpenChanged();
    void showCopyNotificationChanged();
    void soundNotificationsChanged();
    void autoOCREnabledChanged();
    void ocrAccuracyChanged();
    void ocrLanguageChanged();
    void useHUDModeChanged();
    void retentionDaysChanged();
    void maxItemsChanged();

private:
    void setHotkeyValue(quint32 &slot, quint32 value, const QString &key, void (AppSettings::*changed)(),
                        void (AppSettings::*displayChanged)(), const QString &notification);
    struct HotkeySlots {
        quint32 *keyCode;
        quint32 *modifiers;
        const QString &keyCodeKey;
        const QString &modifiersKey;
        void (AppSettings::*keyCodeChanged)();
        void (AppSettings::*modifiersChanged)();
        void (AppSettings::*displayChanged)();
        const QString &notification;
    };
    void setHotkeyPair(const HotkeySlots &slots, quint32 keyCode, quint32 modifiers);
    // Stores the value and writes the key, then tells observers when it changed.
    template <typename T>
    void setStoredValue(T &slot, const T &value, const QString &key, void (AppSettings::*changed)());

    quint32 m_shortcutKeyCode;
    quint32 m_shortcutModifiers;
    quint32 m_plainPasteKeyCode;
    quint32 m_plainPasteModifiers;
    quint32 m_sequentialCopyKeyCode;
    quint32 m_sequentialCopyModifiers;
    quint32 m_sequentialPasteKeyCode;
    quint32 m_sequentialPasteModifiers;
    AccentTheme m_accentTheme;
    QString m_appThemeID;
    int m_themeRevision = 0;
    bool m_monitoringPaused;
    bool m_disableImageCopy;
    bool m_skipLargeItems;
    QString m_ignoredAppBundleIDs;
    bool m_keepWindowOpen;
    bool m_showCopyNotification;
    bool m_soundNotifications;
    bool m_autoOCREnabled;
    QString m_ocrAccuracy;
    QString m_ocrLanguage;
    bool m_useHUDMode;
    int m_retentionDays;
    int m_maxItems;
};
