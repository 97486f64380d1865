pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.History

// Quick Look's text: numbered lines, coloured when the clip is code, made
// only as they come into view. The mouse selects across lines; the list
// scrolls while the pointer is held beyond its edge.
Item {
    id: root

    required property QuickLookViewModel look

    ListView {
        id: lines
        objectName: "quickLookLines"
        anchors.fill: parent
        clip: true
        model: visible ? root.look.lines : null
        topMargin: 16
        bottomMargin: 16
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.HorizontalAndVerticalFlick
        // Widest line built so far: lines are made only as they come into view.
        property real widest: 0
        contentWidth: Math.max(width, widest + 40)
        onModelChanged: widest = 0
        ScrollBar.vertical: ScrollBar { Accessible.name: "Scroll vertically" }
        ScrollBar.horizontal: ScrollBar { Accessible.name: "Scroll horizontally" }

        delegate: Row {
            id: lineRow
            required property int number
            required property string line
            required property string styled
            required property int selectionStart
            required property int selectionEnd
            readonly property alias lineEdit: lineText  // for tests
            x: 20
            spacing: 16
            height: Math.max(21, lineText.implicitHeight)
            onImplicitWidthChanged: lines.widest = Math.max(lines.widest, implicitWidth)

            Text {
                width: root.look.gutterWidth
                anchors.baseline: lineText.baseline
                horizontalAlignment: Text.AlignRight
                text: lineRow.number
                font: QB.monoFont(12)
                color: QB.text3
            }
            // Shows its part of the selection, which the mouse
            // area below makes across lines.
            TextEdit {
                id: lineText
                text: lineRow.styled !== "" ? lineRow.styled : lineRow.line
                textFormat: lineRow.styled !== "" ? TextEdit.RichText : TextEdit.PlainText
                readOnly: true
                activeFocusOnPress: false
                persistentSelection: true
                font: QB.monoFont(12)
                color: QB.text
                selectionColor: QB.accentSoft
                selectedTextColor: QB.text
            }
            // Selecting lays the line out again, which may report
            // changes: select only what differs.
            function showSelection() {
                if (lineText.selectionStart !== selectionStart || lineText.selectionEnd !== selectionEnd)
                    lineText.select(selectionStart, selectionEnd)
            }
            onSelectionStartChanged: showSelection()
            onSelectionEndChanged: showSelection()
            Component.onCompleted: showSelection()
        }

        // The line and column under a point of the list.
        function positionAt(px: real, py: real): var {
            const y = Math.max(contentY + 1, Math.min(py + contentY, contentY + height - 1))
            let row = indexAt(20, y)
            if (row < 0)
                row = py + contentY < originY + topMargin ? 0 : count - 1
            const item = itemAtIndex(row) as Item
            if (!item)
                return {line: row, column: 0}
            // The row's second child: its line (after the number).
            const edit = item.children[1] as TextEdit
            const p = lines.contentItem.mapToItem(edit, px + contentX, py + contentY)
            // Above or below the list: to the start or end of the line.
            if (py + contentY < item.y)
                return {line: row, column: 0}
            if (py + contentY > item.y + item.height)
                return {line: row, column: edit.length}
            return {line: row, column: edit.positionAt(p.x, Math.max(0, Math.min(p.y, edit.height - 1)))}
        }
    }

    MouseArea {
        id: lineSelector
        objectName: "quickLookSelector"
        anchors.fill: lines
        anchors.rightMargin: 12
        anchors.bottomMargin: 12
        visible: lines.visible
        acceptedButtons: Qt.LeftButton
        preventStealing: true
        cursorShape: Qt.IBeamCursor
        property var anchorAt: null
        function extend() {
            const at = lines.positionAt(mouseX, mouseY)
            root.look.lines.select(anchorAt.line, anchorAt.column, at.line, at.column)
        }
        onPressed: mouse => {
            anchorAt = lines.positionAt(mouse.x, mouse.y)
            root.look.lines.clearSelection()
        }
        onPositionChanged: if (pressed && anchorAt) extend()
        onReleased: anchorAt = null
        Timer {
            interval: 30
            repeat: true
            running: lineSelector.pressed && (lineSelector.mouseY < 0 || lineSelector.mouseY > lineSelector.height)
            onTriggered: {
                const step = lineSelector.mouseY < 0 ? lineSelector.mouseY : lineSelector.mouseY - lineSelector.height
                lines.contentY = Math.max(lines.originY - lines.topMargin,
                                          Math.min(lines.contentY + step,
                                                   lines.contentHeight + lines.originY + lines.bottomMargin - lines.height))
                lineSelector.extend()
            }
        }
    }
}
