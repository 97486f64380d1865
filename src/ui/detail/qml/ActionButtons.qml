import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Detail

// One layout of the action bar's buttons. `density` 0 shows every title and
// key hint; 1 drops the target's name and the hints and turns the save and
// Transform buttons into symbols; 2 also turns Copy and Plain text into
// symbols. Paste keeps its title and its key hint in all three.
RowLayout {
    id: root

    required property DetailViewModel model
    required property int density
    property bool snippetEditorAvailable: false
    property bool transformPickerAvailable: false
    readonly property bool pickerOpen: root.model.openSheet === DetailStates.TransformPicker

    spacing: 8

    QBButton {
        id: pasteButton
        objectName: "pasteButton"
        kind: QBButton.Primary
        hPadding: 14
        focusPolicy: Qt.TabFocus
        text: root.density === 0 ? root.model.actionBar.pasteTitle : root.model.actionBar.pasteShortTitle
        shortcut: "Enter"
        hoverEnabled: true
        QBToolTip {
            shown: pasteButton.hovered
            text: root.model.actionBar.pasteHelp
        }
        onClicked: root.model.paste()
    }
    QBButton {
        id: copyButton
        objectName: "copyButton"
        kind: QBButton.Secondary
        hPadding: 12
        focusPolicy: Qt.TabFocus
        text: root.density < 2 ? "Copy" : ""
        symbol: root.density < 2 ? "" : "doc.on.doc"
        shortcut: root.density === 0 ? "Ctrl+C" : ""
        hoverEnabled: true
        QBToolTip {
            shown: copyButton.hovered
            text: "Copy (Ctrl+C)"
        }
        onClicked: root.model.copy()
    }
    QBButton {
        id: plainTextButton
        objectName: "plainTextButton"
        visible: root.model.actionBar.showPlainTextButton
        kind: QBButton.Secondary
        hPadding: 12
        focusPolicy: Qt.TabFocus
        text: root.density < 2 ? "Plain text" : ""
        symbol: root.density < 2 ? "" : "textformat"
        shortcut: root.density === 0 ? "Shift+Enter" : ""
        hoverEnabled: true
        QBToolTip {
            shown: plainTextButton.hovered
            text: "Paste as plain text (Shift+Enter)"
        }
        onClicked: root.model.pastePlain()
    }
    Item {
        Layout.fillWidth: true
    }
    QBButton {
        id: saveTextButton
        objectName: "saveTextButton"
        visible: root.model.actionBar.saveButton === DetailStates.SaveImageText
        kind: QBButton.Ghost
        hPadding: 12
        focusPolicy: Qt.TabFocus
        symbol: "character.textbox"
        text: root.density === 0 ? "Save text as clip" : ""
        hoverEnabled: true
        QBToolTip {
            shown: saveTextButton.hovered
            text: "Save text as clip"
        }
        onClicked: root.model.saveTextAsClip()
    }
    QBButton {
        id: saveSnippetButton
        objectName: "saveSnippetButton"
        visible: root.model.actionBar.saveButton === DetailStates.SaveSnippet
        enabled: root.snippetEditorAvailable
        opacity: enabled ? 1.0 : 0.5
        kind: QBButton.Ghost
        hPadding: 12
        focusPolicy: Qt.TabFocus
        symbol: "curlybraces"
        text: root.density === 0 ? "Save as snippet" : ""
        hoverEnabled: true
        QBToolTip {
            shown: saveSnippetButton.hovered
            text: "Save as snippet"
        }
        onClicked: root.model.showSheet(DetailStates.SnippetEditor)
    }
    // Transform: the wand, with its title in the widest layout.
    AbstractButton {
        id: transform
        objectName: "transformButton"
        Accessible.name: "Transform"
        Accessible.onPressAction: if (transform.enabled) transform.clicked()
        visible: root.model.actionBar.showTransformButton
        enabled: root.transformPickerAvailable
        opacity: enabled ? 1.0 : 0.5
        focusPolicy: Qt.TabFocus
        implicitWidth: contentItem.implicitWidth + 24
        implicitHeight: 32
        hoverEnabled: true
        QBToolTip {
            shown: transform.hovered
            pressed: transform.pressed
            suppressed: root.pickerOpen
            text: "Transform"
        }
        onClicked: root.model.toggleSheet(DetailStates.TransformPicker)

        QBFocusRing {
            shown: transform.visualFocus
        }

        background: Rectangle {
            radius: QB.playful ? 10 : 6
            color: root.pickerOpen ? QB.accentSoft : "transparent"
        }
        contentItem: Item {
            // The row's size (an id here would make the deferred item immediate).
            implicitWidth: children[0].implicitWidth
            implicitHeight: children[0].implicitHeight
            Row {
                anchors.centerIn: parent
                spacing: 6
                QBSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "wand.and.stars"
                    size: 13
                    color: root.pickerOpen ? QB.accentText : QB.text
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.density === 0
                    text: "Transform"
                    font: QB.look.uiFont(13, Font.Medium)
                    color: root.pickerOpen ? QB.accentText : QB.text
                }
            }
        }
    }
}
