import QtQuick
import QtQuick.Shapes
import Quillbox.Design
import Quillbox.Detail

// A payment-card number drawn as a bank card: chip, contactless mark, the
// brand's mark, the number in the brand's groups, a caption and where it was
// copied from. Fixed colours, the same in every theme and appearance.
Item {
    id: root

    property int brand: DetailStates.OtherCard
    property string brandName: "Card"
    // Grouped digits, already masked when `revealed` is false.
    property string numberText
    property bool revealed: false
    property string sourceText: "Copied card number"
    property string accessibleName
    // The colour around the card, which rounds its corners.
    property color backdrop: QB.raised

    implicitWidth: 340
    implicitHeight: 214

    Accessible.role: Accessible.StaticText
    Accessible.name: root.accessibleName

    // Background: a corner-to-corner gradient with two faint circles,
    // rounded by caps in the colour the card stands on.
    Item {
        id: card
        anchors.fill: parent
        clip: true

        Shape {
            anchors.fill: parent
            ShapePath {
                strokeWidth: -1
                fillGradient: LinearGradient {
                    x1: 0
                    y1: 0
                    x2: card.width
                    y2: card.height
                    GradientStop { position: 0.0; color: "#0E1B33" }
                    GradientStop { position: 0.5; color: "#173A73" }
                    GradientStop { position: 1.0; color: "#1F66D1" }
                }
                startX: 0
                startY: 0
                PathLine { x: card.width; y: 0 }
                PathLine { x: card.width; y: card.height }
                PathLine { x: 0; y: card.height }
                PathLine { x: 0; y: 0 }
            }
        }
        Rectangle {
            width: 260
            height: 260
            radius: 130
            x: (card.width - width) / 2 + 150
            y: (card.height - height) / 2 - 110
            color: Qt.rgba(1, 1, 1, 0.06)
        }
        Rectangle {
            width: 200
            height: 200
            radius: 100
            x: (card.width - width) / 2 + 170
            y: (card.height - height) / 2 + 90
            color: Qt.rgba(1, 1, 1, 0.04)
        }
    }
    TopCornerCaps {
        anchors.top: parent.top
        width: parent.width
        height: 16
        radius: 16
        color: root.backdrop
    }
    TopCornerCaps {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 16
        radius: 16
        rotation: 180
        color: root.backdrop
    }
    Rectangle {
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.color: Qt.rgba(1, 1, 1, 0.12)
        border.width: 1
    }

    Item {
        id: content
        anchors.fill: parent
        anchors.margins: 22

        // Top row: chip, contactless mark, brand mark.
        Rectangle {
            id: chip
            objectName: "cardChip"
            width: 40
            height: 30
            radius: 5
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#E9D29A" }
                GradientStop { position: 1.0; color: "#B8954F" }
            }
            Rectangle { x: 6; y: 15 - 3 - 0.5; width: 28; height: 1; color: Qt.rgba(0, 0, 0, 0.18) }
            Rectangle { x: 6; y: 15 + 3 - 0.5; width: 28; height: 1; color: Qt.rgba(0, 0, 0, 0.18) }
            Rectangle { x: 20 - 0.5; y: 6; width: 1; height: 18; color: Qt.rgba(0, 0, 0, 0.18) }
        }
        QBSymbol {
            x: chip.width + 8 + 10
            y: 6
            rotation: 45
            symbol: "wave.3.right"
            size: 15
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Item {
            id: mark
            objectName: "brandMark"
            anchors.right: parent.right
            anchors.top: parent.top
            width: childrenRect.width
            height: childrenRect.height

            Text {
                visible: root.brand === DetailStates.Visa
                text: "VISA"
                font.pixelSize: 22
                font.weight: Font.Black
                font.italic: true
                color: "white"
            }
            Row {
                visible: root.brand === DetailStates.Mastercard
                spacing: -10
                Rectangle { width: 28; height: 28; radius: 14; color: "#EB001B" }
                Rectangle { width: 28; height: 28; radius: 14; color: "#F79E1B"; opacity: 0.9 }
            }
            Rectangle {
                visible: root.brand === DetailStates.Amex
                width: amex.implicitWidth + 12
                height: amex.implicitHeight + 6
                radius: 3
                color: "transparent"
                border.color: "white"
                border.width: 1.5
                Text {
                    id: amex
                    anchors.centerIn: parent
                    text: "AMEX"
                    font.pixelSize: 15
                    font.weight: Font.Black
                    color: "white"
                }
            }
            Text {
                visible: root.brand === DetailStates.Discover
                text: "DISCOVER"
                font.pixelSize: 13
                font.weight: Font.Black
                color: "white"
            }
            QBSymbol {
                visible: root.brand === DetailStates.OtherCard
                symbol: "creditcard"
                size: 20
                color: Qt.rgba(1, 1, 1, 0.85)
            }
        }

        // The number, on one line: shrinks to 60 % before it is cut.
        TextEdit {
            id: number
            objectName: "cardNumber"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: 4
            text: root.numberText
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.NoWrap
            clip: true
            color: "white"
            selectionColor: Qt.rgba(1, 1, 1, 0.35)
            selectedTextColor: "white"
            font.family: QB.monoFont(21).family
            font.weight: Font.Medium
            font.pixelSize: Math.max(21 * 0.6, Math.min(21, 21 * width / Math.max(1, fit.advanceWidth)))
            TextMetrics {
                id: fit
                font.family: QB.monoFont(21).family
                font.weight: Font.Medium
                font.pixelSize: 21
                text: root.numberText
            }
        }

        // Bottom row: caption and source, brand name.
        Column {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.right: brandName.left
            anchors.rightMargin: 8
            spacing: 2
            Text {
                objectName: "cardCaption"
                text: root.revealed ? "CARD NUMBER" : "MASKED"
                font.pixelSize: 9
                font.weight: Font.DemiBold
                font.letterSpacing: 1
                color: Qt.rgba(1, 1, 1, 0.55)
            }
            Text {
                objectName: "cardSource"
                width: parent.width
                text: root.sourceText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Qt.rgba(1, 1, 1, 0.85)
            }
        }
        Text {
            id: brandName
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            text: root.brandName.toUpperCase()
            font.pixelSize: 9
            font.weight: Font.DemiBold
            font.letterSpacing: 1
            color: Qt.rgba(1, 1, 1, 0.55)
        }
    }
}
