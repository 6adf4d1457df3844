import QtQuick

// A one-style text label that carries an id, so one tap handler can tell many rows apart.
// It is as wide as its text and wraps at maxWidth. A plain Text underneath: a chapter
// makes hundreds of these, and the control version costs twice as much to create.
Text {
    id: label
    property int idnum: 0
    property real maxWidth: -1
    property bool rightToLeft: false
    property color backgroundColor: "#000000"
    property real backgroundOpacity: 0

    width: maxWidth >= 0 ? Math.min(implicitWidth, maxWidth) : implicitWidth
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    // Set both ways: left to itself, Text right-aligns any paragraph that starts in a
    // right-to-left script, and mirroring would turn AlignRight into left.
    horizontalAlignment: rightToLeft ? Text.AlignRight : Text.AlignLeft
    LayoutMirroring.enabled: false

    Rectangle {
        anchors.fill: parent
        z: -1
        color: label.backgroundColor
        opacity: label.backgroundOpacity
        visible: label.backgroundOpacity > 0
    }
}
