import QtQuick
import Kindrel
import "parts.js" as Parts

// An on/off switch. `toggled()` follows the user's tap only; setting `checked` from code
// is silent.
Item {
    id: toggle
    property bool checked: false
    readonly property bool pressed: press.pressed
    signal toggled()

    implicitWidth: Units.px(96)
    implicitHeight: Units.px(56)
    opacity: enabled ? 1 : 0.5

    Accessible.role: Accessible.CheckBox
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onToggleAction: flip()
    Accessible.onPressAction: flip()

    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus) Parts.focused(toggle)
    function pressByKey() {
        flip()
    }

    function flip() {
        checked = !checked
        toggled()
    }

    Rectangle {
        id: track
        anchors.centerIn: parent
        width: parent.width
        height: parent.height * 0.5
        radius: height / 2
        color: toggle.checked ? "#3d7dca" : "#d4d5d6"
        border.color: toggle.checked ? "#2b5f9e" : "#9a9c9e"
    }
    Rectangle {
        id: thumb
        objectName: "thumb"
        width: parent.height * 0.75
        height: width
        radius: width / 2
        anchors.verticalCenter: parent.verticalCenter
        x: toggle.checked ? parent.width - width : 0
        color: toggle.pressed ? "#e2e3e4" : "#fbfbfb"
        border.color: "#6f7274"
        Behavior on x { NumberAnimation { duration: 120 } }
    }
    MouseArea {
        id: press
        anchors.fill: parent
        onClicked: toggle.flip()
    }
}
