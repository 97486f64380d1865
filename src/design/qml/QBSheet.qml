import QtQuick
import QtQuick.Layouts
import Quillbox.Design

// A sheet: the window's background in a rounded frame, the header (symbol,
// title, subtitle, close button when `closable`), the content stacked
// under it, and the footer over a hairline: `footerLeading` items at the
// left, Cancel and the default button at the right. Escape emits
// cancelled(); Return or Enter emits accepted() while `canAccept`, with the
// `acceptModifiers` held when there are some (Ctrl+Return in a sheet whose
// text takes Return). `footerButtons` stand between Cancel and the default
// button. A sheet of a fixed height sets `fillsHeight`: its content then
// takes what the header and footer leave. While shown it holds the keyboard
// focus (QBModalFocus): it starts on `initialFocus` (else on the sheet),
// Tab goes round the sheet's controls only, and the focus goes back where it
// was once the sheet is gone. A screen reader reads it as a dialog named by
// its title, the subtitle as its description.
Rectangle {
    id: root

    property string symbol
    property string title
    property string subtitle
    property bool closable: false
    default property alias content: body.data
    property alias footerLeading: leading.data
    property alias footerButtons: buttons.data
    property alias headerTile: header.tile
    property alias headerTrailing: header.trailing
    property alias headerSubtitle: header.subtitleItem
    property alias bodySpacing: body.spacing
    property real bodyTopMargin: 18
    property real bodyBottomMargin: 20
    property real bodyHorizontalMargin: 20
    property bool fillsHeight: false
    property string acceptText: "Save"
    property string acceptSymbol
    property string acceptHelp
    property string acceptShortcut: "Ctrl+Enter"
    property alias acceptObjectName: acceptButton.objectName
    property string cancelText: "Cancel"
    property string cancelShortcut
    property alias cancelObjectName: cancelButton.objectName
    property bool canAccept: true
    property int acceptModifiers: Qt.NoModifier
    // Where Tab goes from the footer's buttons (by default the next item in
    // the focus chain).
    property Item tabAfterFooter: null
    property alias initialFocus: modalFocus.initialFocus
    // What holds the keys while the sheet is shown: the sheet, or a view
    // around it with the sheet's own menus (an overlay beside it).
    property Item focusScope: root
    readonly property alias header: header
    readonly property alias acceptButton: acceptButton
    readonly property alias cancelButton: cancelButton
    signal accepted()
    signal cancelled()

    implicitWidth: 560
    implicitHeight: column.implicitHeight
    color: QB.win
    Accessible.role: Accessible.Dialog
    Accessible.name: root.title
    Accessible.description: root.subtitle

    // Shown, it holds the keys (a newer sheet over it takes them).
    readonly property bool keepsKeys: visible
    QBModalFocus {
        id: modalFocus
        scope: root.focusScope
        active: root.visible
    }

    Keys.onEscapePressed: root.cancelled()
    Keys.onPressed: event => {
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
            return
        if (root.acceptModifiers !== Qt.NoModifier && (event.modifiers & root.acceptModifiers) === 0)
            return
        if (root.canAccept) {
            root.accepted()
            event.accepted = true
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        height: root.fillsHeight ? root.height : implicitHeight
        spacing: 0

        QBSheetHeader {
            id: header
            objectName: "header"
            symbol: root.symbol
            title: root.title
            subtitle: root.subtitle
            closable: root.closable
            onCloseClicked: root.cancelled()
        }

        ColumnLayout {
            id: body
            objectName: "body"
            Layout.fillWidth: true
            Layout.fillHeight: root.fillsHeight
            Layout.topMargin: root.bodyTopMargin
            Layout.leftMargin: root.bodyHorizontalMargin
            Layout.rightMargin: root.bodyHorizontalMargin
            Layout.bottomMargin: root.bodyBottomMargin
            spacing: 16
        }

        // On the sheet's own fill, so its rounded corners show.
        Item {
            objectName: "footer"
            Layout.fillWidth: true
            implicitWidth: footerRow.implicitWidth + 40
            implicitHeight: footerRow.implicitHeight + 24

            RowLayout {
                id: footerRow
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                anchors.topMargin: 12
                anchors.bottomMargin: 12
                spacing: 8

                RowLayout {
                    id: leading
                    Layout.fillWidth: true
                    spacing: 8
                }
                QBButton {
                    id: cancelButton
                    objectName: "cancel"
                    KeyNavigation.tab: root.tabAfterFooter
                                       ? (acceptButton.enabled ? acceptButton as Item : root.tabAfterFooter) : null
                    text: root.cancelText
                    shortcut: root.cancelShortcut
                    kind: QBButton.Secondary
                    buttonHeight: 32
                    hPadding: 12
                    onClicked: root.cancelled()
                }
                RowLayout {
                    id: buttons
                    visible: children.length > 0
                    spacing: 8
                }
                QBButton {
                    id: acceptButton
                    objectName: "save"
                    KeyNavigation.tab: root.tabAfterFooter
                    text: root.acceptText
                    symbol: root.acceptSymbol
                    shortcut: root.acceptShortcut
                    kind: QBButton.Primary
                    buttonHeight: 32
                    hPadding: 14
                    enabled: root.canAccept
                    opacity: enabled ? 1.0 : 0.5
                    onClicked: root.accepted()
                    QBToolTip {
                        shown: acceptButton.hovered && root.acceptHelp !== ""
                        text: root.acceptHelp
                    }
                }
            }
            QBHairline {
                anchors.top: parent.top
                width: parent.width
            }
        }
    }
}
