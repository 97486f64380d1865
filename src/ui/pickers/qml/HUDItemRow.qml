import QtQuick
import QtQuick.Layouts
import Quillbox.Clips
import Quillbox.Design

// One clip in the quick-paste panel: its tile, the title with the query
// highlighted, where the query matched when the title does not show it, and
// the meta line; the selected row is tinted and shows Enter.
Rectangle {
    id: row

    required property int index
    required property string title
    required property var titleHighlights
    required property string matchContext
    required property var matchContextHighlights
    required property string meta
    required property string kind
    required property int tileStyle
    required property color tileColor
    required property string tileDetector
    required property string tileThumbnail
    required property bool isSelected

    signal pointerMoved(point position)
    signal clicked()

    objectName: "hudRow" + index
    implicitHeight: layout.implicitHeight + 16
    radius: QB.playful ? 14 : 8
    color: isSelected ? QB.accentSoft : "transparent"
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.onPressAction: row.clicked()

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 10

        ClipTile {
            Layout.alignment: Qt.AlignTop
            size: 24
            iconSize: 13
            tileStyle: row.tileStyle
            kind: row.kind
            swatch: row.tileColor
            detector: row.tileDetector
            thumbnail: row.tileThumbnail
            thumbnailRadius: QB.playful ? 10 : 6
            thumbnailBorder: false
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            spacing: 2

            HighlightedText {
                objectName: "title"
                Layout.fillWidth: true
                Layout.minimumHeight: 17
                text: row.title
                highlights: row.titleHighlights
                font: QB.systemFont(12)
                color: QB.text
                highlightColor: QB.accentText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            HighlightedText {
                objectName: "matchContext"
                visible: row.matchContext !== ""
                Layout.fillWidth: true
                Layout.minimumHeight: 17
                text: row.matchContext
                highlights: row.matchContextHighlights
                font: QB.systemFont(12)
                color: QB.text
                highlightColor: QB.accentText
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Text {
                objectName: "meta"
                Layout.fillWidth: true
                text: row.meta
                textFormat: Text.PlainText
                font: QB.systemFont(10)
                color: QB.text3
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        QBKeycap {
            Layout.alignment: Qt.AlignTop
            visible: row.isSelected
            label: "Enter"
            size: 11
            keyHeight: 18
        }
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPositionChanged: mouse => row.pointerMoved(mapToGlobal(mouse.x, mouse.y))
        onEntered: row.pointerMoved(mapToGlobal(mouseX, mouseY))
        onClicked: row.clicked()
    }
}
