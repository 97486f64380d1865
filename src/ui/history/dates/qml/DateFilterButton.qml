import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.History

// The toolbar's date filter button: the range in force ("Any date", "Last 7
// days", …); drawn in the accent colours while a range is set or the picker
// is open. A press opens or closes the picker.
T.AbstractButton {
    id: control

    required property HistoryFilterBar model
    readonly property bool hasRange: control.model.hasDateRange
    readonly property bool active: hasRange || control.model.showDatePicker
    readonly property color foreground: active ? QB.accentText : QB.text2
    readonly property alias popup: popup

    implicitWidth: contentItem.implicitWidth + 20
    implicitHeight: 28
    focusPolicy: Qt.TabFocus
    Accessible.onPressAction: control.clicked()
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()

    QBFocusRing {
        shown: control.visualFocus
    }
    Accessible.name: "Date filter: " + control.model.dateLabel

    contentItem: Item {
        // The row's size (an id here would make the deferred item immediate).
        implicitWidth: children[0].implicitWidth
        implicitHeight: children[0].implicitHeight
        Row {
            anchors.centerIn: parent
            spacing: 6
            opacity: control.pressed ? 0.7 : 1

            QBSymbol {
                anchors.verticalCenter: parent.verticalCenter
                symbol: "calendar"
                size: 12
                color: control.foreground
            }
            Text {
                objectName: "dateLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: control.model.dateLabel
                font: QB.systemFont(12, Font.Medium)
                color: control.foreground
            }
            QBSymbol {
                objectName: "dateChevron"
                anchors.verticalCenter: parent.verticalCenter
                symbol: control.model.showDatePicker ? "chevron.up" : "chevron.down"
                size: 8
                color: control.hasRange ? QB.accentText : QB.text3
            }
        }
    }

    background: Rectangle {
        objectName: "dateButtonBackground"
        radius: QB.playful ? 10 : 6
        color: control.active ? QB.accentSoft : "transparent"
        border.color: control.active ? QB.accentLine : QB.line2
        border.width: QB.playful ? 1.5 : 1
    }

    onClicked: control.model.showDatePicker = !control.model.showDatePicker

    // Closed, the keys are back on the button.
    QBFocusReturn {
        popup: popup
    }

    // The picker, below the button while the window asks for it; a click
    // elsewhere closes it without writing anything.
    // A dialog to a screen reader, named. Its calendar is made the first
    // time it opens.
    QBDialog {
        id: popup
        objectName: "datePickerPopup"
        title: "Date range"
        y: control.height + 6
        padding: 0
        focus: true
        closePolicy: Popup.CloseOnPressOutsideParent
        visible: control.model.showDatePicker
        onAboutToShow: {
            const picker = popup.contentItem as Loader
            if (picker.status === Loader.Null)
                picker.setSource(Qt.resolvedUrl("ModernCalendarView.qml"),
                                 {"objectName": "datePicker", "model": control.model.datePicker, "focus": true})
        }
        // Opened while the toolbar is itself being made, the calendar is made
        // a slice at a time too: the keys go to it once both are there.
        onOpened: popup.focusPicker()
        function focusPicker() {
            const picker = (popup.contentItem as Loader).item as ModernCalendarView
            if (picker && popup.opened)
                picker.focusStart()
        }
        onClosed: control.model.showDatePicker = false

        background: Item {}
        contentItem: Loader {
            focus: true
            onLoaded: {
                (item as ModernCalendarView).cornerRadius = Qt.binding(() => QB.playful ? 16 : 10)
                popup.focusPicker()
            }
        }
    }
}
