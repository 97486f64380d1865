import QtQuick
import Quillbox.Design
import Quillbox.Kit
import Quillbox.Sheets

// The smart-collection editor over the demo history.
Rectangle {
    id: root

    required property ViewHost host
    required property CollectionEditorModel model

    color: QB.win
    implicitWidth: editor.implicitWidth
    implicitHeight: editor.implicitHeight

    CollectionEditor {
        id: editor
        anchors.fill: parent
        model: root.model
        Component.onCompleted: editor.focusName()
    }
}
