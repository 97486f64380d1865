import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// A small confirmation over a sheet or pane: a title, a message and two
// buttons. Any button closes it; the confirm button also sends `confirmed`.
// It opens with the focus on Cancel and, closed, gives the focus back to
// where it was. Escape closes it; Return presses the default button, which
// is Cancel when the confirmation is destructive (or there is none).
Popup {
    id: root

    property string title
    property string message
    property string cancelText: "Cancel"
    property string confirmText
    property bool destructive: false

    signal confirmed()
    signal dismissed()

    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    x: Math.round(((parent ? parent.width : 0) - width) / 2)
    y: Math.round(((parent ? parent.height : 0) - height) / 2)
    width: 320
    padding: 20
    onClosed: root.dismissed()

    QBFocusReturn {
        popup: root
    }

    background: Rectangle {
        radius: QB.playful ? 16 : 10
        color: QB.raised
        border.color: QB.line2
        border.width: 1
    }

    function pressDefault() {
        if (!root.destructive && root.confirmText !== "")
            root.confirmed()
        root.close()
    }

    contentItem: Column {
        spacing: 14
        Keys.onReturnPressed: root.pressDefault()
        Keys.onEnterPressed: root.pressDefault()
        Text {
            width: root.availableWidth
            text: root.title
            font: QB.playful ? QB.fredoka(15, Font.DemiBold) : QB.systemFont(14, Font.DemiBold)
            color: QB.text
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
        Text {
            width: root.availableWidth
            text: root.message
            font: QB.systemFont(12)
            color: QB.text2
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            QBButton {
                objectName: "alertCancel"
                focus: true
                text: root.cancelText
                kind: QBButton.Secondary
                buttonHeight: 28
                hPadding: 12
                onClicked: root.close()
            }
            QBButton {
                objectName: "alertConfirm"
                visible: root.confirmText !== ""
                text: root.confirmText
                kind: root.destructive ? QBButton.Destructive : QBButton.Primary
                buttonHeight: 28
                hPadding: 12
                onClicked: {
                    root.confirmed()
                    root.close()
                }
            }
        }
    }
}
