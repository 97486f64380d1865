import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// A divider of the row menu; `shown` false takes it out.
MenuSeparator {
    property bool shown: true

    visible: shown
    height: shown ? implicitHeight : 0
    topPadding: 4
    bottomPadding: 4
    contentItem: Rectangle {
        implicitWidth: 200
        implicitHeight: 1
        color: QB.line
    }
}
