import QtQuick
import Kindrel

// The status line of a screen: shown at a tenth of `anchorWidth` from the left while its
// message lasts, kept far outside the screen otherwise.
CustomLabel {
    id: label
    property StatusLine line: null
    property real anchorWidth: parent ? parent.width : 0
    property real hiddenX: 6000

    x: line && line.shown ? anchorWidth * 0.1 : hiddenX
    text: line ? line.text : ""
    maxWidth: anchorWidth * 0.8
    font.pixelSize: Units.fontPx(26)
    // The opposite of the theme's backdrop, so the message stands out on every picture.
    color: Theme.dark ? "#000000" : "#ffffff"
    backgroundColor: Theme.dark ? "#f0f0f0" : "#202020"
    backgroundOpacity: 0.95
    padding: Units.px(12)
    z: 10
}
