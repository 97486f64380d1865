import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Detail

// The strip along the bottom of the pane: the widest of the three button
// layouts that fits the width, else the narrowest.
QBBottomBar {
    id: root

    required property DetailViewModel model
    property bool snippetEditorAvailable: false
    property bool transformPickerAvailable: false
    // The layout shown (0, 1 or 2), chosen again whenever the width changes.
    readonly property int density: wide.implicitWidth <= available ? 0
                                 : medium.implicitWidth <= available ? 1 : 2
    readonly property real available: width - 48

    implicitHeight: 60

    Item {
        implicitHeight: 32
        implicitWidth: 0
        Layout.fillWidth: true
        Layout.fillHeight: true

        ActionButtons {
            id: wide
            anchors.fill: parent
            // Hidden layouts keep their widths for the choice (a layout
            // counts the children that are visible themselves). Hidden, they
            // are no Tab stops and a screen reader finds one bar only.
            visible: root.density === 0
            density: 0
            model: root.model
            snippetEditorAvailable: root.snippetEditorAvailable
            transformPickerAvailable: root.transformPickerAvailable
        }
        ActionButtons {
            id: medium
            anchors.fill: parent
            visible: root.density === 1
            density: 1
            model: root.model
            snippetEditorAvailable: root.snippetEditorAvailable
            transformPickerAvailable: root.transformPickerAvailable
        }
        ActionButtons {
            anchors.fill: parent
            visible: root.density === 2
            density: 2
            model: root.model
            snippetEditorAvailable: root.snippetEditorAvailable
            transformPickerAvailable: root.transformPickerAvailable
        }
    }
}
