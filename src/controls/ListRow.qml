import QtQuick
import QtQuick.Controls.Basic
import Kindrel

// A row of a picker or list. Its label keeps its font size where the text fits and shrinks
// to fit the row where it does not, so large text never cuts a name short.
ItemDelegate {
    id: row
    property color textColor: Theme.textColor
    property real minimumPixelSize: Units.px(12)

    contentItem: Text {
        objectName: "rowLabel"
        text: row.text
        font: row.font
        color: row.textColor
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: row.minimumPixelSize
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
}
