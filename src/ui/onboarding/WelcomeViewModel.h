#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppSettings;

// The onboarding walkthrough: which of the four steps is on screen, the main
// hotkey as key caps and its recording, whether the hotkey has been tried,
// and what this session offers (the paste keystroke through X11, browser
// pages through the accessibility bus) with where the history is kept. The
// footer's buttons are worked out here; the view only shows them. Completing
// (from the first or the last step) calls `onComplete`, nothing else does.
class WelcomeViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the onboarding window.")
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int totalPages READ totalPages CONSTANT)
    Q_PROPERTY(QStringList stepTitles READ stepTitles CONSTANT)
    Q_PROPERTY(QString stepLabel READ stepLabel NOTIFY currentPageChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY currentPageChanged)
    Q_PROPERTY(QString pageBody READ pageBody NOTIFY currentPageChanged)

    // The paste keystroke can be sent (an X11 or XWayland session with XTest).
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted NOTIFY accessibilityGrantedChanged)
    // The session poll of the pasting step runs.
    Q_PROPERTY(bool accessibilityPolling READ accessibilityPolling NOTIFY accessibilityPollingChanged)
    // Browsers can tell the page of a copy: the accessibility bus answers.
    Q_PROPERTY(bool browserPagesAvailable READ browserPagesAvailable NOTIFY browserPagesAvailableChanged)
    // Where the history is kept, with the home folder written "~".
    Q_PROPERTY(QString storePath READ storePath CONSTANT)

    Q_PROPERTY(QStringList shortcutKeys READ shortcutKeys NOTIFY shortcutKeysChanged)
    Q_PROPERTY(bool isRecordingShortcut READ isRecordingShortcut WRITE setRecordingShortcut
                   NOTIFY isRecordingShortcutChanged)
    Q_PROPERTY(bool shortcutTried READ shortcutTried NOTIFY shortcutTriedChanged)
    // Why the last recorded shortcut was not taken; empty when it was, and
    // again once a new recording starts.
    Q_PROPERTY(QString shortcutError READ shortcutError NOTIFY shortcutErrorChanged)
    // The window the view is in: its own activation is no try of the hotkey.
    Q_PROPERTY(QQuickWindow *hostWindow READ hostWindow WRITE setHostWindow NOTIFY hostWindowChanged)

    // The footer of the step on screen.
    Q_PROPERTY(QString secondaryTitle READ secondaryTitle NOTIFY footerChanged)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY footerChanged)
    Q_PROPERTY(QString primaryTitle READ primaryTitle NOTIFY footerChanged)
    Q_PROPERTY(QString primarySymbol READ primarySymbol NOTIFY footerChanged)
    Q_PROPERTY(QString primaryHint READ primaryHint NOTIFY footerChanged)
    Q_PROPERTY(qreal primaryPadding READ primaryPadding NOTIFY footerChanged)
public:
    static constexpr int pollIntervalMs = 1000;
    static constexpr int advanceDelayMs = 800;

    // `onComplete` ends the onboarding (the shell marks it completed and
    // closes the window). The session checks read the platform layers.
    WelcomeViewModel(AppSettings &settings, std::function<void()> onComplete, QObject *parent = nullptr);
    ~WelcomeViewModel() override;

    int currentPage() const { return m_currentPage; }
    static int totalPages() { return 4; }
    static QStringList stepTitles();
    QString stepLabel() const;
    QString pageTitle() const;
    QString pageBody() const;

    bool accessibilityGranted() const { return m_accessibilityGranted; }
    bool accessibilityPolling() const { return m_poll.isActive(); }
    bool browserPagesAvailable() const { return m_browserPagesAvailable; }
    QString storePath() const { return m_storePath; }

    QStringList shortcutKeys() const;
    // The key caps of a hotkey, as every recorder shows them
    // (AppSettings::hotkeyLabels).
    static QStringList shortcutKeys(quint32 keyCode, quint32 modifiers);
    bool isRecordingShortcut() const { return m_recording; }
    void setRecordingShortcut(bool recording);
    bool shortcutTried() const { return m_shortcutTried; }
    QString shortcutError() const { return m_shortcutError; }
    QQuickWindow *hostWindow() const { return m_hostWindow; }
    void setHostWindow(QQuickWindow *window);

    QString secondaryTitle() const;
    bool showsBack() const { return m_currentPage >= 1; }
    QString primaryTitle() const;
    QString primarySymbol() const;
    QString primaryHint() const;
    qreal primaryPadding() const;

    // The footer's buttons: the primary one (also Return), the one at the
    // left, and "Back".
    Q_INVOKABLE void primaryAction();
    Q_INVOKABLE void secondaryAction();
    Q_INVOKABLE void back();
    // One step on; nothing on the last.
    Q_INVOKABLE void advance();
    // A shortcut the recorder caught: stored as the main hotkey, recording
    // ends. One that cannot be registered is not stored (shortcutError).
    Q_INVOKABLE void recordShortcut(quint32 keyCode, quint32 modifiers);
    // Reads the session again and polls it until pasting works.
    Q_INVOKABLE void requestAccessibility();

    // What a window that becomes the active one means (tests call it too).
    void windowBecameKey(QWindow *window);

Q_SIGNALS:
    void currentPageChanged();
    void accessibilityGrantedChanged();
    void accessibilityPollingChanged();
    void browserPagesAvailableChanged();
    void shortcutKeysChanged();
    void isRecordingShortcutChanged();
    void shortcutTriedChanged();
    void shortcutErrorChanged();
    void hostWindowChanged();
    void footerChanged();

private:
    void setCurrentPage(int page);
    void complete();
    void startAccessibilityPolling();
    void stopAccessibilityPolling();
    void pollTick();
    void setAccessibilityGranted(bool granted);
    void setShortcutError(const QString &error);

    QPointer<AppSettings> m_settings;
    std::function<void()> m_onComplete;
    int m_currentPage = 0;
    bool m_accessibilityGranted = false;
    bool m_browserPagesAvailable = false;
    QString m_storePath;
    QTimer m_poll;
    bool m_recording = false;
    bool m_shortcutTried = false;
    QString m_shortcutError;
    QPointer<QQuickWindow> m_hostWindow;
};
