import QtQuick
import Quillbox.Design
import Quillbox.Detail

// Says that a clip with a mask is shown: revealed until another clip is
// selected (with Hide), or masked in the list only.
Rectangle {
    id: root

    required property DetailViewModel model

    implicitHeight: Math.max(36, Math.max(label.implicitHeight, hide.height) + 12)
    radius: QB.playful ? 14 : 8
    color: QB.graySoft

    QBSymbol {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        symbol: "eye.slash"
        size: 12
        color: QB.text2
    }
    Text {
        id: label
        objectName: "bannerText"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: hide.visible ? hide.left : parent.right
        anchors.rightMargin: hide.visible ? 8 : 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.model.header.bannerText
        font: QB.systemFont(12)
        color: QB.text2
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
    }
    QBSmallButton {
        id: hide
        objectName: "hideButton"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: root.model.header.bannerCanHide
        text: "Hide"
        focusPolicy: Qt.TabFocus
        onClicked: root.model.hide()
    }
}
