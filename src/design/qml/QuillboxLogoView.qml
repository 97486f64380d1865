import QtQuick

// The program's logo in a square of `size`, in its own colours.
Item {
    id: root

    property real size: 22
    // Accepted from callers; the logo is never clipped.
    property var cornerRadius

    implicitWidth: size
    implicitHeight: size

    Image {
        anchors.fill: parent
        source: "qrc:/quillbox/images/AppLogoMark.svg"
        sourceSize.width: root.size * 2
        sourceSize.height: root.size * 2
        fillMode: Image.PreserveAspectFit
        smooth: true
    }
}
