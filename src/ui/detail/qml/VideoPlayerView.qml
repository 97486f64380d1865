import QtQuick
import QtQml.Models
import QtQuick.Controls.Basic
import QtMultimedia
import Quillbox.Design
import Quillbox.Detail

// A video file played in place with a bar of its own: play and pause, a
// position slider, elapsed and total time, mute. A file that is not there
// gets no player.
Column {
    id: root

    property string filePath
    property bool fileExists: false
    property bool isPlaying: false
    // Seconds, read from the player untyped: its milliseconds are 64-bit
    // integers, a type the linter cannot see.
    readonly property var playerObject: playback.object

    onFilePathChanged: root.isPlaying = false
    readonly property real position: playerObject ? playerObject.position / 1000 : 0
    readonly property real duration: playerObject ? playerObject.duration / 1000 : 0

    // The player exists only for a file that is there.
    Instantiator {
        id: playback
        active: root.fileExists
        delegate: MediaPlayer {
            audioOutput: AudioOutput {}
        }
        onObjectAdded: (index, object) => {
            object.videoOutput = video
            object.source = "file://" + encodeURI(root.filePath)
            object.mediaStatusChanged.connect(root.mediaStatusChanged)
        }
    }

    // At the end: back to the first frame, ready to play again.
    function mediaStatusChanged() {
        if (root.playerObject && root.playerObject.mediaStatus === MediaPlayer.EndOfMedia) {
            root.isPlaying = false
            root.playerObject.position = 0
        }
    }

    Item {
        width: root.width
        height: root.height - bar.height

        QBSpinner {
            anchors.centerIn: parent
            running: !root.fileExists
            visible: running
        }
        Rectangle {
            anchors.fill: parent
            visible: root.fileExists
            radius: 8
            color: "black"
        }
        VideoOutput {
            id: video
            objectName: "video"
            anchors.fill: parent
            anchors.margins: 1
            visible: root.fileExists
            fillMode: VideoOutput.PreserveAspectFit
        }
    }

    Rectangle {
        id: bar
        objectName: "videoControls"
        width: root.width
        height: controls.implicitHeight + 16
        radius: 8
        color: Qt.rgba(QB.field.r, QB.field.g, QB.field.b, 0.6)

        Column {
            id: controls
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 6

            Slider {
                id: slider
                objectName: "videoSlider"
                Accessible.name: "Position"
                width: parent.width
                height: 16
                from: 0
                to: Math.max(root.duration, 0.01)
                value: root.position
                background: Rectangle {
                    x: slider.leftPadding
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    width: slider.availableWidth
                    height: 4
                    radius: 2
                    color: QB.line2
                    Rectangle {
                        width: slider.visualPosition * parent.width
                        height: parent.height
                        radius: 2
                        color: QB.purple
                    }
                }
                handle: Rectangle {
                    x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    width: 12
                    height: 12
                    radius: 6
                    color: QB.knob
                    border.color: QB.line2
                    border.width: 1
                }
                onMoved: {
                    if (root.playerObject)
                        root.playerObject.position = Math.round(value * 1000)
                }
            }
            Item {
                width: parent.width
                height: 28

                Row {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    AbstractButton {
                        id: playPause
                        objectName: "playPauseButton"
                        Accessible.name: root.isPlaying ? "Pause" : "Play"
                        Accessible.onPressAction: if (playPause.enabled) playPause.clicked()
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        height: 28
                        focusPolicy: Qt.TabFocus
                        QBFocusRing {
                            shown: playPause.visualFocus
                        }
                        contentItem: Item {
                            QBSymbol {
                                anchors.centerIn: parent
                                symbol: root.isPlaying ? "pause.fill" : "play.fill"
                                size: 14
                                color: QB.text
                            }
                        }
                        onClicked: {
                            if (!root.playerObject)
                                return
                            if (root.isPlaying)
                                root.playerObject.pause()
                            else
                                root.playerObject.play()
                            root.isPlaying = !root.isPlaying
                        }
                    }
                    Text {
                        objectName: "elapsedTime"
                        anchors.verticalCenter: parent.verticalCenter
                        text: DetailFormat.formatTime(root.position)
                        font: QB.monoFont(11)
                        color: QB.text2
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "/"
                        font: QB.systemFont(11)
                        color: QB.text3
                    }
                    Text {
                        objectName: "totalTime"
                        anchors.verticalCenter: parent.verticalCenter
                        text: DetailFormat.formatTime(root.duration)
                        font: QB.monoFont(11)
                        color: QB.text2
                    }
                }
                AbstractButton {
                    id: muteToggle
                    objectName: "muteButton"
                    Accessible.name: root.playerObject && root.playerObject.audioOutput.muted ? "Unmute" : "Mute"
                    Accessible.onPressAction: if (muteToggle.enabled) muteToggle.clicked()
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    focusPolicy: Qt.TabFocus
                    QBFocusRing {
                        shown: muteToggle.visualFocus
                    }
                    contentItem: Item {
                        QBSymbol {
                            anchors.centerIn: parent
                            symbol: root.playerObject && root.playerObject.audioOutput.muted ? "speaker.slash.fill"
                                                                                             : "speaker.wave.2.fill"
                            size: 12
                            color: QB.text2
                        }
                    }
                    onClicked: {
                        if (root.playerObject)
                            root.playerObject.audioOutput.muted = !root.playerObject.audioOutput.muted
                    }
                }
            }
        }
    }
}
