import QtQuick
import Quillbox.Design

// A footer button of the onboarding window (it shows the focus ring of the
// design system while the keyboard focus is on it).
QBButton {
    buttonHeight: 32
}
