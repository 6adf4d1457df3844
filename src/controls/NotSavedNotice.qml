import QtQuick
import Kindrel

// The one line every screen shows while saving fails: it appears with the first failed
// save, stays (it is not repeated per save) and goes with the first save that succeeds.
// Its text is built the first time it shows: most runs never show it, and every screen
// has one, whose laying out cost each screen a font of its own.
Rectangle {
    id: notice
    objectName: "notSavedNotice"
    readonly property bool shown: App.changesNotSaved
    readonly property string message: App.notSavedReason !== ""
                                      ? App.notSavedReason
                                      : qsTr("Changes are not being saved: the device's storage refuses them. "
                                             + "Each new change tries again.")
    visible: shown
    height: shown && label.item ? label.item.implicitHeight + 2 * Units.px(10) : 0
    color: Theme.dark ? "#5c2a10" : "#fbe3d2"
    border.color: Theme.dark ? "#ffb68a" : "#8a3b12"
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message
    // Out of the screen reader's way while there is nothing to say.
    Accessible.ignored: !shown

    ShownOnceLoader {
        id: label
        x: Units.px(16)
        y: Units.px(10)
        width: notice.width - 2 * x
        shown: notice.shown
        sourceComponent: Text {
            objectName: "notSavedText"
            wrapMode: Text.Wrap
            font.pixelSize: Units.fontPx(22)
            font.bold: true
            color: Theme.dark ? "#ffd9c2" : "#8a3b12"
            text: notice.message
        }
    }
}
