import QtQuick
import Quillbox.Clips
import Quillbox.Sheets

// One showing of the image-text sheet: its model, started at once, and its view.
Item {
    id: root

    required property ClipSource clips
    required property string clipId

    signal copyRequested(string text)
    signal saveRequested(string text)
    signal dismissed()

    implicitWidth: view.implicitWidth
    implicitHeight: view.implicitHeight

    OCRResultSheetModel {
        id: sheetModel
        clips: root.clips
        clipId: root.clipId
        onCopyRequested: text => root.copyRequested(text)
        onSaveRequested: text => root.saveRequested(text)
        onCloseRequested: root.dismissed()
        Component.onCompleted: start()
    }
    OCRResultSheetView {
        id: view
        anchors.fill: parent
        model: sheetModel
    }
}
