import QtQuick
import Kindrel
import "parts.js" as Parts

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
    Accessible.multiLine: true
    // Tab leaves the text for the next control rather than typing a tab into it.
    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus) Parts.focused(pad)
    Keys.onPressed: function(event) {
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            const next = pad.nextItemInFocusChain(event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier))
            if (next) {
                event.accepted = true
                next.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        z: -1
        color: "#fbfbfb"
        border.width: pad.activeFocus ? 2 : 1
        border.color: pad.activeFocus ? "#3d7dca" : "#6f7274"
    }
}
