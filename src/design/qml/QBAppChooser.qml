pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design

// The installed applications by name and icon, with a filter. A click, or
// Return on the highlighted one, emits chosen(bundleID, name); Escape or
// "Cancel" closes without a choice.
Popup {
    id: root

    required property ApplicationChooserModel apps
    property string heading: "Choose app"
    signal chosen(string bundleID, string name)

    function choose(row) {
        if (row < 0 || row >= list.count)
            return
        root.chosen(root.apps.bundleIDAt(row), root.apps.nameAt(row))
        root.close()
    }

    width: 340
    height: 420
    modal: true
    focus: true
    padding: 12
    // Centred over its parent (the item it was made in, or the window's overlay).
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onAboutToShow: {
        root.apps.reload()
        list.currentIndex = 0
        filter.text = ""
        filter.forceActiveFocus()
    }

    background: Rectangle {
        radius: QB.playful ? 16 : 10
        color: QB.raised
        border.color: QB.line2
        border.width: 1
    }

    component ChooserRow: Rectangle {
        id: chooserRow
        required property int index
        required property string bundleID
        required property string name
        width: ListView.view ? ListView.view.width : 0
        height: 30
        radius: 5
        color: ListView.isCurrentItem ? QB.accent : "transparent"

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 8
            QBAppIcon {
                bundleID: chooserRow.bundleID
                size: 18
            }
            Text {
                Layout.fillWidth: true
                text: chooserRow.name
                textFormat: Text.PlainText
                font: QB.systemFont(13)
                elide: Text.ElideRight
                color: chooserRow.ListView.isCurrentItem ? QB.onAccent : QB.text
            }
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onEntered: chooserRow.ListView.view.currentIndex = chooserRow.index
            onClicked: root.choose(chooserRow.index)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        Text {
            text: root.heading
            textFormat: Text.PlainText
            font: QB.look.uiFont(13, Font.Bold)
            color: QB.text
        }
        QBSearchField {
            id: filter
            objectName: "appFilter"
            Layout.fillWidth: true
            placeholder: "Filter applications"
            accessibleName: "Filter applications"
            onTextChanged: root.apps.query = text
            onSubmitted: root.choose(list.currentIndex)
            Keys.onDownPressed: list.incrementCurrentIndex()
            Keys.onUpPressed: list.decrementCurrentIndex()
        }
        ListView {
            id: list
            objectName: "appList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.apps
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: ChooserRow {}

            Text {
                anchors.centerIn: parent
                visible: list.count === 0
                text: "No applications found"
                textFormat: Text.PlainText
                font: QB.systemFont(12)
                color: QB.text3
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Item {
                Layout.fillWidth: true
            }
            QBButton {
                objectName: "cancelButton"
                text: "Cancel"
                buttonHeight: 26
                onClicked: root.close()
            }
        }
    }
}
