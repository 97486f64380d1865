import QtQuick
import QtQuick.Templates as T
import Quillbox.Design
import Quillbox.Clips
import Quillbox.Sheets

// The image-text sheet over the window while `shown`, on the image clip
// `clipId` of the history view model `history`. Each showing starts afresh
// (a stored result, or a recognition); closing it ends a recognition under
// way. Copy and Save hand the edited text to the host.
QBSheetPresenter {
    id: root

    required property ClipSource clips
    required property string clipId
    property bool shown: false

    signal copyRequested(string text)
    signal saveRequested(string text)
    signal dismissed()

    objectName: "ocrResultSheet"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    frame: QBSheetPresenter.Plain
    visible: shown
    // Another clip while shown (or one set together with `shown`): start afresh on it.
    onClipIdChanged: if (loader.active) load()

    // A fresh sheet for every showing, on the clip of that moment.
    function load() {
        if (loader.active)
            loader.setSource(Qt.resolvedUrl("OCRResultSheetContent.qml"),
                             {"clips": root.clips, "clipId": root.clipId})
        else
            loader.source = ""
    }

    Item {
        implicitWidth: 600
        implicitHeight: 550
        clip: true

        Loader {
            id: loader
            objectName: "sheetLoader"
            anchors.fill: parent
            active: root.shown
            onActiveChanged: root.load()
            Component.onCompleted: root.load()
        }
        Connections {
            target: loader.item
            ignoreUnknownSignals: true
            function onCopyRequested(text: string) { root.copyRequested(text) }
            function onSaveRequested(text: string) { root.saveRequested(text) }
            function onDismissed() { root.dismissed() }
        }
    }
}
