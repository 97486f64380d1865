pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Clips
import Quillbox.Design
import Quillbox.Rules

// The newest clips the draft would have matched (at most 50), with their
// masked titles; shown while `check.showMatches` is on. A dialog to a
// screen reader, named by its header.
QBDialog {
    id: root

    required property RuleHistoryCheck check

    objectName: "matchesPopup"
    title: root.check.matchesHeader
    width: 320
    padding: 0
    // Kept inside the window.
    margins: 8
    visible: check.showMatches
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    onClosed: root.check.showMatches = false
    // Takes the keys while open, so that Escape closes it and not the sheet.
    onOpened: root.forceActiveFocus()

    background: Rectangle {
        radius: QB.playful ? 12 : 8
        color: QB.raised
        border.color: QB.line2
        border.width: 1
    }

    ColumnLayout {
        width: root.availableWidth
        spacing: 0

        Text {
            objectName: "matchesHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            leftPadding: 12
            rightPadding: 12
            verticalAlignment: Text.AlignVCenter
            text: root.check.matchesHeader
            textFormat: Text.PlainText
            font: QB.systemFont(12, Font.DemiBold)
            color: QB.text2
        }
        QBHairline {
            Layout.fillWidth: true
        }
        ListView {
            id: list
            objectName: "matchesList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 320)
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            model: root.check.matches
            ScrollBar.vertical: ScrollBar {
                policy: list.contentHeight > list.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
            }
            delegate: RowLayout {
                id: matchRow
                required property string title
                required property string time
                required property string kind
                required property int tileStyle
                required property color tileColor
                required property string tileDetector
                required property string tileThumbnail
                width: list.width
                height: 32
                spacing: 8
                ClipTile {
                    Layout.leftMargin: 12
                    tileStyle: matchRow.tileStyle
                    kind: matchRow.kind
                    swatch: matchRow.tileColor
                    detector: matchRow.tileDetector
                    thumbnail: matchRow.tileThumbnail
                    size: 22
                    iconSize: 11
                }
                Text {
                    Layout.fillWidth: true
                    text: matchRow.title
                    textFormat: Text.PlainText
                    font: QB.systemFont(12)
                    color: QB.text
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                Text {
                    Layout.rightMargin: 12
                    text: matchRow.time
                    textFormat: Text.PlainText
                    font: QB.systemFont(11)
                    color: QB.text3
                }
            }
        }
    }
}
