#include "ShortcutRecorderHelper.h"

#include "platform/MacKeyCodes.h"
#include "ShortcutRecording.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QTimer>

namespace {

constexpr quint32 kCapsLock = 57;

// The Carbon bit a modifier key holds down.
quint32 modifierBit(quint32 keyCode)
{
    switch (keyCode) {
    case 54:
    case 55:
        return 0x100;
    case 56:
    case 60:
        return 0x200;
    case 58:
    case 61:
        return 0x800;
    case 59:
    case 62:
        return 0x1000;
    default:
        return 0;
    }
}

} // namespace

ShortcutRecorderHelper::ShortcutRecorderHelper(QQuickItem *parent) : QQuickItem(parent)
{
    setActiveFocusOnTab(false);
    watchWindow(window());
}

ShortcutRecorderHelper::~ShortcutRecorderHelper()
{
    holdKeyboard(false);
    ShortcutRecording::end(this);
}

quint32 ShortcutRecorderHelper::carbonFlags(Qt::KeyboardModifiers modifiers)
{
    quint32 flags = 0;
    if (modifiers & Qt::ControlModifier)
        flags |= 0x100;
    if (modifiers & Qt::ShiftModifier)
        flags |= 0x200;
    if (modifiers & Qt::AltModifier)
        flags |= 0x800;
    if (modifiers & Qt::MetaModifier)
        flags |= 0x1000;
    return flags;
}

void ShortcutRecorderHelper::setRecording(bool recording)
{
    if (m_recording == recording)
        return;
    m_recording = recording;
    if (recording)
        m_engine = ShortcutRecorderEngine();  // no modifier left pending from before
    m_engine.setRecording(recording);
    Q_EMIT recordingChanged();
    updateCapturing();
}

void ShortcutRecorderHelper::updateCapturing()
{
    const bool shown = m_window && m_window->isVisible() && isVisible();
    const bool leaving = m_shown && !shown;
    m_shown = shown;
    const bool capturing = m_recording && shown;
    if (capturing != m_capturing) {
        m_capturing = capturing;
        if (capturing) {
            ShortcutRecording::begin(this);
            // The item may not take the focus while its window is being set up.
            QTimer::singleShot(0, this, [this] {
                if (!m_capturing)
                    return;
                forceActiveFocus(Qt::OtherFocusReason);
                holdKeyboard(true);
            });
        } else {
            holdKeyboard(false);
            ShortcutRecording::end(this);
        }
        Q_EMIT capturingChanged();
    }
    if (leaving && m_recording)
        Q_EMIT leftScreen();
}

void ShortcutRecorderHelper::holdKeyboard(bool hold)
{
    if (!hold) {
        if (m_grabbing)
            m_grabbing->setKeyboardGrabEnabled(false);
        m_grabbing = nullptr;
        return;
    }
    // Another client's active grab makes this fail: the recorder then takes
    // what reaches the window, as before.
    if (!m_grabbing && m_window && m_window->setKeyboardGrabEnabled(true))
        m_grabbing = m_window;
}

void ShortcutRecorderHelper::watchWindow(QQuickWindow *window)
{
    if (m_window == window)
        return;
    disconnect(m_windowVisible);
    holdKeyboard(false);
    m_window = window;
    if (window)
        m_windowVisible = connect(window, &QWindow::visibleChanged, this, &ShortcutRecorderHelper::updateCapturing);
    updateCapturing();
}

void ShortcutRecorderHelper::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        watchWindow(data.window);
    else if (change == ItemVisibleHasChanged)
        updateCapturing();
}

bool ShortcutRecorderHelper::event(QEvent *event)
{
    // While recording, no shortcut of the window (Escape, Return, …) takes
    // the keys first.
    if (event->type() == QEvent::ShortcutOverride && m_capturing) {
        event->accept();
        return true;
    }
    return QQuickItem::event(event);
}

void ShortcutRecorderHelper::keyPressEvent(QKeyEvent *event)
{
    if (!m_capturing) {
        event->ignore();
        return;
    }
    const auto key = MacKeyCodes::byNativeKey(event->nativeScanCode(), event->key());
    if (!key) {
        event->accept();  // a key that no hotkey can name: kept, nothing happens
        return;
    }
    const quint32 code = key->virtualKey;
    const quint32 flags = carbonFlags(event->modifiers());
    if (MacKeyCodes::isModifierKey(code) || code == kCapsLock)
        handle(m_engine.flagsChanged(code, flags | modifierBit(code)), event);
    else
        handle(m_engine.keyDown(code, flags), event);
}

void ShortcutRecorderHelper::keyReleaseEvent(QKeyEvent *event)
{
    if (!m_capturing) {
        event->ignore();
        return;
    }
    event->accept();
    if (event->isAutoRepeat())
        return;
    const auto key = MacKeyCodes::byNativeKey(event->nativeScanCode(), event->key());
    if (!key || !(MacKeyCodes::isModifierKey(key->virtualKey) || key->virtualKey == kCapsLock))
        return;
    const quint32 flags = carbonFlags(event->modifiers()) & ~modifierBit(key->virtualKey);
    handle(m_engine.flagsChanged(key->virtualKey, flags), event);
}

void ShortcutRecorderHelper::handle(const ShortcutRecorderEngine::Result &result, QKeyEvent *event)
{
    using Result = ShortcutRecorderEngine::Result;
    switch (result.kind) {
    case Result::passOn:
        event->ignore();
        return;
    case Result::none:
        break;
    case Result::record:
        Q_EMIT recorded(result.keyCode, result.modifiers);
        break;
    case Result::cancel:
        Q_EMIT cancelled();
        break;
    case Result::refuse:
        Q_EMIT refused(result.keyCode, result.modifiers);
        break;
    }
    event->accept();
}
