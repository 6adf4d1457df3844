import QtQuick
import Kindrel
import "parts.js" as Parts

// A one-line text input in a light field, with a hint shown while it is empty.
TextInput {
    id: field
    property string placeholderText: ""

    padding: Units.px(8)
    leftPadding: Units.px(12)
    verticalAlignment: TextInput.AlignVCenter
    color: "#1b1c1d"
    selectionColor: "#3d7dca"
    selectedTextColor: "#ffffff"
    selectByMouse: true
    clip: true

    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText
    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus) Parts.focused(field)

    Rectangle {
        anchors.fill: parent
        z: -1
        color: "#fbfbfb"
        border.width: field.activeFocus ? 2 : 1
        border.color: field.activeFocus ? "#3d7dca" : "#6f7274"
    }
    Text {
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        height: field.height - field.topPadding - field.bottomPadding
        visible: field.length === 0 && field.preeditText === ""
        text: field.placeholderText
        font: field.font
        // Dimmer than what is typed, still 4.5:1 on the field.
        color: "#5c5f61"
        verticalAlignment: Text.AlignVCenter
        // A hint says what the field takes: on a narrow field, or in a larger text, it takes
        // two lines or three, then a smaller size, before any of it is cut.
        wrapMode: Text.Wrap
        maximumLineCount: 3
        fontSizeMode: Text.Fit
        minimumPixelSize: Math.round(field.font.pixelSize * 0.5)
        elide: Text.ElideRight
    }
}
