import QtQuick
import Quillbox.Design

// A row of the Shortcuts page: what the hotkey does, its recorder, and a
// button that puts its default back. A combination that could not be
// registered is reported in place of the explanation.
QBRow {
    id: root

    required property ShortcutSetting shortcut
    property string explanation

    subtitle: root.shortcut.registrationError !== "" ? root.shortcut.registrationError : root.explanation
    subtitleColor: root.shortcut.registrationError !== "" ? QB.red : QB.text3

    Row {
        spacing: 8
        QBShortcutRecorder {
            objectName: "recorder_" + root.shortcut.field
            anchors.verticalCenter: parent.verticalCenter
            keys: root.shortcut.keyParts
            recording: root.shortcut.recording
            failed: root.shortcut.registrationError !== ""
            fixedWidth: 150
            idleStroke: QB.line2
            label: root.title
            onRecordingRequested: on => root.shortcut.recording = on
            onRecorded: (keyCode, modifiers) => root.shortcut.record(keyCode, modifiers)
        }
        QBIconButton {
            objectName: "resetButton"
            anchors.verticalCenter: parent.verticalCenter
            symbol: "arrow.counterclockwise"
            size: 24
            iconSize: 13
            help: "Reset to default"
            Accessible.name: "Reset “" + root.title + "” to default"
            focusPolicy: Qt.StrongFocus
            onClicked: root.shortcut.resetToDefault()
        }
    }
}
