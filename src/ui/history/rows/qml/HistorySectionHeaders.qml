import QtQuick
import Quillbox.Design

// The history list's section header. Kept out of files with bound
// components: Qt 6.4 makes no section item from a bound component.
QtObject {
    readonly property Component header: Component {
        Text {
            id: header
            required property string section
            objectName: "section:" + header.section
            width: header.parent ? header.parent.width : 0
            topPadding: 12
            bottomPadding: 4
            leftPadding: 12
            rightPadding: 12
            text: header.section
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: QB.look.uiFont(11, Font.DemiBold)
            color: QB.text3
        }
    }
}
