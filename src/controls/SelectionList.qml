import QtQuick
import Kindrel
import "parts.js" as Parts

// A single-selection list of texts in the theme's text colour. `rowTapped(index)` follows a
// tap; the holder decides what is selected through `selectedIndex`.
ListView {
    id: list
    property var items: []
    property int selectedIndex: -1
    property real rowHeight: Units.px(70)
    property int fontPixelSize: Units.fontPx(26)
    // A row's text shrinks down to this where it does not fit, then is cut short.
    property real minimumPixelSize: Units.px(12)

    signal rowTapped(int index)

    model: items
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    currentIndex: selectedIndex
    highlightFollowsCurrentItem: false
    // One stop of Tab for the whole list: Up and Down move the current row, which has the
    // focus, and Enter or Space tap it. The selection brings the current row back to it.
    activeFocusOnTab: true
    keyNavigationWraps: false
    highlightMoveDuration: 0
    onSelectedIndexChanged: currentIndex = selectedIndex
    onActiveFocusChanged: {
        if (activeFocus && currentIndex < 0 && count > 0)
            currentIndex = 0
        if (activeFocus)
            Parts.focused(list, true)
    }
    Accessible.role: Accessible.List
    onCurrentIndexChanged: if (activeFocus) positionViewAtIndex(currentIndex, ListView.Contain)
    ScrollMark {}

    delegate: ListRow {
        required property int index
        required property var modelData
        objectName: "listRow" + index
        width: list.width
        height: list.rowHeight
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
        onClicked: list.rowTapped(index)
    }
}
