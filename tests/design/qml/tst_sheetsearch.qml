import QtQuick
import QtQuick.Layouts
import QtTest
import Quillbox.Design

// The shared sheet and search field answer the keyboard alike in every view:
// Escape cancels a sheet, Return takes its default button, Tab rings its
// buttons; the search field passes keys on, submits, clears and rings.
Item {
    id: stage
    width: 640
    height: 520

    Component {
        id: sheetComponent
        QBSheet {
            property alias field: field
            width: 560
            symbol: "pencil"
            title: "Edit"
            subtitle: "One clip"
            closable: true
            QBTextField {
                id: field
                objectName: "field"
                Layout.fillWidth: true
            }
        }
    }

    // A sheet of a fixed height with a tile, items and a button of its own.
    Component {
        id: fullSheetComponent
        QBSheet {
            property alias fill: fill
            width: 560
            height: 400
            fillsHeight: true
            title: "Rule"
            subtitle: "A subtitle long enough to be cut short at the right edge of the header, where it gives way to the trailing items"
            acceptText: "Save"
            headerTile: Rectangle {
                objectName: "ownTile"
                implicitWidth: 32
                implicitHeight: 32
            }
            headerTrailing: Rectangle {
                objectName: "trailing"
                implicitWidth: 40
                implicitHeight: 20
            }
            footerButtons: QBButton {
                objectName: "extra"
                text: "Copy"
            }
            Rectangle {
                id: fill
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    Component {
        id: searchComponent
        Item {
            property alias field: field
            property alias other: other
            width: 300
            height: 80
            Keys.onPressed: event => event.accepted = field.takeTyping(event)
            QBSearchField {
                id: field
                width: 300
                placeholder: "Search recent clips"
                accessibleName: "Search history"
                shortcut: "Ctrl+F"
                focusedBorder: QB.accent
                focusedBorderWidth: 2
            }
            QBButton {
                id: other
                objectName: "other"
                y: 40
                text: "Other"
                focusPolicy: Qt.StrongFocus
            }
        }
    }

    SignalSpy { id: acceptedSpy; signalName: "accepted" }
    SignalSpy { id: cancelledSpy; signalName: "cancelled" }
    SignalSpy { id: submittedSpy; signalName: "submitted" }
    SignalSpy { id: clearedSpy; signalName: "cleared" }
    SignalSpy { id: editedSpy; signalName: "edited" }

    TestCase {
        name: "SheetAndSearchKeys"
        when: windowShown

        function makeSheet(canAccept, modifiers) {
            const sheet = createTemporaryObject(sheetComponent, stage)
            sheet.canAccept = canAccept
            sheet.acceptModifiers = modifiers
            acceptedSpy.clear()
            cancelledSpy.clear()
            acceptedSpy.target = sheet
            cancelledSpy.target = sheet
            sheet.field.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => sheet.field.activeFocus)
            return sheet
        }

        function test_sheetKeys_data() {
            return [
                { tag: "Escape cancels", canAccept: true, need: Qt.NoModifier, key: Qt.Key_Escape, held: Qt.NoModifier, accepted: 0, cancelled: 1 },
                { tag: "Return takes the default", canAccept: true, need: Qt.NoModifier, key: Qt.Key_Return, held: Qt.NoModifier, accepted: 1, cancelled: 0 },
                { tag: "Enter takes the default", canAccept: true, need: Qt.NoModifier, key: Qt.Key_Enter, held: Qt.NoModifier, accepted: 1, cancelled: 0 },
                { tag: "Return while the default is off", canAccept: false, need: Qt.NoModifier, key: Qt.Key_Return, held: Qt.NoModifier, accepted: 0, cancelled: 0 },
                { tag: "Return without the needed Ctrl", canAccept: true, need: Qt.ControlModifier, key: Qt.Key_Return, held: Qt.NoModifier, accepted: 0, cancelled: 0 },
                { tag: "Ctrl+Return", canAccept: true, need: Qt.ControlModifier, key: Qt.Key_Return, held: Qt.ControlModifier, accepted: 1, cancelled: 0 },
                { tag: "Ctrl+Return while the default is off", canAccept: false, need: Qt.ControlModifier, key: Qt.Key_Return, held: Qt.ControlModifier, accepted: 0, cancelled: 0 },
            ]
        }
        function test_sheetKeys(data) {
            const sheet = makeSheet(data.canAccept, data.need)
            keyClick(data.key, data.held)
            compare(acceptedSpy.count, data.accepted)
            compare(cancelledSpy.count, data.cancelled)
        }

        function test_sheetButtonsAndClose() {
            const sheet = makeSheet(true, Qt.NoModifier)
            mouseClick(sheet.cancelButton)
            compare(cancelledSpy.count, 1)
            mouseClick(sheet.acceptButton)
            compare(acceptedSpy.count, 1)
            mouseClick(findChild(sheet.header, "close"))
            compare(cancelledSpy.count, 2)
            sheet.canAccept = false
            verify(!sheet.acceptButton.enabled)
        }

        // Tab goes from the content to Cancel and on to the default button,
        // each ringed while it has the keys; Return on a ringed Cancel cancels.
        function test_sheetTabRingsTheButtons() {
            const sheet = makeSheet(true, Qt.NoModifier)
            const cancelRing = findChild(sheet.cancelButton, "focusRing")
            const acceptRing = findChild(sheet.acceptButton, "focusRing")
            verify(!cancelRing.visible)
            keyClick(Qt.Key_Tab)
            tryVerify(() => sheet.cancelButton.activeFocus)
            verify(cancelRing.visible)
            keyClick(Qt.Key_Tab)
            tryVerify(() => sheet.acceptButton.activeFocus)
            verify(acceptRing.visible)
            verify(!cancelRing.visible)
            keyClick(Qt.Key_Backtab)
            tryVerify(() => sheet.cancelButton.activeFocus)
            keyClick(Qt.Key_Space)
            compare(cancelledSpy.count, 1)
            compare(acceptedSpy.count, 0)
        }

        // With `tabAfterFooter`, Tab leaves the footer for that item, passing
        // the default button while it is off.
        function test_sheetTabAfterFooter() {
            const sheet = makeSheet(false, Qt.NoModifier)
            sheet.tabAfterFooter = sheet.field
            sheet.cancelButton.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            tryVerify(() => sheet.field.activeFocus)
            sheet.canAccept = true
            sheet.cancelButton.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            tryVerify(() => sheet.acceptButton.activeFocus)
            keyClick(Qt.Key_Tab)
            tryVerify(() => sheet.field.activeFocus)
        }

        // The parts a sheet adds of its own: its tile in place of the symbol
        // tile, trailing items before the right edge, a button between Cancel
        // and the default one, and content that takes the height left.
        function test_sheetOwnParts() {
            const sheet = createTemporaryObject(fullSheetComponent, stage)
            waitForRendering(sheet)
            const header = sheet.header
            const ownTile = findChild(header, "ownTile")
            verify(ownTile.visible)
            verify(!findChild(header, "tile").visible)
            const trailing = findChild(header, "trailing")
            const trailingX = trailing.mapToItem(sheet, 0, 0).x
            verify(trailingX + trailing.width <= sheet.width - 20 + 0.5)
            verify(trailingX > ownTile.mapToItem(sheet, 0, 0).x + ownTile.width)
            compare(header.width, sheet.width)

            const extra = findChild(sheet, "extra")
            const cancelX = sheet.cancelButton.mapToItem(sheet, 0, 0).x
            const extraX = extra.mapToItem(sheet, 0, 0).x
            const acceptX = sheet.acceptButton.mapToItem(sheet, 0, 0).x
            verify(cancelX + sheet.cancelButton.width <= extraX)
            verify(extraX + extra.width <= acceptX)
            verify(acceptX + sheet.acceptButton.width <= sheet.width - 20 + 0.5)

            const footer = findChild(sheet, "footer")
            const fillY = sheet.fill.mapToItem(sheet, 0, 0).y
            compare(fillY + sheet.fill.height + 20 + footer.height, sheet.height)
            compare(footer.mapToItem(sheet, 0, 0).y + footer.height, sheet.height)
        }

        function makeSearch() {
            const host = createTemporaryObject(searchComponent, stage)
            for (const spy of [submittedSpy, clearedSpy, editedSpy]) {
                spy.clear()
                spy.target = host.field
            }
            return host
        }

        function test_searchSubmitsWithModifiers_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, held: Qt.NoModifier },
                { tag: "Enter", key: Qt.Key_Enter, held: Qt.NoModifier },
                { tag: "Shift+Return", key: Qt.Key_Return, held: Qt.ShiftModifier },
                { tag: "Ctrl+Return", key: Qt.Key_Return, held: Qt.ControlModifier },
            ]
        }
        function test_searchSubmitsWithModifiers(data) {
            const host = makeSearch()
            host.field.forceActiveFocus()
            keyClick(Qt.Key_A)
            compare(host.field.text, "a")
            compare(editedSpy.count, 1)
            keyClick(data.key, data.held)
            compare(submittedSpy.count, 1)
            compare(submittedSpy.signalArguments[0][0] & (Qt.ShiftModifier | Qt.ControlModifier), data.held)
        }

        // A handler of keyPressed that accepts a key keeps it from the text.
        function test_searchPassesKeysOn() {
            const host = makeSearch()
            host.field.keyPressed.connect(event => {
                if (event.key === Qt.Key_Down || event.key === Qt.Key_B)
                    event.accepted = true
            })
            host.field.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            keyClick(Qt.Key_Down)
            compare(host.field.text, "a")
        }

        // Printable text typed on another control goes on in the field, which
        // takes the keys; shortcuts and control keys do not.
        function test_searchTakesTyping() {
            const host = makeSearch()
            host.other.forceActiveFocus()
            keyClick(Qt.Key_C, Qt.ControlModifier)
            keyClick(Qt.Key_Escape)
            compare(host.field.text, "")
            verify(host.other.activeFocus)
            keyClick(Qt.Key_X)
            compare(host.field.text, "x")
            verify(host.field.focused)
            keyClick(Qt.Key_Y)
            compare(host.field.text, "xy")
            compare(editedSpy.count, 2)
        }

        function test_searchClearAndRing() {
            const host = makeSearch()
            const box = host.field.children[0]
            const input = findChild(host.field, "searchInput")
            // Read by its name, the placeholder as the hint.
            compare(input.Accessible.name, "Search history")
            compare(input.Accessible.description, "Search recent clips")
            host.other.forceActiveFocus()
            compare(box.border.width, QB.playful ? 1.5 : 0)
            mouseClick(input)
            verify(host.field.focused)
            compare(box.border.width, 2)
            verify(Qt.colorEqual(box.border.color, QB.accent))
            keyClick(Qt.Key_Q)
            verify(findChild(host.field, "searchClear").visible)
            verify(!findChild(host.field, "searchKeycap").visible)
            mouseClick(findChild(host.field, "searchClear"))
            compare(host.field.text, "")
            compare(clearedSpy.count, 1)
            verify(findChild(host.field, "searchKeycap").visible)
        }
    }
}
