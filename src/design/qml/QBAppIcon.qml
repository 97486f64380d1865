import QtQuick
import Quillbox.Design

// An application's icon, or a generic symbol when it has none.
Item {
    id: root

    property string bundleID
    property real size: 14
    property string fallbackSymbol: "macwindow"
    property real fallbackSize: size * 0.85
    // The application has an icon of its own.
    readonly property bool found: icon.found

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
        symbol: root.fallbackSymbol
        size: root.fallbackSize
        color: QB.text2
    }
}
