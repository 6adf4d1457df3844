import QtQuick
import Kindrel

// A text input of many lines in a light field.
TextEdit {
    id: pad
    padding: Units.px(8)
    leftPadding: Units.px(12)
    wrapMode: TextEdit.Wrap
    color: "#1b1c1d"
    selectionColor: "#3d7dca"
    selectedTextColor: "#ffffff"
    selectByMouse: true

    Accessible.role: Accessible.EditableText

    Rectangle {
        anchors.fill: parent
        z: -1
        color: "#fbfbfb"
        border.width: pad.activeFocus ? 2 : 1
        border.color: pad.activeFocus ? "#3d7dca" : "#6f7274"
    }
}
