import QtQuick

// The text of a verse in its row: a plain Text whose highlight is made only while it has one,
// since a chapter makes many rows and few verses are highlighted.
Text {
    id: label
    property int idnum: 0 // the verse's row (0 the header), as the row's
    property bool rightToLeft: false
    property color backgroundColor: "#000000"
    property real backgroundOpacity: 0

    wrapMode: Text.Wrap
    // Set both ways: left to itself, Text right-aligns any paragraph that starts in a
    // right-to-left script, and mirroring would turn AlignRight into left.
    horizontalAlignment: rightToLeft ? Text.AlignRight : Text.AlignLeft
    LayoutMirroring.enabled: false

    Loader {
        z: -1
        active: label.backgroundOpacity > 0
        sourceComponent: Rectangle {
            width: label.width
            height: label.height
            color: label.backgroundColor
            opacity: label.backgroundOpacity
        }
    }
}
