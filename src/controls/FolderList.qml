import QtQuick
import Kindrel

// A list of plain text rows for the file screens: folders to enter, or files to pick.
// `selectable` lists keep a chosen row marked; folder lists act on the tap alone.
KeyList {
    id: list
    property bool selectable: false
    // The row a selectable list keeps marked; the keyboard's current row may move off it.
    property int selectedRow: -1
    signal rowTapped(int row)

    clip: true
    boundsBehavior: Flickable.StopAtBounds
    currentIndex: selectedRow
    onSelectedRowChanged: currentIndex = selectedRow
    delegate: ListRow {
        id: row
        required property string modelData
        required property int index
        objectName: "folderRow"
        width: list.width
        text: modelData
        Accessible.name: text.trim()
        font.pixelSize: Units.fontPx(26)
        highlighted: list.selectable && index === list.selectedRow
        // Long file names wrap in a half-width column instead of being cut.
        contentItem: Text {
            text: row.text
            font: row.font
            color: Theme.textColor
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
            textFormat: Text.PlainText
            verticalAlignment: Text.AlignVCenter
        }
        // A tint that keeps the theme's text readable on light and dark pictures alike.
        background: Rectangle {
            color: row.highlighted ? Qt.rgba(0.35, 0.55, 0.95, 0.45) : row.down ? Qt.rgba(0.5, 0.5, 0.5, 0.3) : "transparent"
        }
        onClicked: list.rowTapped(index)
    }
    ScrollMark {}
}
