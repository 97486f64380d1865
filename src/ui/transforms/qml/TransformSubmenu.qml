pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quillbox.Design
import Quillbox.Transforms

// The open group's submenu beside the picker's main panel: the group's
// transforms with the preview of the highlighted one, or the codecs with
// their encode/decode buttons, the preview and the decode note.
Item {
    id: submenu
    objectName: "submenu"
    required property TransformPickerViewModel picker

    implicitHeight: submenu.picker.submenuKind === TransformPickerViewModel.CodecSubmenu ? codecMenu.implicitHeight
                                                                                        : listMenu.implicitHeight

    ColumnLayout {
        id: listMenu
        objectName: "listSubmenu"
        anchors.fill: parent
        visible: submenu.picker.submenuKind === TransformPickerViewModel.ListSubmenu
        spacing: 0
        TransformSectionHeader {
            Layout.fillWidth: true
            Layout.topMargin: 6
            title: submenu.picker.submenuTitle
            trailing: submenu.picker.submenuTrailing
        }
        TransformRowStack {
            id: submenuRows
            rowHeight: 28
            model: submenu.picker.submenuRows
            delegate: TransformSubmenuRow {
                picker: submenu.picker
                width: submenuRows.width
                height: submenuRows.rowHeight
                y: index * submenuRows.rowHeight
            }
        }
        QBHairline {
            visible: listPreview.visible
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 4
            Layout.bottomMargin: 4
        }
        TransformPreviewBox {
            id: listPreview
            objectName: "submenuPreview"
            visible: submenu.picker.submenuKind === TransformPickerViewModel.ListSubmenu && submenu.picker.preview.shown
            box: submenu.picker.preview
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 8
        }
        Item {
            Layout.fillHeight: true
        }
        QBHairline {}
        TransformKeyFooter {
            Layout.fillWidth: true
            keys: ["←", "Enter"]
            labels: ["Back", "Apply"]
        }
    }

    ColumnLayout {
        id: codecMenu
        objectName: "codecSubmenu"
        anchors.fill: parent
        visible: submenu.picker.submenuKind === TransformPickerViewModel.CodecSubmenu
        spacing: 0
        TransformSectionHeader {
            Layout.fillWidth: true
            Layout.topMargin: 6
            title: submenu.picker.submenuTitle
            trailing: submenu.picker.submenuTrailing
        }
        TransformRowStack {
            id: codecRows
            rowHeight: 34
            model: submenu.picker.codecs
            delegate: TransformCodecRow {
                picker: submenu.picker
                width: codecRows.width
                height: codecRows.rowHeight
                y: index * codecRows.rowHeight
            }
        }
        QBHairline {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 4
            Layout.bottomMargin: 4
        }
        TransformPreviewBox {
            objectName: "codecPreview"
            visible: submenu.picker.submenuKind === TransformPickerViewModel.CodecSubmenu
            box: submenu.picker.preview
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
        }
        RowLayout {
            objectName: "decodeNote"
            visible: submenu.picker.decodeNote !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 6
            spacing: 5
            QBSymbol {
                symbol: "info.circle"
                size: 11
                color: QB.text3
            }
            Text {
                Layout.fillWidth: true
                text: submenu.picker.decodeNote
                font: QB.systemFont(11)
                color: QB.text3
                elide: Text.ElideRight
                textFormat: Text.PlainText
            }
        }
        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 8
        }
        QBHairline {}
        TransformKeyFooter {
            Layout.fillWidth: true
            keys: ["←", "Tab", "Enter"]
            labels: ["Back", "Switch direction", "Apply"]
        }
    }
}
