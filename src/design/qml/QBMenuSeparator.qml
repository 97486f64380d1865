import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design

// A divider between groups of a QBMenu; `shown` false takes it out.
MenuSeparator {
    property bool shown: true

    visible: shown
    height: shown ? implicitHeight : 0
    topPadding: 4
    bottomPadding: 4
    contentItem: Rectangle {
        implicitWidth: 180
        implicitHeight: 1
        color: QB.line
    }
}
