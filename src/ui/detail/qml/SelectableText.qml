import QtQuick
import Quillbox.Design

// A preview's plain text that the user can select with the mouse and copy.
// The detail pane's colour values and Quick Look's file path, colour and
// revealed secret.
TextEdit {
    textFormat: TextEdit.PlainText
    readOnly: true
    selectByMouse: true
    color: QB.text
    selectedTextColor: QB.onAccent
    selectionColor: QB.accent
}
