pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Onboarding

// The shortcut step's block: the main hotkey as large key caps and a status
// pill. While a new hotkey is recorded the caps are dimmed and the recorder
// behind them takes the keys, with the global hotkeys at rest; leaving the
// step ends that, coming back starts it again.
Column {
    id: root

    required property WelcomeViewModel model
    property bool refusedShown: false
    // The control that started the recording takes the keys (and shows its
    // ring) again once it ends.
    property Item focusBefore: null
    property bool ringBefore: false

    Item { width: 1; height: 32 }
    OnboardingCard {
        width: root.width
        topPadding: 28
        bottomPadding: 28
        leadingPadding: 24
        trailingPadding: 24
        Column {
            width: parent.width
            spacing: 16

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: caps.implicitWidth
                height: caps.implicitHeight

                ShortcutRecorderHelper {
                    id: recorder
                    objectName: "recorder"
                    width: 1
                    height: 1
                    recording: root.model.isRecordingShortcut
                    onRecorded: (keyCode, modifiers) => root.model.recordShortcut(keyCode, modifiers)
                    onCancelled: root.model.isRecordingShortcut = false
                    onLeftScreen: root.model.isRecordingShortcut = false
                    onRefused: {
                        root.refusedShown = true
                        refusedTimer.restart()
                    }
                    onRecordingChanged: {
                        root.refusedShown = false
                        if (recording) {
                            root.focusBefore = root.Window.activeFocusItem
                            const control = root.focusBefore as T.Control
                            root.ringBefore = !!control && control.visualFocus
                        } else {
                            const back = root.focusBefore
                            root.focusBefore = null
                            // Ringed again only when the keys had brought it there.
                            if (recorder.activeFocus && back && back.visible && back.enabled)
                                back.forceActiveFocus(root.ringBefore ? Qt.TabFocusReason : Qt.OtherFocusReason)
                        }
                    }
                }
                Row {
                    id: caps
                    objectName: "keycaps"
                    spacing: 8
                    opacity: root.model.isRecordingShortcut ? 0.4 : 1.0
                    Repeater {
                        model: root.model.shortcutKeys
                        BigKeycap {
                            required property string modelData
                            label: modelData
                        }
                    }
                }
            }

            StatusPill {
                objectName: "statusPill"
                anchors.horizontalCenter: parent.horizontalCenter
                // Recording, not tried yet, tried, a refused combination, a
                // combination that could not be registered.
                readonly property int state: root.model.isRecordingShortcut ? (root.refusedShown ? 3 : 0)
                                           : root.model.shortcutError !== "" ? 4
                                           : !root.model.shortcutTried ? 1 : 2
                symbol: ["keyboard", "hand.point.up.left", "checkmark.circle.fill", "keyboard", "keyboard"][state]
                text: ["Press your new shortcut…", "Try it now from any app.",
                       "Got it. You just opened Quillbox.", "Add Ctrl, Alt or Super", root.model.shortcutError][state]
                fg: [QB.accentText, QB.text2, QB.green, QB.red, QB.red][state]
                color: [QB.accentSoft, QB.field, QB.greenSoft, QB.redSoft, QB.redSoft][state]
            }
        }
    }

    Timer {
        id: refusedTimer
        interval: 2000
        onTriggered: root.refusedShown = false
    }
}
