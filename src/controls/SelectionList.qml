import QtQuick
import Kindrel

// A single-selection list of texts in the theme's text colour. `rowTapped(index)` follows a
// tap, or Enter on the keyboard's current row; the holder decides what is selected through
// `selectedIndex`.
KeyList {
    id: list
    property var items: []
    property int selectedIndex: -1
    property real rowHeight: Units.px(70)
    property int fontPixelSize: Units.fontPx(26)
    // A row's text shrinks down to this where it does not fit, then is cut short.
    property real minimumPixelSize: Units.px(12)
    // A row's text may take this many lines first, the row growing with them.
    property int maximumLineCount: 1

    signal rowTapped(int index)

    model: items
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    currentIndex: selectedIndex
    highlightFollowsCurrentItem: false
    // A new selection brings the keyboard's current row to it.
    onSelectedIndexChanged: currentIndex = selectedIndex
    ScrollMark {}

    delegate: ListRow {
        required property int index
        required property var modelData
        objectName: "listRow" + index
        width: list.width
        height: Math.max(list.rowHeight, implicitHeight)
        text: String(modelData)
        font.pixelSize: list.fontPixelSize
        minimumPixelSize: list.minimumPixelSize
        highlighted: index === list.selectedIndex
        textColor: highlighted ? "#1b1c1d" : Theme.textColor
        background: Rectangle {
            color: parent.down ? "#c9d3dc" : parent.highlighted ? "#dde8f2" : "transparent"
            opacity: parent.highlighted || parent.down ? 0.9 : 1
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 1
                color: Theme.textColor
                opacity: 0.25
            }
        }
        contentItem: Text {
            objectName: "rowLabel"
            text: parent.text
            font: parent.font
            color: parent.textColor
            wrapMode: list.maximumLineCount > 1 ? Text.WordWrap : Text.NoWrap
            maximumLineCount: list.maximumLineCount
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: list.minimumPixelSize
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: list.rowTapped(index)
    }
}
