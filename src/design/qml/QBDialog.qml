import QtQuick
import QtQuick.Templates as T

// A popup that a screen reader reads as a dialog, named by its `title`. As
// large as its content or its background, as every other popup (the template
// has no size of its own).
T.Dialog {
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
}
