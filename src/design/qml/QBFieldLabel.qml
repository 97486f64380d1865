import QtQuick
import Quillbox.Design

// The small caption above a form field.
Text {
    font: QB.look.uiFont(12, Font.DemiBold)
    color: QB.text2
    textFormat: Text.PlainText
}
