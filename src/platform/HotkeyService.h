#pragma once

#include "Service.h"

#include <QObject>
#include <QString>

#include <memory>

// Global hotkeys grabbed on the root window. Key codes and modifiers are the
// stored values: macOS virtual key codes and Carbon modifier masks.
class HotkeyService : public QObject
{
    Q_OBJECT
public:
    enum class Status { Ok, InvalidKey, AlreadyGrabbed, Unavailable };

    static HotkeyService &shared() { return PlatformService<HotkeyService>::instance(); }
    static std::unique_ptr<HotkeyService> createDefault();

    // Registers (or replaces) the hotkey `id`; `signature` names its owner.
    virtual Status registerHotkey(int id, const QString &signature, quint32 keyCode, quint32 modifiers) = 0;
    virtual void unregisterHotkey(int id) = 0;

Q_SIGNALS:
    void activated(int id);
};
