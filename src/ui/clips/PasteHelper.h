#pragma once

#include "store/ClipboardItem.h"
#include "platform/Pasteboard.h"

class ClipboardMonitor;
class QWindow;

// Turns a chosen clip into a paste into the application in front: the clip
// goes onto the clipboard, then a synthetic Control+V follows. Main thread.
namespace PasteHelper {

// Delay between the request and the keystroke, so that a closing picker has
// given the focus back.
inline constexpr int pasteDelayMs = 150;

// The program's own write of the clipboard: through the capture monitor's
// writeInternalCopy() (so the write is not captured), or straight to the
// clipboard when no monitor runs. False when the clipboard did not take it.
bool writeOwn(ClipboardMonitor *clipboardMonitor, const QList<Pasteboard::Entry> &entries);

// A stored clip written to the clipboard as a use of it: through the capture
// monitor (marked as the program's own write, the use counted), or by the
// helper's own writer without one (the use reported to the rules only). A
// use counted on a clip of another model context is saved there. False, with
// a line printed, when nothing was written.
bool copyToClipboard(const ClipboardItemPtr &item, ClipboardMonitor *clipboardMonitor);

// Posts the keystroke 0.15 s from now. A window of the program that still
// has the focus then (left open for the paste) lends it to the paste target
// for the keystroke and gets it back afterwards.
void simulatePaste();
// Posts the keystroke on the next turn of the event loop.
void simulatePasteImmediate();
// The window has lent the focus to the paste target and takes it back: its
// loss of the focus meanwhile is no reason to close it.
bool lendsFocus(const QWindow *window);

// The paste of every picker: "itemPasted", the write through the capture
// monitor (or the helper's own writer without one), then the keystroke. A
// clip that could not be put on the clipboard is not pasted (the clipboard
// still holds something else).
void paste(const ClipboardItemPtr &item, ClipboardMonitor *clipboardMonitor);

} // namespace PasteHelper

// Paste operations offered on a clip by the pickers and the detail pane.
namespace ClipboardItemActions {

// Rich text and links can be pasted as plain text.
bool canCopyUnformatted(const ClipboardItem &item);
// Puts only the clip's text on the clipboard, not marked as the program's
// own (the capture takes it like a copy from another application), and
// reports the use to the rules. Nothing happens for a clip without text.
void copyAsPlainText(const ClipboardItem &item);
// Puts only the clip's plain text on the clipboard and pastes it 0.2 s later.
// The write is not marked as the program's own: the capture records the
// plain text like a copy. A masked or delete-after-paste clip is the
// exception (its plain text must not stay behind as a new clip): that write
// goes through `clipboardMonitor`, or the running program's monitor without
// one. A clip without text, or a write the clipboard refused, is not pasted
// (a beep instead): the keystroke would paste what the clipboard still holds.
void copyUnformattedAndPaste(const ClipboardItemPtr &item, ClipboardMonitor *clipboardMonitor = nullptr);
// The capture monitor of the running program, which copyUnformattedAndPaste()
// falls back on (the program sets it once capture runs).
void setRunningMonitor(ClipboardMonitor *clipboardMonitor);
// Shows a file clip's file in the file manager.
void viewInFinder(const ClipboardItem &item);

} // namespace ClipboardItemActions
