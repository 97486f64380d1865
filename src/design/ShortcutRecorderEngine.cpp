#include "ShortcutRecorderEngine.h"

#include "settings/AppSettings.h"
#include "platform/MacKeyCodes.h"

using Result = ShortcutRecorderEngine::Result;

Result ShortcutRecorderEngine::keyDown(quint32 keyCode, quint32 flags)
{
    if (!m_recording)
        return {Result::passOn};
    // A modifier held with a key is no modifier pressed on its own.
    m_pending.reset();
    if (keyCode == escapeKey && (flags & allModifiers) == 0)
        return {Result::cancel};
    const quint32 mask = flags & allModifiers;
    if (!isAllowed(keyCode, mask))
        return {Result::refuse, keyCode, mask};
    return {Result::record, keyCode, mask};
}

Result ShortcutRecorderEngine::flagsChanged(quint32 keyCode, quint32 flags)
{
    if (!m_recording)
        return {};
    const bool isModifier = MacKeyCodes::isModifierKey(keyCode);
    const bool modifierDown = (flags & allModifiers) != 0;
    if (!isModifier) {
        // Caps Lock while a modifier is held reports that modifier.
        if (m_pending) {
            const quint32 pending = *m_pending;
            m_pending.reset();
            return {Result::record, pending, 0};
        }
        return {};
    }
    if (modifierDown)
        m_pending = keyCode;
    if (!modifierDown && m_pending == keyCode) {
        m_pending.reset();
        return {Result::record, keyCode, 0};
    }
    return {};
}

bool ShortcutRecorderEngine::isAllowed(quint32 keyCode, quint32 modifiers)
{
    if (MacKeyCodes::isFunctionKey(keyCode))
        return true;
    if (modifiers == 0)
        return MacKeyCodes::isModifierKey(keyCode);
    if ((modifiers & allModifiers) == 0x200)
        return !MacKeyCodes::typesText(keyCode);
    return true;
}

QStringList ShortcutRecorderEngine::keyParts(quint32 keyCode, quint32 modifiers)
{
    return AppSettings::hotkeyLabels(modifiers, keyCode);
}
