import QtQuick
import Quillbox.Kit
import Quillbox.Sheets

// The image-text sheet's content as it stands over the window.
Item {
    id: root

    required property ViewHost host
    required property OCRResultSheetModel model

    implicitWidth: sheet.implicitWidth
    implicitHeight: sheet.implicitHeight

    OCRResultSheetView {
        id: sheet
        anchors.fill: parent
        model: root.model
    }
}
