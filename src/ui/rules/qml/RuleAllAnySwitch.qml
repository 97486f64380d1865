pragma ComponentBehavior: Bound

import QtQuick
import Quillbox.Design

// "All" or "Any" of the conditions, as two segments; a click (or Space on
// a segment that Tab reached) emits picked(value) with true for "All". A
// screen reader reads `label` and each segment as a tab, selected as drawn.
Rectangle {
    id: root

    property bool matchAll: true
    property string label
    signal picked(bool value)

    Accessible.role: Accessible.PageTabList
    Accessible.name: root.label

    implicitWidth: row.implicitWidth + 4
    implicitHeight: 24
    radius: QB.playful ? 10 : 6
    color: QB.field

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2

        Repeater {
            model: [true, false]
            delegate: Rectangle {
                id: segment
                required property bool modelData
                readonly property bool selected: modelData === root.matchAll

                objectName: modelData ? "all" : "any"
                implicitWidth: label.implicitWidth + 20
                implicitHeight: 20
                width: implicitWidth
                height: implicitHeight
                radius: 5
                color: selected ? QB.raised : "transparent"
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.name: label.text
                Accessible.selectable: true
                Accessible.selected: segment.selected
                Keys.onSpacePressed: root.picked(segment.modelData)
                Accessible.onPressAction: root.picked(segment.modelData)
                Keys.onReturnPressed: root.picked(segment.modelData)
                Keys.onEnterPressed: root.picked(segment.modelData)

                QBFocusRing {
                    shown: segment.activeFocus
                    cornerRadius: 5
                }

                Text {
                    id: label
                    anchors.centerIn: parent
                    text: segment.modelData ? "All" : "Any"
                    textFormat: Text.PlainText
                    font: QB.look.uiFont(12, segment.selected ? Font.DemiBold : Font.Medium)
                    color: segment.selected ? QB.text : QB.text2
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.picked(segment.modelData)
                }
            }
        }
    }
}
