import QtQuick
import Kindrel

// The one line every screen shows while saving fails: it appears with the first failed
// save, stays (it is not repeated per save) and goes with the first save that succeeds.
Rectangle {
    id: notice
    objectName: "notSavedNotice"
    readonly property bool shown: App.changesNotSaved
    visible: shown
    height: shown ? label.implicitHeight + 2 * Units.px(10) : 0
    color: Theme.dark ? "#5c2a10" : "#fbe3d2"
    border.color: Theme.dark ? "#ffb68a" : "#8a3b12"
    Accessible.role: Accessible.AlertMessage
    Accessible.name: label.text

    Text {
        id: label
        objectName: "notSavedText"
        x: Units.px(16)
        y: Units.px(10)
        width: notice.width - 2 * x
        wrapMode: Text.Wrap
        font.pixelSize: Units.fontPx(22)
        font.bold: true
        color: Theme.dark ? "#ffd9c2" : "#8a3b12"
        text: qsTr("Changes are not being saved: the device's storage refuses them. "
                   + "Each new change tries again.")
    }
}
