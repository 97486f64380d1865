import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// The bottom bar of a sheet: a hairline over its top edge and its children
// in one row, padded 20 at the sides and 12 above and below. It shows the
// sheet's own background (QB.win), so the sheet's corners stay round.
Rectangle {
    id: root

    default property alias content: row.data

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth + 40
    implicitHeight: row.implicitHeight + 24
    color: "transparent"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.topMargin: 12
        anchors.bottomMargin: 12
        spacing: 8
    }
    QBHairline {
        anchors.top: parent.top
        width: parent.width
    }
}
