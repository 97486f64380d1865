import QtQuick
import Quillbox.Design

// An application's icon, or a generic window symbol when it has none.
Item {
    id: root

    property string bundleID
    property real size: 14

    implicitWidth: size
    implicitHeight: size
    width: size
    height: size

    AppIconImage {
        id: icon
        anchors.fill: parent
        bundleID: root.bundleID
        visible: found
    }
    QBSymbol {
        anchors.centerIn: parent
        visible: !icon.found
        symbol: "macwindow"
        size: root.size * 0.85
        color: QB.text2
    }
}
