pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Quillbox.Design
import Quillbox.Detail

// A clip of several files: the first few as thumbnails (or the icons of
// their types), then every file by name and folder, scrolling past six.
PreviewBox {
    id: root

    required property DetailPreviewModel preview
    readonly property FileListModel files: root.preview.files
    readonly property int tileSize: 96
    readonly property int rowHeight: 28

    implicitHeight: 12 + tileSize + 10 + list.height + 6

    // The type's icon, or a plain document where the theme has none. Read
    // on the GUI thread, where the icon theme lives (one picture per type,
    // kept by the engine).
    component FileIcon: Item {
        id: icon
        required property string source
        required property int size
        width: size
        height: size
        Image {
            id: picture
            anchors.fill: parent
            source: icon.source
            sourceSize.width: icon.size * 2
            sourceSize.height: icon.size * 2
            fillMode: Image.PreserveAspectFit
        }
        QBSymbol {
            anchors.centerIn: parent
            visible: picture.status !== Image.Ready
            symbol: "doc"
            size: icon.size * 3 / 4
            color: QB.text3
        }
    }

    // The first files' pictures; only the tiles that fit are made.
    ListView {
        id: strip
        objectName: "fileThumbnails"
        x: 12
        y: 12
        width: Math.min(root.files.count, 4) * (root.tileSize + 8) - 8
        height: root.tileSize
        orientation: ListView.Horizontal
        spacing: 8
        interactive: false
        cacheBuffer: 0
        model: root.files
        delegate: Rectangle {
            id: tile
            required property string name
            required property string iconSource
            required property int thumbnailState
            required property string thumbnailSource
            width: root.tileSize
            height: root.tileSize
            radius: 8
            color: QB.field
            Accessible.role: Accessible.Graphic
            Accessible.name: tile.name

            Image {
                objectName: "fileThumbnail"
                anchors.fill: parent
                anchors.margins: 6
                visible: tile.thumbnailState === DetailStates.PictureReady
                source: tile.thumbnailSource
                fillMode: Image.PreserveAspectFit
                cache: false
                smooth: true
                mipmap: true
            }
            QBSpinner {
                anchors.centerIn: parent
                width: 32
                height: 32
                running: tile.thumbnailState === DetailStates.PictureLoading
                visible: running
            }
            FileIcon {
                anchors.centerIn: parent
                visible: tile.thumbnailState !== DetailStates.PictureReady
                         && tile.thumbnailState !== DetailStates.PictureLoading
                source: tile.iconSource
                size: 48
            }
        }
    }

    // Every file, by name and folder.
    ListView {
        id: list
        objectName: "fileList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: strip.bottom
        anchors.topMargin: 10
        height: Math.min(root.files.count, 6) * root.rowHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: root.files
        Accessible.role: Accessible.List
        Accessible.name: "Files"
        ScrollBar.vertical: ScrollBar {
            Accessible.name: "Files"
            policy: ScrollBar.AlwaysOn
            visible: list.contentHeight > list.height + 0.5
        }
        delegate: Item {
            id: row
            required property int index
            required property string name
            required property string folder
            required property string iconSource
            width: list.width
            height: root.rowHeight
            Accessible.role: Accessible.ListItem
            Accessible.name: row.name + ", " + row.folder

            FileIcon {
                id: rowIcon
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                source: row.iconSource
                size: 16
            }
            Text {
                id: nameText
                objectName: "fileName"
                anchors.left: rowIcon.right
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - x - 120)
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font: QB.systemFont(13)
                color: QB.text
            }
            Text {
                anchors.left: nameText.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: row.folder
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
                font: QB.systemFont(12)
                color: QB.text3
            }
            QBHairline {
                anchors.bottom: parent.bottom
                x: 12
                width: parent.width - 24
                visible: row.index < root.files.count - 1
            }
        }
    }
}
