pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.Snippets

// The content editor of the snippet sheet: plain text in the monospaced
// font, every "{{name}}" token painted in the accent colours as it is typed.
// Escape asks to cancel; Return breaks the line; Tab and Shift+Tab move to
// the next and previous control, Ctrl+Tab types a tab.
Rectangle {
    id: root

    property alias text: area.text
    readonly property alias field: area
    // Where Tab and Shift+Tab go from the editor (the focus chain when null).
    property Item tabNext: null
    property Item tabPrevious: null
    signal cancelRequested()

    // Puts `token` at the caret (over the selection) as one undoable edit,
    // and gives the editor the keyboard focus.
    function insertToken(token) {
        area.forceActiveFocus()
        const caret = painter.insertToken(area.selectionStart, area.selectionEnd, token)
        area.select(caret, caret)
    }

    radius: QB.playful ? 14 : 8
    color: QB.raised
    border.color: area.activeFocus ? QB.accent : QB.line2
    border.width: area.activeFocus ? 2 : 1
    clip: true

    ScrollView {
        id: scroll
        anchors.fill: parent
        anchors.margins: 2
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        TextArea {
            id: area
            objectName: "contentEditor"
            Accessible.name: "Content"
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            leftPadding: 7
            rightPadding: 7
            topPadding: 10
            bottomPadding: 10
            font: QB.monoFont(13)
            color: QB.text
            selectionColor: QB.accentSoft
            selectedTextColor: QB.text
            selectByMouse: true
            persistentSelection: true
            background: null
            cursorDelegate: Rectangle {
                width: 1.5
                color: QB.accent
                visible: area.cursorVisible
            }
            Keys.onEscapePressed: (event) => {
                event.accepted = true
                root.cancelRequested()
            }
            Keys.onPressed: event => tabKeys.handle(event)
            QBTabLeaves {
                id: tabKeys
                field: area
                next: root.tabNext
                previous: root.tabPrevious
            }
        }
    }

    SnippetTokenHighlighter {
        id: painter
        document: area.textDocument
        tokenColor: QB.accentText
        tokenBackground: QB.accentSoft
        tokenFont: QB.monoFont(12.5, Font.Medium)
    }
}
