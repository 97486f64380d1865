import QtQuick
import Quillbox.Design

// The control that shows a hotkey as key caps and records a new one: a
// click starts (or stops) recording, the next combination, or a modifier
// key pressed and released alone, is reported by `recorded`. Escape alone
// cancels. A combination no hotkey may take is refused with a hint, and
// recording goes on. `failed` (a hotkey that could not be registered) turns
// the border red. From the keyboard: Tab reaches it (ringed), Space or Return
// starts recording. `recording` belongs to the caller: the control asks for a
// change with recordingRequested.
Item {
    id: root

    property var keys: []
    property bool recording: false
    property bool failed: false
    // The control's width; 0: as wide as its content.
    property real fixedWidth: 0
    property color idleStroke: QB.line2
    // What the hotkey does, for a screen reader (which hears the keys after it).
    property string label

    signal recordingRequested(bool on)
    signal recorded(int keyCode, int modifiers)

    property bool refusedShown: false

    implicitWidth: fixedWidth > 0 ? fixedWidth : Math.max(content.implicitWidth, prompt.implicitWidth) + 16
    implicitHeight: 28
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: root.label !== "" ? root.label : content.keys.join("+")
    Accessible.onPressAction: root.recordingRequested(!root.recording)
    Accessible.description: root.recording ? prompt.text : content.keys.join("+")
    Keys.onPressed: event => {
        if (!root.recording && event.modifiers === Qt.NoModifier
                && [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter].includes(event.key)) {
            root.recordingRequested(true)
            event.accepted = true
        }
    }

    ShortcutRecorderHelper {
        id: helper
        objectName: "helper"
        anchors.fill: parent
        recording: root.recording
        onRecorded: (keyCode, modifiers) => root.recorded(keyCode, modifiers)
        onCancelled: root.recordingRequested(false)
        onLeftScreen: root.recordingRequested(false)
        onRefused: {
            root.refusedShown = true
            refusedTimer.restart()
        }
        onRecordingChanged: root.refusedShown = false
    }

    Timer {
        id: refusedTimer
        interval: 2000
        onTriggered: root.refusedShown = false
    }

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 10 : 6
        color: root.recording ? QB.accentSoft : QB.raised
        border.color: root.recording ? QB.accent : root.failed ? QB.red : root.idleStroke
        border.width: 1
    }

    QBKeys {
        id: content
        objectName: "keys"
        anchors.centerIn: parent
        visible: !root.recording
        keys: root.keys
        spacing: 4
    }

    Text {
        id: prompt
        objectName: "prompt"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        visible: root.recording
        text: root.refusedShown ? "Add Ctrl, Alt or Super" : "Press new shortcut…"
        font: QB.systemFont(12, Font.Medium)
        color: root.refusedShown ? QB.red : QB.accentText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        maximumLineCount: 1
        textFormat: Text.PlainText
    }

    // The helper holds the focus while it records and keeps it afterwards.
    QBFocusRing {
        shown: root.activeFocus || helper.activeFocus
        cornerRadius: QB.playful ? 10 : 6
    }

    MouseArea {
        objectName: "clickArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.recordingRequested(!root.recording)
    }
}
