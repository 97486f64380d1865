import QtQuick
import QtTest
import Quillbox.Design
import Quillbox.Onboarding
import OnboardingTest

Item {
    id: top
    width: 800
    height: 540

    Component {
        id: viewComponent
        WelcomeView {}
    }

    TestCase {
        name: "WelcomeView"
        when: windowShown

        function find(item, name) {
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = find(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function symbolsOf(item, out) {
            if (item instanceof QBSymbol && item.visible && item.symbol !== "")
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                symbolsOf(item.children[i], out)
            return out
        }

        function capsOf(view) {
            const caps = find(view, "keycaps")
            const out = []
            for (let i = 0; i < caps.children.length; ++i)
                if (caps.children[i].label !== undefined)
                    out.push(caps.children[i].label)
            return out
        }

        function open(trusted) {
            OnboardingFixture.trusted = trusted
            const view = createTemporaryObject(viewComponent, top,
                                               { host: OnboardingFixture.newHost(), model: OnboardingFixture.newModel() })
            verify(view)
            waitForRendering(view)
            return view
        }

        function test_walksTheFourStepsByKeyboard() {
            const view = open(true)
            const model = view.model
            compare(find(view, "stepLabel").text, "Step 1 of 4")
            compare(find(view, "primary").text, "Continue")
            compare(find(view, "back").visible, false)

            keyClick(Qt.Key_Return)
            compare(model.currentPage, 1)
            compare(find(view, "stepLabel").text, "Step 2 of 4")
            verify(find(view, "step0").done)
            verify(find(view, "step1").current)
            compare(capsOf(view), ["Ctrl", "Alt", "Space"])
            compare(find(view, "statusPill").text, "Try it now from any app.")

            // Tab to "Use a different shortcut", Space records: the hotkeys rest.
            keyClick(Qt.Key_Tab)
            const secondary = find(view, "secondary")
            verify(secondary.activeFocus)
            compare(secondary.text, "Use a different shortcut")
            keyClick(Qt.Key_Space)
            verify(model.isRecordingShortcut)
            compare(secondary.text, "Cancel")
            compare(find(view, "keycaps").opacity, 0.4)
            compare(find(view, "statusPill").text, "Press your new shortcut…")
            tryVerify(() => find(view, "recorder") && find(view, "recorder").activeFocus, 1000)
            verify(OnboardingFixture.hotkeysSuspended)

            // A bare letter is refused; Ctrl+Alt+K becomes the hotkey.
            keyClick(Qt.Key_A)
            compare(find(view, "statusPill").text, "Add Ctrl, Alt or Super")
            verify(model.isRecordingShortcut)
            keyClick(Qt.Key_K, Qt.ControlModifier | Qt.AltModifier)
            verify(!model.isRecordingShortcut)
            verify(!OnboardingFixture.hotkeysSuspended)
            compare(OnboardingFixture.shortcutKeyCode, 40)
            compare(OnboardingFixture.shortcutModifiers, 0x900)
            compare(capsOf(view), ["Ctrl", "Alt", "K"])
            compare(find(view, "keycaps").opacity, 1)
            // The keys (and the ring) are back on the button that started it.
            tryVerify(() => secondary.activeFocus && secondary.visualFocus, 1000)

            // Return presses the ringed button: on to the primary one first.
            for (let i = 0; i < 4 && !find(view, "primary").activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(find(view, "primary").activeFocus)
            keyClick(Qt.Key_Return)
            compare(model.currentPage, 2)
            compare(find(view, "statusText").text, "Pasting works in this session. You’re good to go.")
            verify(find(view, "pasteRow").isOn)
            compare(find(view, "secondary").visible, false)
            compare(find(view, "primary").text, "Continue")
            verify(find(view, "storeText").text.endsWith("/Quillbox/Quillbox.store"))

            keyClick(Qt.Key_Return)
            compare(model.currentPage, 3)
            compare(find(view, "readyKeys").keys, ["Ctrl", "Alt", "K"])
            compare(find(view, "primary").text, "Start using Quillbox")
            compare(OnboardingFixture.completes, 0)
            keyClick(Qt.Key_Return)
            compare(OnboardingFixture.completes, 1)
        }

        function test_backAndSkipByKeyboard() {
            const view = open(true)
            // On the first step Tab reaches "Skip setup"; Space completes.
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            verify(find(view, "back").activeFocus)
            keyClick(Qt.Key_Space)
            compare(view.model.currentPage, 0)
            compare(find(view, "back").visible, false)
            // The focus left with the hidden button; Tab finds "Skip setup".
            const secondary = find(view, "secondary")
            for (let i = 0; i < 3 && !secondary.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(secondary.activeFocus)
            compare(find(view, "secondary").text, "Skip setup")
            keyClick(Qt.Key_Space)
            compare(OnboardingFixture.completes, 1)
        }

        function test_enterOnThePastingStepNeverSkipsIt() {
            const view = open(false)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Return)
            compare(view.model.currentPage, 2)
            compare(find(view, "primary").text, "Check again")
            compare(find(view, "secondary").text, "Skip for now")
            verify(!find(view, "pasteRow").isOn)
            keyClick(Qt.Key_Return)
            compare(view.model.currentPage, 2)
            verify(view.model.accessibilityPolling)

            // Once the session can paste, the switch turns on and the step moves on.
            const knob = find(find(view, "pasteRow"), "knob")
            compare(knob.x, 2)
            OnboardingFixture.trusted = true
            tryVerify(() => find(view, "pasteRow").isOn, 2500)
            tryCompare(knob, "x", 16, 1000)
            compare(view.model.currentPage, 2)
            tryCompare(view.model, "currentPage", 3, 2000)
        }

        function test_recordingEndsWithEscapeAndRestsOffTheStep() {
            const view = open(true)
            const model = view.model
            keyClick(Qt.Key_Return)
            model.secondaryAction()
            tryVerify(() => OnboardingFixture.hotkeysSuspended, 1000)
            tryVerify(() => find(view, "recorder").activeFocus, 1000)
            keyClick(Qt.Key_Escape)
            verify(!model.isRecordingShortcut)
            verify(!OnboardingFixture.hotkeysSuspended)
            compare(OnboardingFixture.shortcutKeyCode, 49)

            // Leaving the step while recording: nothing catches keys elsewhere,
            // and the hotkeys are back until the step shows again.
            model.secondaryAction()
            tryVerify(() => OnboardingFixture.hotkeysSuspended, 1000)
            model.back()
            verify(model.isRecordingShortcut)
            verify(!OnboardingFixture.hotkeysSuspended)
            keyClick(Qt.Key_Return)
            compare(model.currentPage, 1)
            tryVerify(() => OnboardingFixture.hotkeysSuspended, 1000)
            compare(find(view, "statusPill").text, "Press your new shortcut…")
            tryVerify(() => find(view, "recorder").activeFocus, 1000)
            keyClick(Qt.Key_Escape)
            verify(!OnboardingFixture.hotkeysSuspended)
        }

        function test_everyStepDrawsItsSymbols() {
            const view = open(false)
            for (let page = 0; page < 4; ++page) {
                waitForRendering(view)
                const symbols = symbolsOf(view, [])
                verify(symbols.length > 0)
                for (const s of symbols)
                    verify(s.known, "symbol " + s.symbol + " on step " + (page + 1))
                view.model.advance()
            }
        }
    }
}
