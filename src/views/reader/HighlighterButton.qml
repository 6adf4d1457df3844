import QtQuick
import Kindrel

// A button of the highlighter bar: the colour it paints, at full strength; clear is plain.
CustomButton {
    id: hb
    property int code: 0
    property color paint: "#fbfbfb"
    text: code === 0 ? qsTr("Clear") : ""
    Accessible.name: [qsTr("Clear highlight"), qsTr("Highlight red"), qsTr("Highlight green"), qsTr("Highlight blue"),
                      qsTr("Highlight yellow"), qsTr("Highlight orange"), qsTr("Highlight purple")][code] || ""
    background: Rectangle {
        color: hb.paint
        border.color: hb.down ? "#ffffff" : "#45484a"
        border.width: hb.down ? 3 : 1
    }
}
