import QtQuick
import QtQuick.Shapes
import Quillbox.Design
import Quillbox.Detail

// The page preview stored with a link: its picture (or a dark panel with the
// site and title when there is none that decodes), the site line and the
// description. It only shows; opening is the title block's.
Item {
    id: root

    required property DetailPreviewModel preview
    // The colour the card stands on, which its rounded corners show.
    property color backdrop: QB.raised
    readonly property bool showsPlaceholder: root.preview.linkImageState !== DetailStates.PictureReady
                                             && root.preview.linkImageState !== DetailStates.PictureLoading

    implicitHeight: 180 + textArea.implicitHeight

    Rectangle {
        id: card
        anchors.fill: parent
        radius: QB.playful ? 16 : 10
        color: QB.content
    }

    // Picture and placeholder, clipped to the card's rounded top.
    Item {
        id: imageArea
        width: parent.width
        height: 180
        clip: true

        Shape {
            objectName: "placeholderPanel"
            anchors.fill: parent
            visible: root.showsPlaceholder
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0
                    y1: 0
                    x2: imageArea.width
                    y2: imageArea.height
                    GradientStop { position: 0.0; color: "#1F2430" }
                    GradientStop { position: 1.0; color: "#11141B" }
                }
                startX: 0
                startY: 0
                PathLine { x: imageArea.width; y: 0 }
                PathLine { x: imageArea.width; y: imageArea.height }
                PathLine { x: 0; y: imageArea.height }
                PathLine { x: 0; y: 0 }
            }
        }
        Image {
            objectName: "linkImage"
            anchors.fill: parent
            visible: root.preview.linkImageState === DetailStates.PictureReady
            source: root.preview.linkImageSource
            fillMode: Image.PreserveAspectCrop
            cache: false
        }
        Column {
            objectName: "linkPlaceholder"
            visible: root.showsPlaceholder
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            anchors.bottomMargin: 22
            spacing: 6
            Row {
                spacing: 6
                QBSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: "globe"
                    size: 12
                    color: "#9FB8F5"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.preview.linkHost
                    font: QB.systemFont(12, Font.DemiBold)
                    color: "#9FB8F5"
                    textFormat: Text.PlainText
                }
            }
            Text {
                objectName: "placeholderTitle"
                width: parent.width
                text: root.preview.linkTitle
                font.family: QB.playful ? QB.fredoka(24, Font.Bold).family : QB.systemFont(24, Font.Bold).family
                font.pixelSize: 24
                font.weight: Font.Bold
                font.letterSpacing: -0.3
                color: "#F4F2EE"
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
    }

    TopCornerCaps {
        width: imageArea.width
        height: imageArea.height
        radius: QB.playful ? 16 : 10
        color: root.backdrop
    }

    Column {
        id: textArea
        anchors.top: imageArea.bottom
        width: parent.width
        topPadding: 14
        bottomPadding: 14
        leftPadding: 16
        rightPadding: 16
        spacing: 6

        Row {
            width: parent.width - 32
            spacing: 6
            QBSymbol {
                id: globe
                anchors.verticalCenter: parent.verticalCenter
                symbol: "globe"
                size: 10
                color: QB.text2
            }
            Text {
                objectName: "siteLine"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - globe.width - 6
                text: root.preview.linkTitle
                font: QB.systemFont(11, Font.DemiBold)
                color: QB.text2
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
        Text {
            objectName: "description"
            visible: root.preview.linkDescription !== ""
            width: parent.width - 32
            text: root.preview.linkDescription
            font: QB.systemFont(12)
            color: QB.text2
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: QB.playful ? 16 : 10
        color: "transparent"
        border.color: QB.line
        border.width: 1
    }
}
