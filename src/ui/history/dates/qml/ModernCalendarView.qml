pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.History

// The date-range picker (466 wide): quick ranges on the left, the month grid
// with its activity dots on the right, Clear, Cancel and Apply below. The
// range lives in the picker until Apply; Escape cancels, Return applies.
// From the keys: the quick ranges are Tab stops (Up and Down go between
// them), the month arrows too, and the grid is one stop whose arrows move
// by a day or a week (into the next month as well); Space picks the range or
// the day, Return applies (on a button: presses it).
FocusScope {
    id: root

    required property DateRangePickerModel model
    // Rounded, with a border, when it stands alone in a popover.
    property real cornerRadius: 0

    implicitWidth: 466
    implicitHeight: 392 + bottomBar.implicitHeight
    width: implicitWidth
    height: implicitHeight
    focus: true

    // The grid's day that Tab reaches (and the arrows move).
    property int gridFocus: 0

    // The picker opened: the keys start on the quick range in force (else the first).
    function focusStart() {
        root.gridFocus = root.model.gridFocusPosition()
        const rows = quickRows.count
        for (let i = 0; i < rows; ++i) {
            const row = quickRows.itemAt(i)
            if (row && row.active) {
                row.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
        if (rows > 0)
            quickRows.itemAt(0).forceActiveFocus(Qt.TabFocusReason)
    }
    // The arrows on the grid.
    function moveInGrid(from: int, days: int) {
        root.gridFocus = root.model.moveInGrid(from, days)
        focusGridLater.restart()
    }
    // Another month rebuilds the grid's cells: the keys go on once they are made.
    Timer {
        id: focusGridLater
        interval: 0
        onTriggered: {
            const cell = dayCells.itemAt(root.gridFocus)
            if (cell)
                cell.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Escape) {
            root.model.cancel()
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            root.model.apply()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        color: QB.raised
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 392
            spacing: 0

            // Quick ranges.
            Item {
                objectName: "quickRanges"
                Layout.preferredWidth: 168
                Layout.fillHeight: true

                // Rounded at the picker's top-left corner only.
                Rectangle {
                    anchors.fill: parent
                    radius: root.cornerRadius
                    color: QB.side
                }
                Rectangle {
                    x: parent.width / 2
                    width: parent.width / 2
                    height: parent.height
                    color: QB.side
                }
                Rectangle {
                    y: parent.height / 2
                    width: parent.width
                    height: parent.height / 2
                    color: QB.side
                }

                Column {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    anchors.topMargin: 14
                    anchors.bottomMargin: 14
                    spacing: 2

                    Text {
                        leftPadding: 10
                        rightPadding: 10
                        bottomPadding: 2
                        text: "Quick ranges"
                        font: QB.look.uiFont(11, Font.DemiBold)
                        color: QB.text3
                    }
                    Repeater {
                        id: quickRows
                        model: root.model.quickRanges
                        delegate: QuickRangeRow {}
                    }
                }
                QBHairline {
                    vertical: true
                    anchors.right: parent.right
                }
            }

            // Header, month, grid and legend.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.topMargin: 14
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 12
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        objectName: "rangeTitle"
                        Layout.fillWidth: true
                        text: root.model.rangeTitle
                        font: QB.look.uiFont(15, Font.Bold)
                        color: QB.text
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Text {
                        objectName: "rangeSubtitle"
                        Layout.fillWidth: true
                        text: root.model.rangeSubtitle
                        font: QB.systemFont(12)
                        color: QB.text2
                        elide: Text.ElideRight
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        objectName: "monthTitle"
                        text: root.model.monthTitle
                        font: QB.look.uiFont(13, Font.DemiBold)
                        color: QB.text
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    QBIconButton {
                        objectName: "previousMonth"
                        symbol: "chevron.left"
                        size: 28
                        iconSize: 12
                        help: "Previous month"
                        onClicked: root.model.changeMonth(-1)
                    }
                    QBIconButton {
                        objectName: "nextMonth"
                        symbol: "chevron.right"
                        size: 28
                        iconSize: 12
                        help: "Next month"
                        onClicked: root.model.changeMonth(1)
                    }
                }

                Column {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 2

                    Row {
                        spacing: 2
                        Repeater {
                            model: root.model.weekdaySymbols
                            delegate: Text {
                                required property string modelData
                                width: 36
                                horizontalAlignment: Text.AlignHCenter
                                text: modelData
                                font: QB.systemFont(11, Font.DemiBold)
                                color: QB.text3
                            }
                        }
                    }
                    Grid {
                        objectName: "dayGrid"
                        // One Tab stop; the arrows go between its days.
                        Accessible.role: Accessible.Table
                        Accessible.name: root.model.monthTitle
                        columns: 7
                        rowSpacing: 2
                        columnSpacing: 2
                        Repeater {
                            id: dayCells
                            model: root.model.days
                            delegate: DayCell {}
                        }
                    }
                }

                Row {
                    spacing: 5
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Fewer"
                        font: QB.systemFont(11)
                        color: QB.text3
                    }
                    Repeater {
                        model: 3
                        delegate: Rectangle {
                            required property int index
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: index === 0 ? QB.accentLine : QB.accent
                            opacity: index === 1 ? 0.6 : 1
                        }
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "More copies"
                        font: QB.systemFont(11)
                        color: QB.text3
                    }
                }
                Item {
                    Layout.fillHeight: true
                }
            }
        }

        Item {
            id: bottomBar
            Layout.fillWidth: true
            implicitHeight: 48

            QBHairline {
                anchors.top: parent.top
            }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 10
                anchors.bottomMargin: 10
                spacing: 8

                QBButton {
                    objectName: "clearButton"
                    kind: QBButton.Ghost
                    buttonHeight: 28
                    hPadding: 12
                    font: QB.look.uiFont(12, Font.Medium)
                    text: "Clear"
                    enabled: root.model.canClear
                    opacity: enabled ? 1 : 0.5
                    onClicked: root.model.clear()
                }
                Item {
                    Layout.fillWidth: true
                }
                QBButton {
                    objectName: "cancelButton"
                    kind: QBButton.Secondary
                    buttonHeight: 28
                    hPadding: 12
                    font: QB.look.uiFont(12, Font.Medium)
                    text: "Cancel"
                    onClicked: root.model.cancel()
                }
                QBButton {
                    objectName: "applyButton"
                    kind: QBButton.Primary
                    buttonHeight: 28
                    hPadding: 14
                    font: QB.look.uiFont(12, Font.Medium)
                    text: "Apply"
                    enabled: root.model.canApply
                    opacity: enabled ? 1 : 0.5
                    onClicked: root.model.apply()
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: root.cornerRadius > 0
        radius: root.cornerRadius
        color: "transparent"
        border.color: QB.line2
        border.width: QB.playful ? 1.5 : 1
    }

    // One quick range: highlighted and ticked while it equals the range.
    component QuickRangeRow: T.AbstractButton {
        id: quick
        required property string modelData
        readonly property bool active: root.model.activeQuickRange === modelData

        objectName: "quickRange " + modelData
        width: parent ? parent.width : 0
        height: 28
        leftPadding: 10
        rightPadding: 10
        focusPolicy: Qt.TabFocus
        hoverEnabled: true
        text: modelData
        Accessible.name: modelData
        Accessible.checkable: true
        Accessible.checked: quick.active
        Accessible.onPressAction: quick.clicked()
        Keys.onPressed: event => {
            if (event.modifiers !== Qt.NoModifier)
                return
            if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                event.accepted = true
                const next = quick.nextItemInFocusChain(event.key === Qt.Key_Down)
                if (next && next.objectName.startsWith("quickRange "))
                    next.forceActiveFocus(event.key === Qt.Key_Down ? Qt.TabFocusReason : Qt.BacktabFocusReason)
            }
        }
        QBFocusRing {
            shown: quick.visualFocus
            inset: 0
            cornerRadius: QB.playful ? 10 : 6
        }

        contentItem: RowLayout {
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: quick.text
                font: QB.systemFont(13, quick.active ? Font.DemiBold : Font.Normal)
                color: quick.active ? QB.accentText : QB.text
                elide: Text.ElideRight
            }
            QBSymbol {
                visible: quick.active
                symbol: "checkmark"
                size: 10
                color: QB.accentText
            }
        }
        background: Rectangle {
            radius: QB.playful ? 10 : 6
            color: quick.active ? QB.accentSoft : quick.hovered ? QB.field : "transparent"
        }
        onClicked: root.model.applyQuickRange(modelData)
    }

    // One day of the grid: its number over its activity dot.
    component DayCell: T.AbstractButton {
        id: cell
        required property int index
        required property int dayNumber
        required property bool isSelected
        required property bool isInRange
        required property bool isInMonth
        required property bool isFuture
        required property int level
        required property string help
        required property string spoken

        objectName: "day" + index
        width: 36
        height: 34
        enabled: !isFuture
        focusPolicy: index === root.gridFocus ? Qt.TabFocus : Qt.NoFocus
        hoverEnabled: true
        Accessible.name: cell.spoken
        Accessible.checkable: true
        Accessible.checked: cell.isSelected
        Accessible.onPressAction: cell.clicked()
        Keys.onPressed: event => {
            if (event.modifiers !== Qt.NoModifier)
                return
            const moves = {[Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7}
            if (moves[event.key] !== undefined) {
                event.accepted = true
                root.moveInGrid(cell.index, moves[event.key])
            }
        }
        onActiveFocusChanged: if (activeFocus) root.gridFocus = cell.index
        QBFocusRing {
            shown: cell.activeFocus
            inset: 1
            cornerRadius: 7
        }
        QBToolTip {
            shown: cell.hovered && cell.help !== ""
            text: cell.help
        }

        contentItem: Item {
            Column {
                anchors.centerIn: parent
                spacing: 3
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: cell.dayNumber
                    font: QB.systemFont(12, cell.isSelected ? Font.DemiBold : Font.Normal)
                    color: cell.isSelected ? QB.onAccent
                         : cell.isFuture ? QB.line2
                         : (cell.isInRange || cell.isInMonth) ? QB.text : QB.text3
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 4
                    height: 4
                    radius: 2
                    color: cell.level === 0 || cell.isFuture ? "transparent"
                         : cell.isSelected ? QB.onAccent
                         : cell.level === 1 ? QB.accentLine
                         : cell.level === 2 ? Qt.rgba(QB.accent.r, QB.accent.g, QB.accent.b, 0.6)
                         : QB.accent
                }
            }
        }
        background: Rectangle {
            radius: 7
            color: cell.isSelected ? QB.accent
                 : cell.isInRange ? QB.accentSoft
                 : cell.hovered && cell.enabled ? QB.field : "transparent"
        }
        onClicked: root.model.selectGridDay(cell.index)
    }
}
