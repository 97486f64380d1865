#include "HistoryKeyMap.h"

#include <QtCore/qnamespace.h>

namespace HistoryKeyMap {

namespace {

constexpr Qt::KeyboardModifiers kCommandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

Qt::KeyboardModifiers modifiersOf(int modifiers) { return Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier; }

Action act(Command command, int argument = -1) { return {command, argument}; }

// The keys of the snippets pane and of Quick Look, before the others.
Action paneKey(int key, Qt::KeyboardModifiers mods, quint32 nativeScanCode, const State &state)
{
    const bool command = mods == Qt::ControlModifier;
    if (state.snippets) {
        // A slot that no snippet holds still takes the key.
        if (const int slot = quickPasteSlot(key, int(mods), nativeScanCode); slot >= 0)
            return act(Command::pasteSnippetSlot, slot);
        // The pane's Copy button, by the key it shows.
        if (key == Qt::Key_C && command)
            return act(state.snippetSelected ? Command::copySnippet : Command::notHandled);
    }
    // Text selected in Quick Look is copied by the usual key.
    if (state.quickLookShown && command && key == Qt::Key_C && state.quickLookHasSelection)
        return act(Command::copyQuickLookSelection);
    return {};
}

// The window's own keys, whatever the pane.
Action windowKey(int key, Qt::KeyboardModifiers mods, const State &state)
{
    const bool command = mods == Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (mods & kCommandKeys)
            return {};
        return act(key == Qt::Key_Down ? Command::moveDown : Command::moveUp);
    case Qt::Key_Return:
        if (state.snippets)
            return act(state.snippetSelected ? Command::pasteSnippet : Command::handled);
        if (state.multiSelect || !state.hasSelection)
            return act(Command::handled);
        return act(mods & Qt::ShiftModifier ? Command::pastePlain : Command::paste);
    case Qt::Key_Space:
        if ((mods & kCommandKeys) || state.searchFocused || !state.hasSelection || state.snippets)
            return {};
        if (state.multiSelect)
            return act(mods & Qt::ShiftModifier ? Command::tickRange : Command::tickSelected);
        return act(Command::toggleQuickLook);
    case Qt::Key_Escape:
        if (state.quickLookShown)
            return act(Command::closeQuickLook);
        return act(state.multiSelect ? Command::exitMultiSelect : Command::closeWindow);
    case Qt::Key_1: case Qt::Key_2: case Qt::Key_3:
    case Qt::Key_4: case Qt::Key_5: case Qt::Key_6:
    case Qt::Key_7: case Qt::Key_8: case Qt::Key_9:
        if (!command || !state.columns || key - Qt::Key_1 >= state.shownCount)
            return {};
        return act(Command::pasteAt, key - Qt::Key_1);
    case Qt::Key_F:
        return act(command ? Command::focusSearch : Command::notHandled);
    case Qt::Key_Comma:
        return act(command ? Command::openSettings : Command::notHandled);
    default:
        return {};
    }
}

// The merge panel's keys in multi-selection, then the item shortcuts.
Action itemKey(int key, Qt::KeyboardModifiers mods, const State &state)
{
    const bool command = mods == Qt::ControlModifier;
    // The merge panel's hinted keys act on the ticked clips while it lists any.
    if (state.multiSelect && !state.snippets && command && state.tickedListed) {
        if (key == Qt::Key_C)
            return act(Command::copyTicked);
        if (key == Qt::Key_Backspace)
            return act(Command::deleteTicked);
    }
    // The item shortcuts exist only while they apply.
    if (!state.itemShortcutsEnabled)
        return {};
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return act(key == Qt::Key_C ? Command::copyItemAsPlainText : Command::notHandled);
    if (!command)
        return {};
    switch (key) {
    case Qt::Key_C: return act(Command::copyItem);
    case Qt::Key_E: return act(Command::editItem);
    case Qt::Key_P: return act(Command::togglePin);
    case Qt::Key_Backspace: return act(Command::deleteItem);
    default: return {};
    }
}

} // namespace

Action forKey(int key, int modifiers, quint32 nativeScanCode, const State &state)
{
    if (state.sheetOpen)
        return {};
    const Qt::KeyboardModifiers mods = modifiersOf(modifiers);
    for (const Action &action : {paneKey(key, mods, nativeScanCode, state), windowKey(key, mods, state)})
        if (action.command != Command::notHandled)
            return action;
    // Keys the snippets pane turned down are not the item shortcuts either.
    if (state.snippets && key == Qt::Key_C && mods == Qt::ControlModifier)
        return {};
    return itemKey(key, mods, state);
}

bool takenFromSearchField(int key, int modifiers, bool hasSelectedText, bool isEmpty, const State &state)
{
    if (state.sheetOpen)
        return false;
    const Qt::KeyboardModifiers mods = modifiersOf(modifiers);
    // The field has one line: the arrows move the list's selection.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !(mods & kCommandKeys))
        return true;
    if (mods == Qt::ControlModifier
        && (key == Qt::Key_F || key == Qt::Key_Comma || (key >= Qt::Key_1 && key <= Qt::Key_9)))
        return true;
    if (state.snippets && mods == Qt::ControlModifier && key == Qt::Key_C)
        return !hasSelectedText && state.snippetSelected;
    if (state.multiSelect && !state.snippets && mods == Qt::ControlModifier && state.tickedListed) {
        if (key == Qt::Key_C)
            return !hasSelectedText;
        if (key == Qt::Key_Backspace)
            return isEmpty;
    }
    if (!state.itemShortcutsEnabled)
        return false;
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C: return !hasSelectedText;   // else the field copies its selection
        case Qt::Key_Backspace: return isEmpty;    // else the field deletes a word
        case Qt::Key_E:
        case Qt::Key_P: return true;
        default: return false;
        }
    }
    return mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_C;
}

int quickPasteSlot(int key, int modifiers, quint32 nativeScanCode)
{
    if (modifiersOf(modifiers) != (Qt::ControlModifier | Qt::ShiftModifier))
        return -1;
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_1;
    static constexpr int shifted[] = {Qt::Key_Exclam,    Qt::Key_At,          Qt::Key_NumberSign,
                                      Qt::Key_Dollar,    Qt::Key_Percent,     Qt::Key_AsciiCircum,
                                      Qt::Key_Ampersand, Qt::Key_Asterisk,    Qt::Key_ParenLeft};
    for (int i = 0; i < 9; ++i)
        if (key == shifted[i])
            return i;
    // X key codes 10 to 18 are the digit row 1 to 9 whatever the layout.
    if (nativeScanCode >= 10 && nativeScanCode <= 18)
        return int(nativeScanCode) - 10;
    return -1;
}

} // namespace HistoryKeyMap
