import QtQuick
import Kindrel

// The status line of a screen: shown at a tenth of `anchorWidth` from the left while its
// message lasts, kept far outside the screen otherwise.
CustomLabel {
    id: label
    property StatusLine line: null
    property real anchorWidth: parent ? parent.width : 0
    property real hiddenX: 6000

    readonly property bool shown: line !== null && line.shown
    x: shown ? anchorWidth * 0.1 : hiddenX
    // Out of sight is out of the screen reader's tree too; showing, it is an alert, which a
    // screen reader speaks as it appears.
    visible: shown
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text
    Accessible.ignored: !shown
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
