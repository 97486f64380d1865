#pragma once

#include <QtGlobal>

// The history window's keys as a pure table: a key press and what the window
// shows go in, the command it stands for comes out. No state is read or
// changed here; ModalWindowViewModel carries the command out.
namespace HistoryKeyMap {

enum class Command {
    notHandled,        // the key goes on to the focused control
    handled,           // the window takes the key and does nothing with it
    moveDown,
    moveUp,
    paste,             // the selected clip
    pastePlain,        // … as plain text
    pasteAt,           // the clip at `argument` on the shown page, window left open
    pasteSnippet,      // the selected snippet
    pasteSnippetSlot,  // the snippet of quick-paste slot `argument`
    copySnippet,       // the selected snippet
    copyQuickLookSelection,
    toggleQuickLook,
    closeQuickLook,
    exitMultiSelect,
    tickSelected,      // multi-selection: the selected clip ticked or unticked
    tickRange,         // … with the clips from the last ticked one
    closeWindow,
    focusSearch,
    openSettings,
    copyTicked,
    deleteTicked,
    copyItem,
    copyItemAsPlainText,
    editItem,
    togglePin,
    deleteItem,
};

// What the window shows when the key is pressed.
struct State {
    bool sheetOpen = false;
    bool snippets = false;             // the snippets pane
    bool columns = true;               // the list and detail columns
    int shownCount = 0;                // clips on the shown page
    bool hasSelection = false;         // a selected clip
    bool snippetSelected = false;
    bool searchFocused = false;
    bool quickLookShown = false;
    bool quickLookHasSelection = false;
    bool multiSelect = false;
    bool tickedListed = false;         // the merge panel lists a ticked clip
    bool itemShortcutsEnabled = true;
};

struct Action {
    Command command = Command::notHandled;
    int argument = -1;
    bool operator==(const Action &) const = default;
};

// A key press that reached the window (Qt key, modifiers and the X key code).
// Down, Up, Return (Shift: as plain text), Space (in multi-selection it
// ticks the selected clip, Shift+Space the range up to it), Escape, Ctrl+F,
// Ctrl+, (Settings), Ctrl+1 to 9 and the item shortcuts; on the snippets
// pane Ctrl+Shift+1 to 9 paste the snippet of that quick-paste slot.
Action forKey(int key, int modifiers, quint32 nativeScanCode, const State &state);

// Whether a key press in the search field is the window's rather than the
// field's: Up, Down, Ctrl+F, Ctrl+, and Ctrl+1 to 9; of the item shortcuts
// (while they are on) Ctrl+C while no text is selected there, Ctrl+Backspace
// while the field is empty, and the others always.
bool takenFromSearchField(int key, int modifiers, bool hasSelectedText, bool isEmpty, const State &state);

// The quick-paste slot (0 to 8) of a key pressed with Ctrl+Shift, else -1:
// the digit itself, the symbol Shift makes of it on a US layout, or the digit
// row's X key code.
int quickPasteSlot(int key, int modifiers, quint32 nativeScanCode);

} // namespace HistoryKeyMap
