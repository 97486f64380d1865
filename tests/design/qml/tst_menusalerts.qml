import QtQuick
import QtQuick.Controls.Basic
import QtTest
import Quillbox.Design

// The shared menu, alert and shortcut recorder: one size, one highlight and
// one way to answer, whatever view they sit in.
Item {
    id: stage
    width: 600
    height: 500

    Component {
        id: alertComponent
        Item {
            anchors.fill: parent
            property alias alert: alert
            property alias opener: opener
            QBButton {
                id: opener
                objectName: "opener"
                text: "Open"
                focusPolicy: Qt.StrongFocus
            }
            QBAlert {
                id: alert
                title: "Delete Item?"
                message: "This action cannot be undone."
            }
        }
    }

    Component {
        id: menuComponent
        QBMenu {
            id: menu
            property alias plain: plain
            property alias hidden: hidden
            property alias marked: marked
            QBMenuItem { id: plain; objectName: "plain"; text: "Copy"; symbol: "doc.on.doc"; shortcut: "Ctrl+C" }
            QBMenuItem { id: hidden; text: "Paste"; shown: false }
            QBMenuSeparator {}
            QBMenuItem { id: marked; text: "Newest first"; marked: true }
            QBMenu { title: "Collections" }
        }
    }

    Component {
        id: plainMenuComponent
        QBMenu {
            property alias copy: copy
            property alias cut: cut
            QBMenuItem { id: copy; text: "Copy" }
            QBMenuItem { id: cut; text: "Cut" }
            QBMenuItem { text: "Delete" }
        }
    }

    // The first entry hidden, then a separator; the last one disabled.
    Component {
        id: gappedMenuComponent
        QBMenu {
            property alias cut: cut
            property alias paste: paste
            property alias remove: remove
            QBMenuItem { text: "Copy"; shown: false }
            QBMenuSeparator {}
            QBMenuItem { id: cut; text: "Cut" }
            QBMenuItem { id: paste; text: "Paste" }
            QBMenuItem { id: remove; text: "Delete"; enabled: false }
        }
    }

    Component {
        id: recorderComponent
        QBShortcutRecorder {
            keys: ["Ctrl", "Shift", "Space"]
        }
    }

    Component { id: signalSpyComponent; SignalSpy {} }
    SignalSpy { id: acceptedSpy; signalName: "accepted" }
    SignalSpy { id: cancelledSpy; signalName: "cancelled" }
    SignalSpy { id: requestedSpy; signalName: "recordingRequested" }

    TestCase {
        name: "MenusAndAlerts"
        when: windowShown

        function openAlert(confirmText, destructive) {
            const host = createTemporaryObject(alertComponent, stage)
            host.alert.confirmText = confirmText
            host.alert.destructive = destructive
            acceptedSpy.clear()
            cancelledSpy.clear()
            acceptedSpy.target = host.alert
            cancelledSpy.target = host.alert
            host.opener.forceActiveFocus(Qt.TabFocusReason)
            host.alert.open()
            tryCompare(host.alert, "opened", true)
            const cancel = findChild(host.alert.contentItem, "cancelButton")
            tryVerify(() => cancel.activeFocus, 1000, "the alert opens with the focus on its cancel button")
            return host
        }

        // Return presses the default button: the confirm button, unless it is
        // missing or destroys something; Escape always says no.
        function test_alertAnswersTheKeyboard_data() {
            return [
                { tag: "one button, Return", confirm: "", destructive: false, key: Qt.Key_Return, accepted: 0 },
                { tag: "one button, Enter", confirm: "", destructive: false, key: Qt.Key_Enter, accepted: 0 },
                { tag: "confirm, Return", confirm: "Save", destructive: false, key: Qt.Key_Return, accepted: 1 },
                { tag: "confirm, Escape", confirm: "Save", destructive: false, key: Qt.Key_Escape, accepted: 0 },
                { tag: "destructive, Return", confirm: "Delete", destructive: true, key: Qt.Key_Return, accepted: 0 },
                { tag: "destructive, Escape", confirm: "Delete", destructive: true, key: Qt.Key_Escape, accepted: 0 },
            ]
        }
        function test_alertAnswersTheKeyboard(data) {
            const host = openAlert(data.confirm, data.destructive)
            keyClick(data.key)
            tryCompare(host.alert, "visible", false)
            compare(acceptedSpy.count, data.accepted)
            compare(cancelledSpy.count, 1 - data.accepted)
            // Back on the control that opened it, ringed: the answer came from the keys.
            tryVerify(() => host.opener.activeFocus)
            verify(host.opener.visualFocus)
        }

        function test_alertButtonsAnswerOnce_data() {
            return [
                { tag: "confirm", button: "confirmButton", accepted: 1 },
                { tag: "cancel", button: "cancelButton", accepted: 0 },
            ]
        }
        function test_alertButtonsAnswerOnce(data) {
            const host = openAlert("Delete", true)
            const button = findChild(host.alert.contentItem, data.button)
            verify(button.visible)
            mouseClick(button)
            tryCompare(host.alert, "visible", false)
            compare(acceptedSpy.count, data.accepted)
            compare(cancelledSpy.count, 1 - data.accepted)
            tryVerify(() => host.opener.activeFocus)
        }

        // Answered by its Delete button from the keys, it opens again on
        // Cancel: Return then says no.
        function test_alertOpensAgainOnCancel() {
            const host = openAlert("Delete", true)
            keyClick(Qt.Key_Tab)
            const confirm = findChild(host.alert.contentItem, "confirmButton")
            tryVerify(() => confirm.activeFocus)
            keyClick(Qt.Key_Space)
            tryCompare(host.alert, "visible", false)
            compare(acceptedSpy.count, 1)
            host.alert.open()
            tryCompare(host.alert, "opened", true)
            const cancel = findChild(host.alert.contentItem, "cancelButton")
            tryVerify(() => cancel.activeFocus, 1000, "the alert opens again on its cancel button")
            keyClick(Qt.Key_Return)
            tryCompare(host.alert, "visible", false)
            compare(acceptedSpy.count, 1)
            compare(cancelledSpy.count, 1)
        }

        // A caller that binds `visible` to its flag sees it open again.
        function test_alertReopensFromABinding() {
            const host = createTemporaryObject(alertComponent, stage)
            host.alert.cancelText = "OK"
            let flag = true
            cancelledSpy.clear()
            cancelledSpy.target = host.alert
            host.alert.visible = Qt.binding(() => flag)
            tryCompare(host.alert, "opened", true)
            verify(!findChild(host.alert.contentItem, "confirmButton").visible)
            keyClick(Qt.Key_Escape)
            tryCompare(host.alert, "visible", false)
            compare(cancelledSpy.count, 1)
            host.alert.visible = Qt.binding(() => flag)
            tryCompare(host.alert, "opened", true)
        }

        // One height and one highlight for every entry, a submenu's too; a
        // hidden entry takes no room.
        function test_menuEntriesShareOneLook() {
            const menu = createTemporaryObject(menuComponent, stage)
            menu.popup(stage, 10, 10)
            tryCompare(menu, "opened", true)
            compare(menu.plain.height, 28)
            compare(menu.marked.height, 28)
            compare(menu.hidden.height, 0)
            verify(!menu.hidden.visible)
            menu.currentIndex = 0
            tryVerify(() => menu.plain.highlighted)
            verify(Qt.colorEqual(findChild(menu.plain, "menuItemHighlight").color, QB.accentSoft))
            verify(Qt.colorEqual(findChild(menu.marked, "menuItemHighlight").color, "transparent"))
            compare(menu.itemAt(4).height, 28)
            // Wide enough for the label and its keys.
            verify(menu.width >= menu.plain.implicitWidth + menu.leftPadding + menu.rightPadding)
            menu.close()
        }

        // Opened by keys under a pointer at rest: the entry that comes to lie
        // under the pointer as the menu is drawn does not take the place of
        // the one the keys chose, and Return chooses that one. Hovering picks
        // entries again once the pointer moves.
        function test_restingPointerLeavesTheKeysEntry() {
            const menu = createTemporaryObject(plainMenuComponent, stage)
            const triggered = createTemporaryObject(signalSpyComponent, stage, { target: menu.cut, signalName: "triggered" })
            // The pointer rests where "Copy" will be drawn.
            mouseMove(stage, 40, 24)
            keyClick(Qt.Key_Shift)
            menu.popup(stage, 10, 10)
            // Down before the menu is drawn: from "Copy", where the keys open it, to "Cut".
            keyClick(Qt.Key_Down)
            compare(menu.currentIndex, 1)
            tryCompare(menu, "opened", true)
            waitForRendering(menu.contentItem)
            waitForRendering(menu.contentItem)
            compare(menu.currentIndex, 1, "the entry under the resting pointer took the keys' place")
            verify(menu.cut.activeFocus)
            keyClick(Qt.Key_Return)
            compare(triggered.count, 1)

            menu.popup(stage, 10, 10)
            tryCompare(menu, "opened", true)
            mouseMove(stage, 40, 24)
            mouseMove(stage, 44, 25)
            tryVerify(() => menu.copy.hovered, 5000, "a moving pointer hovers entries again")
            tryCompare(menu, "currentIndex", 0)
            menu.close()
        }

        // The arrows pass over a hidden entry as over a separator, so Return
        // never chooses an entry the user cannot see; shown again, it is
        // reached again.
        function test_arrowsPassOverHiddenEntries() {
            const menu = createTemporaryObject(menuComponent, stage)
            const hiddenTriggered = createTemporaryObject(signalSpyComponent, stage, { target: menu.hidden, signalName: "triggered" })
            const plainTriggered = createTemporaryObject(signalSpyComponent, stage, { target: menu.plain, signalName: "triggered" })
            menu.popup(stage, 10, 10)
            tryCompare(menu, "opened", true)
            tryVerify(() => menu.marked.activeFocus, 5000, "the menu opens on its marked entry")
            keyClick(Qt.Key_Up)
            verify(menu.plain.activeFocus, "Up from the marked entry stopped short of Copy")
            keyClick(Qt.Key_Down)
            verify(menu.marked.activeFocus, "Down from Copy stopped on the hidden entry")
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Return)
            compare(hiddenTriggered.count, 0)
            compare(plainTriggered.count, 1)

            menu.hidden.shown = true
            menu.popup(stage, 10, 10)
            tryCompare(menu, "opened", true)
            tryVerify(() => menu.marked.activeFocus)
            keyClick(Qt.Key_Up)
            verify(menu.hidden.activeFocus, "a shown entry is reached by the arrows")
            keyClick(Qt.Key_Return)
            compare(hiddenTriggered.count, 1)
        }

        // Opened by the keys, a menu starts on its first entry (one the
        // arrows stop on), so that Return chooses it at once; opened by the
        // pointer, on none. Up and Down go round past either end, over
        // hidden, disabled entries and separators.
        function test_keysStartOnTheFirstEntryAndGoRound_data() {
            return [
                { tag: "by keys, Return", pointer: false, keys: [], current: "Copy" },
                { tag: "by keys, Up", pointer: false, keys: [Qt.Key_Up], current: "Delete" },
                { tag: "by keys, Up, Down", pointer: false, keys: [Qt.Key_Up, Qt.Key_Down], current: "Copy" },
                { tag: "by keys, Down thrice", pointer: false, keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down], current: "Copy" },
                { tag: "by the pointer", pointer: true, keys: [], current: "" },
                { tag: "by the pointer, Up", pointer: true, keys: [Qt.Key_Up], current: "Delete" },
                { tag: "by the pointer, Down", pointer: true, keys: [Qt.Key_Down], current: "Copy" },
                { tag: "gaps, by keys", gapped: true, pointer: false, keys: [], current: "Cut" },
                { tag: "gaps, by keys, Up", gapped: true, pointer: false, keys: [Qt.Key_Up], current: "Paste" },
                { tag: "gaps, by keys, Down twice", gapped: true, pointer: false, keys: [Qt.Key_Down, Qt.Key_Down], current: "Cut" },
            ]
        }
        function test_keysStartOnTheFirstEntryAndGoRound(data) {
            const menu = createTemporaryObject(data.gapped ? gappedMenuComponent : plainMenuComponent, stage)
            // The press that opens it: a click somewhere, or a key.
            if (data.pointer)
                mouseClick(stage, 300, 400)
            else
                keyClick(Qt.Key_Shift)
            menu.popup(stage, 10, 10)
            tryCompare(menu, "opened", true)
            for (const key of data.keys)
                keyClick(key)
            const current = menu.itemAt(menu.currentIndex)
            compare(current ? current.text : "", data.current)
            if (!current)
                return
            verify(current.highlighted)
            verify(current.activeFocus)
            const triggered = createTemporaryObject(signalSpyComponent, stage, { target: current, signalName: "triggered" })
            keyClick(Qt.Key_Return)
            compare(triggered.count, 1, "Return chose another entry than the one lit")
            tryCompare(menu, "visible", false)
        }

        // Opened again, it starts afresh: not on the entry left last time.
        function test_reopenedMenuStartsAfresh() {
            const menu = createTemporaryObject(plainMenuComponent, stage)
            keyClick(Qt.Key_Shift)
            menu.popup(stage, 10, 10)
            tryCompare(menu, "opened", true)
            keyClick(Qt.Key_Down)
            compare(menu.currentIndex, 1)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
            mouseClick(stage, 300, 400)
            menu.popup(stage, 10, 10)
            tryCompare(menu, "opened", true)
            compare(menu.currentIndex, -1)
            menu.close()
        }

        // A click or Space asks to record, a click while recording asks to
        // stop, Escape while recording cancels.
        function test_recorderAsksToRecord() {
            const recorder = createTemporaryObject(recorderComponent, stage, { x: 20, y: 20 })
            requestedSpy.clear()
            requestedSpy.target = recorder
            compare(findChild(recorder, "keys").keys, ["Ctrl", "Shift", "Space"])
            mouseClick(recorder)
            compare(requestedSpy.count, 1)
            compare(requestedSpy.signalArguments[0][0], true)
            recorder.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            compare(requestedSpy.count, 2)
            compare(requestedSpy.signalArguments[1][0], true)
            recorder.recording = true
            verify(findChild(recorder, "prompt").visible)
            tryVerify(() => findChild(recorder, "helper").activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(requestedSpy, "count", 3)
            compare(requestedSpy.signalArguments[2][0], false)
            mouseClick(recorder)
            compare(requestedSpy.count, 4)
            compare(requestedSpy.signalArguments[3][0], false)
        }
    }
}
