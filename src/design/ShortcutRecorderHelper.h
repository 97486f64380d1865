#pragma once

#include "ShortcutRecorderEngine.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The key-catching item behind a shortcut recorder. It draws nothing; while
// `recording` is on it takes the keyboard focus and turns key presses into a
// shortcut (ShortcutRecorderEngine), which it reports for the caller to
// store. `recording` belongs to the caller: the item never sets it, it asks
// (cancelled, leftScreen) and the caller clears it.
//
// While it records on screen, the global hotkeys are suspended
// (ShortcutRecording) and its window holds the keyboard (an active grab, so
// that a key another program grabbed reaches the recorder, which then says it
// is taken); both end when recording is switched off, when its window is
// hidden and when the item goes away, whatever the caller does.
class ShortcutRecorderHelper : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool recording READ isRecording WRITE setRecording NOTIFY recordingChanged)
    // Recording in a shown window: keys are taken and hotkeys suspended.
    Q_PROPERTY(bool capturing READ isCapturing NOTIFY capturingChanged)
public:
    explicit ShortcutRecorderHelper(QQuickItem *parent = nullptr);
    ~ShortcutRecorderHelper() override;

    bool isRecording() const { return m_recording; }
    void setRecording(bool recording);
    bool isCapturing() const { return m_capturing; }

    // Carbon modifier flags of Qt's modifiers (Ctrl is command, Meta is
    // Super, the program's control).
    static quint32 carbonFlags(Qt::KeyboardModifiers modifiers);

Q_SIGNALS:
    void recordingChanged();
    void capturingChanged();
    // A new shortcut: store both values, then end the recording.
    void recorded(quint32 keyCode, quint32 modifiers);
    // Escape alone: end the recording, the shortcut stays.
    void cancelled();
    // A combination no hotkey may take; recording goes on.
    void refused(quint32 keyCode, quint32 modifiers);
    // The window went away while recording: end the recording.
    void leftScreen();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void updateCapturing();
    void watchWindow(QQuickWindow *window);
    void holdKeyboard(bool hold);
    void handle(const ShortcutRecorderEngine::Result &result, QKeyEvent *event);

    ShortcutRecorderEngine m_engine;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_windowVisible;
    bool m_recording = false;
    bool m_capturing = false;
    bool m_shown = false;
    QPointer<QQuickWindow> m_grabbing;
};
