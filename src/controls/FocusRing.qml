import QtQuick
import Kindrel

// Where the keyboard is: a ring around the control that holds the focus, a band of the
// theme's focus colour between two thin lines of its halo colour, so that one of the two
// stands out on the theme's picture, on the dark action bar and on a button's face alike.
// A control makes its ring the first time it takes the focus (Parts.showFocus): a screen
// shows dozens of controls, and most are never reached by the keyboard.
Item {
    id: ring
    objectName: "focusRing"
    property Item control: parent
    // Drawn inside the control's edges, for rows of a list that clips at its own.
    property bool inside: false
    readonly property real band: 3
    // Inside, the halo lies on the control's own face, which the band may match: it is wider there.
    readonly property real halo: inside ? 2 : 1
    readonly property real reach: inside ? 0 : band + 2 * halo

    anchors.fill: parent
    anchors.margins: -reach
    // A list with the focus rings its current row instead, where it has one.
    visible: control !== null && control.activeFocus && !(control.currentItem && control.currentItem.activeFocus)
    z: 1000

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: ring.reach
        border.width: ring.halo
        border.color: Theme.focusHaloColor
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.halo
        color: "transparent"
        radius: ring.reach - ring.halo
        border.width: ring.band
        border.color: Theme.focusColor
    }
    Rectangle {
        anchors.fill: parent
        anchors.margins: ring.halo + ring.band
        color: "transparent"
        radius: Math.max(0, ring.reach - ring.halo - ring.band)
        border.width: ring.halo
        border.color: Theme.focusHaloColor
    }
}
