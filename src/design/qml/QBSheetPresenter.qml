import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Quillbox.Design

// A sheet or alert over its window: modal, the window dimmed behind it, in a
// rounded frame (`frame`), centred on its parent (the window's overlay for a
// sheet: set `parent: T.Overlay.overlay`). It owns the keys while open: they
// start on the control of the content that asks for the focus (`focus:
// true`), Tab goes round its controls only (QBModalFocus), and once it
// has closed the focus goes back to the control that had it before it opened
// (a menu that opened it being gone, the control before that), ringed unless
// `returnFocusReason` says the answer came from a click. Nothing closes it
// but its owner, unless `closePolicy` says otherwise. A screen reader reads
// what it shows, not the frame: a QBSheet as a dialog named by its title, a
// QBAlert as an alert with its message.
Popup {
    id: root

    // Edge: a one-point line round the content, which brings its own fill.
    // Plain: the window's fill with a hairline border. Raised: the raised
    // fill with its border, for alerts.
    enum Frame { Edge, Plain, Raised }
    property int frame: QBSheetPresenter.Edge
    property int returnFocusReason: Qt.TabFocusReason

    // What had the focus last before the sheet opened, newest last. Kept
    // while it is closed: the window may be inactive behind a file panel
    // when it opens, and a menu that opened it is gone by then.
    property var focusHistory: []

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    padding: root.frame === QBSheetPresenter.Edge ? 1 : 0

    T.Overlay.modal: QBSheetDim {}

    background: Item {
        Rectangle {
            anchors.fill: parent
            radius: root.frame === QBSheetPresenter.Edge ? (QB.playful ? 17 : 11) : (QB.playful ? 16 : 10)
            color: root.frame === QBSheetPresenter.Edge ? QB.line2
                 : root.frame === QBSheetPresenter.Raised ? QB.raised : QB.win
            border.color: QB.line
            border.width: root.frame === QBSheetPresenter.Edge ? 0
                        : root.frame === QBSheetPresenter.Raised && QB.playful ? 1.5 : 1
        }
        // While open the keys stay in the sheet.
        QBModalFocus {
            scope: root.contentItem ? root.contentItem.parent : null
            active: root.opened
        }
        Connections {
            target: root.parent ? root.parent.Window.window : null
            function onActiveFocusItemChanged() {
                const item = root.parent.Window.activeFocusItem
                if (root.visible || item === null || item === root.parent.Window.contentItem)
                    return
                const kept = root.focusHistory.filter(i => i && i !== item)
                kept.push(item)
                root.focusHistory = kept.slice(-4)
            }
        }
    }

    // The focus is nowhere a key reaches a control: on the window's content
    // item or still in the closed sheet. A control the user clicked keeps it.
    function focusIsLost(): bool {
        const current = root.parent ? root.parent.Window.activeFocusItem : null
        if (!current || current === root.parent.Window.contentItem)
            return true
        const own = root.contentItem ? root.contentItem.parent : null
        for (let at = current; at; at = at.parent) {
            if (at === own)
                return true
        }
        return false
    }

    // The popup's own item, which holds the frame and the content.
    Component.onCompleted: root.contentItem.parent.Accessible.ignored = true

    onAboutToShow: root.returnFocusReason = Qt.TabFocusReason
    onClosed: {
        const history = root.focusHistory
        for (let i = history.length - 1; i >= 0; --i) {
            const item = history[i]
            if (item && item.visible && item.enabled) {
                if (root.focusIsLost())
                    item.forceActiveFocus(root.returnFocusReason)
                break
            }
        }
    }
}
