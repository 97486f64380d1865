pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Themes

// Edits one colour: saturation and brightness in a square, hue on a slider,
// hex text, a colour from the screen or one of the theme's own colours.
// Every change is written through at once. Each part is a Tab stop: the
// arrows move the square's knob and the hue (Shift: in larger steps), Space
// or Return presses a button; Return in the hex field applies it and closes
// the popover. A screen reader reads the hue in degrees and the square's
// saturation (with its brightness as the description) in percent.
Item {
    id: root

    required property ThemeColorPopoverModel model
    // The screen sampler is there (the desktop allows a screen grab).
    property bool canSample: true
    signal closeRequested
    signal sampleRequested

    implicitWidth: 240
    implicitHeight: column.implicitHeight + 24
    readonly property real r: QB.playful ? 10 : 6

    // Space or Return on one of its buttons.
    function pressKeys(event: var, action: var) {
        if (event.modifiers === Qt.NoModifier
                && [Qt.Key_Space, Qt.Key_Return, Qt.Key_Enter].includes(event.key)) {
            event.accepted = true
            action()
        }
    }
    // The hex field takes the keys when the popover opens.
    function focusHex() {
        hexField.forceActiveFocus(Qt.TabFocusReason)
        hexField.selectAll()
    }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: 216
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: root.model.title
                font: QB.look.uiFont(12, Font.DemiBold)
                color: QB.text
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
            Item {
                id: closeButton
                objectName: "closeButton"
                implicitWidth: 16
                implicitHeight: 16
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "Close"
                Accessible.onPressAction: root.closeRequested()
                Keys.onPressed: event => root.pressKeys(event, root.closeRequested)
                QBSymbol {
                    anchors.centerIn: parent
                    symbol: "xmark"
                    size: 10
                    color: QB.text3
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.closeRequested()
                }
                QBFocusRing {
                    shown: closeButton.activeFocus
                    inset: 2
                    cornerRadius: 4
                }
            }
        }

        // Saturation (across) and brightness (up) of the chosen hue.
        Rectangle {
            id: square
            objectName: "saturationBrightness"
            Layout.fillWidth: true
            Layout.preferredHeight: 130
            radius: 6
            color: root.model.hueColor
            activeFocusOnTab: true
            // What a screen reader reads as the slider's value (Left and Right move it).
            readonly property int value: Math.round(root.model.sat * 100)
            readonly property int minimumValue: 0
            readonly property int maximumValue: 100
            readonly property int stepSize: 2
            Accessible.role: Accessible.Slider
            Accessible.name: "Saturation and brightness"
            Accessible.description: "Saturation " + value + " %, brightness " + Math.round(root.model.bri * 100) + " %"
            Accessible.onIncreaseAction: root.model.nudgeSquare(0.02, 0)
            Accessible.onDecreaseAction: root.model.nudgeSquare(-0.02, 0)
            Keys.onPressed: event => {
                const step = (event.modifiers & Qt.ShiftModifier) ? 0.1 : 0.02
                const moves = {[Qt.Key_Left]: [-step, 0], [Qt.Key_Right]: [step, 0],
                               [Qt.Key_Up]: [0, step], [Qt.Key_Down]: [0, -step]}
                const by = moves[event.key]
                if (by) {
                    root.model.nudgeSquare(by[0], by[1])
                    event.accepted = true
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 6
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "white" }
                    GradientStop { position: 1; color: "#00ffffff" }
                }
            }
            Rectangle {
                anchors.fill: parent
                radius: 6
                gradient: Gradient {
                    GradientStop { position: 0; color: "#00000000" }
                    GradientStop { position: 1; color: "black" }
                }
            }
            Rectangle {
                x: root.model.sat * square.width - 7
                y: (1 - root.model.bri) * square.height - 7
                width: 14
                height: 14
                radius: 7
                color: "transparent"
                border.color: "white"
                border.width: 2
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => root.model.dragSquare(mouse.x, mouse.y, width, height)
                onPositionChanged: mouse => root.model.dragSquare(mouse.x, mouse.y, width, height)
            }
            // Inside the square, which clips what it holds.
            QBFocusRing {
                shown: square.activeFocus
                inset: -1
                cornerRadius: 6
            }
        }

        // Hue.
        Item {
            id: slider
            objectName: "hueSlider"
            Layout.fillWidth: true
            Layout.preferredHeight: 14
            activeFocusOnTab: true
            // What a screen reader reads as the slider's value, in degrees.
            readonly property int value: Math.round(root.model.hue * 360)
            readonly property int minimumValue: 0
            readonly property int maximumValue: 360
            readonly property int stepSize: 4
            Accessible.role: Accessible.Slider
            Accessible.name: "Hue"
            Accessible.onIncreaseAction: root.model.nudgeHue(0.01)
            Accessible.onDecreaseAction: root.model.nudgeHue(-0.01)
            Keys.onPressed: event => {
                const step = (event.modifiers & Qt.ShiftModifier) ? 0.05 : 0.01
                if (event.key === Qt.Key_Left || event.key === Qt.Key_Down) {
                    root.model.nudgeHue(-step)
                    event.accepted = true
                } else if (event.key === Qt.Key_Right || event.key === Qt.Key_Up) {
                    root.model.nudgeHue(step)
                    event.accepted = true
                }
            }
            QBFocusRing {
                shown: slider.activeFocus
                cornerRadius: 7
            }
            Rectangle {
                anchors.fill: parent
                radius: 7
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#ff0000" }
                    GradientStop { position: 1 / 6; color: "#ffff00" }
                    GradientStop { position: 2 / 6; color: "#00ff00" }
                    GradientStop { position: 3 / 6; color: "#00ffff" }
                    GradientStop { position: 4 / 6; color: "#0000ff" }
                    GradientStop { position: 5 / 6; color: "#ff00ff" }
                    GradientStop { position: 1; color: "#ff0000" }
                }
            }
            Rectangle {
                x: root.model.hue * (slider.width - 14)
                width: 14
                height: 14
                radius: 7
                color: root.model.hueColor
                border.color: "white"
                border.width: 2
            }
            MouseArea {
                anchors.fill: parent
                preventStealing: true
                onPressed: mouse => root.model.dragHue(mouse.x, width)
                onPositionChanged: mouse => root.model.dragHue(mouse.x, width)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                id: sampler
                objectName: "samplerButton"
                visible: root.canSample
                implicitWidth: 28
                implicitHeight: 28
                radius: root.r
                color: QB.raised
                border.color: QB.line2
                border.width: QB.playful ? 1.5 : 1
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "Pick a color from the screen"
                Accessible.onPressAction: root.sampleRequested()
                Keys.onPressed: event => root.pressKeys(event, root.sampleRequested)
                QBFocusRing {
                    shown: sampler.activeFocus
                    cornerRadius: root.r
                }
                QBSymbol {
                    anchors.centerIn: parent
                    symbol: "eyedropper"
                    size: 12
                    color: QB.text2
                }
                MouseArea {
                    id: samplerArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: root.sampleRequested()
                }
                QBToolTip {
                    shown: samplerArea.containsMouse
                    text: "Pick a color from the screen"
                    delay: 800
                }
            }
            Rectangle {
                objectName: "currentSwatch"
                implicitWidth: 28
                implicitHeight: 28
                radius: root.r
                color: root.model.color
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 28
                radius: root.r
                color: QB.raised
                border.color: root.model.hexValid ? QB.accent : QB.red
                border.width: 1.5
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 6
                    Text {
                        text: "Hex"
                        font: QB.systemFont(11)
                        color: QB.text3
                        textFormat: Text.PlainText
                    }
                    TextInput {
                        id: hexField
                        objectName: "hexField"
                        Layout.fillWidth: true
                        text: root.model.hexText
                        font: QB.monoFont(12)
                        color: QB.text
                        selectByMouse: true
                        clip: true
                        activeFocusOnTab: true
                        Accessible.role: Accessible.EditableText
                        Accessible.name: "Hex"
                        onTextEdited: root.model.hexText = text
                        // Return applies the colour and closes the popover (a bad
                        // code stays, with the error below).
                        onAccepted: {
                            root.model.commitHex()
                            if (root.model.hexValid)
                                root.closeRequested()
                        }
                        Text {
                            visible: hexField.text === ""
                            text: "#RRGGBB"
                            font: hexField.font
                            color: QB.text3
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }

        Text {
            objectName: "hexError"
            visible: !root.model.hexValid
            text: "Use a hex color like #0E8C9A."
            font: QB.systemFont(11)
            color: QB.red
            textFormat: Text.PlainText
        }

        Text {
            visible: suggestions.count > 0
            text: "From this theme"
            font: QB.systemFont(11)
            color: QB.text3
            textFormat: Text.PlainText
        }
        Row {
            visible: suggestions.count > 0
            spacing: 6
            Repeater {
                id: suggestions
                model: root.model.suggestions
                Rectangle {
                    id: chip
                    objectName: "suggestion-" + chip.index
                    required property int index
                    required property color swatch
                    required property string hex
                    required property bool current
                    width: 18
                    height: 18
                    radius: 9
                    color: chip.swatch
                    // The rim shows a swatch as dark (or as light) as the popover.
                    border.color: chip.current ? QB.text : QB.dark ? Qt.rgba(1, 1, 1, 0.35) : Qt.rgba(0, 0, 0, 0.12)
                    border.width: chip.current ? 2 : 1
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: chip.hex
                    Accessible.onPressAction: root.model.chooseSuggestion(chip.index)
                    Keys.onPressed: event => root.pressKeys(event, () => root.model.chooseSuggestion(chip.index))
                    QBFocusRing {
                        shown: chip.activeFocus
                        cornerRadius: 9
                    }
                    MouseArea {
                        id: swatchArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: root.model.chooseSuggestion(chip.index)
                    }
                    QBToolTip {
                        shown: swatchArea.containsMouse
                        text: chip.hex
                    }
                }
            }
        }
    }
}
