import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Kit

// Stands in for a window's view until the view itself is built: the window's
// name, and a button that closes the window the way the view will.
Rectangle {
    id: root

    required property ViewHost host

    color: QB.win

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 14

        QuillboxLogoView {
            Layout.alignment: Qt.AlignHCenter
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: Window.window ? Window.window.title : ""
            visible: text.length > 0
            font: QB.look.uiFont(15, Font.DemiBold)
            color: QB.text
        }
        QBButton {
            Layout.alignment: Qt.AlignHCenter
            text: "Close"
            onClicked: root.host.close()
        }
    }
}
