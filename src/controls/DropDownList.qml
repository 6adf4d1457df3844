import QtQuick
import Kindrel
import "parts.js" as Parts

// The touch drop-down list: a closed field showing the selected item; a tap opens a list
// of four visible rows with a "Cancel" button under it. The list is drawn in the window's
// overlay, so it lies above every neighbour and no scroller clips it.
//
// `change(index)` follows a choice by the user only; setting selectedIndex from code is
// silent. `tap()` follows every tap on the closed field.
Item {
    id: dd
    property var items: []
    property int selectedIndex: -1
    readonly property int count: items ? items.length : 0
    readonly property string selectedItem: selectedIndex >= 0 && selectedIndex < count ? String(items[selectedIndex]) : ""
    property int visibleRows: 4
    property real rowHeight: Units.px(65)
    property int fontPixelSize: Units.fontPx(26)
    readonly property bool isOpen: popup !== null && popup.visible
    // The open list's rows; none until the list first opens.
    readonly property Item list: popup ? popup.list : null
    // Built the first time the list opens: a screen shows many closed lists, and each list
    // would otherwise make its rows, and remake them whenever its items change, unseen.
    property Item popup: null
    // What the list chooses ("Translation"), for screen readers; the choice itself follows it.
    property string accessibleName: ""

    signal change(int index)
    signal tap()

    function open() {
        if (!popup)
            popup = popupComponent.createObject(dd)
        const bottom = dd.mapToItem(null, 0, dd.height).y
        const windowHeight = dd.Window.window ? dd.Window.window.height : bottom + popup.implicitHeight
        popup.y = bottom + popup.implicitHeight <= windowHeight ? dd.height : -popup.implicitHeight
        popup.open()
    }
    function close() {
        if (popup)
            popup.close()
    }
    function choose(index) {
        close()
        if (index === selectedIndex || index < 0 || index >= count)
            return
        selectedIndex = index
        change(index)
    }

    Accessible.role: Accessible.ComboBox
    Accessible.name: accessibleName !== "" ? accessibleName + ": " + selectedItem : selectedItem
    Accessible.onPressAction: dd.open()

    // By keyboard: Enter, Space or Down open the list on the selected row; in the list Up and
    // Down move, Enter or Space choose, Escape (the window's back key) and Tab close it.
    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus) Parts.focused(dd)
    function pressByKey() {
        tap()
        open()
    }

    implicitWidth: Units.px(300)
    implicitHeight: Units.px(65)
    z: 100

    Rectangle {
        id: field
        objectName: "dropDownField"
        anchors.fill: parent
        radius: 2
        color: fieldTap.pressed ? "#e2e3e4" : "#fbfbfb"
        border.color: "#6f7274"

        FittingText {
            objectName: "dropDownText"
            anchors { left: parent.left; right: arrow.left; verticalCenter: parent.verticalCenter; leftMargin: Units.px(12) }
            height: parent.height - Units.px(8)
            text: dd.selectedItem
            color: "#1b1c1d"
            font.pixelSize: dd.fontPixelSize
        }
        Text {
            id: arrow
            anchors { right: parent.right; rightMargin: Units.px(12); verticalCenter: parent.verticalCenter }
            text: "\u25BE"
            color: "#45484a"
            font.pixelSize: dd.fontPixelSize
        }
        // An item, not a tap handler: a handler under a control that overlaps the field
        // would hear that control's taps too.
        MouseArea {
            id: fieldTap
            anchors.fill: parent
            onClicked: {
                dd.tap()
                if (dd.isOpen)
                    dd.close()
                else
                    dd.open()
            }
        }
    }

    Component {
        id: popupComponent
        PopupPanel {
            readonly property Item list: rowList
            objectName: "dropDownPopup"
            parent: dd
            x: 0
            width: dd.width
            padding: 1
            closeOnPressOutsideParent: true
            initialFocus: rowList
            // Left and Right step as Up and Down do (Parts.stepOpenPanel).
            function stepByKey(by) {
                rowList.currentIndex = Math.max(0, Math.min(rowList.count - 1, rowList.currentIndex + by))
            }
            onAboutToShow: {
                rowList.currentIndex = Math.max(0, dd.selectedIndex)
                rowList.positionViewAtIndex(rowList.currentIndex, ListView.Contain)
            }

            background: Rectangle {
                color: "#fbfbfb"
                border.color: "#45484a"
            }
            contentItem: Column {
                ListView {
                    id: rowList
                    objectName: "dropDownRows"
                    Accessible.role: Accessible.List
                    Accessible.name: dd.accessibleName
                    width: parent.width
                    height: dd.visibleRows * dd.rowHeight
                    clip: true
                    model: dd.items
                    boundsBehavior: Flickable.StopAtBounds
                    // Up and Down are the list's own; the current row has the focus.
                    highlightMoveDuration: 0
                    onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
                    Keys.onPressed: function(event) {
                        if (Parts.isPress(event)) {
                            event.accepted = true
                            dd.choose(currentIndex)
                        } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                            event.accepted = true
                            dd.close()
                        }
                    }
                    delegate: ListRow {
                        objectName: "dropDownRow"
                        required property int index
                        required property var modelData
                        width: rowList.width
                        height: dd.rowHeight
                        text: String(modelData)
                        Accessible.name: text
                        font.pixelSize: dd.fontPixelSize
                        highlighted: index === dd.selectedIndex
                        font.bold: highlighted
                        textColor: "#1b1c1d"
                        background: Rectangle {
                            color: parent.down ? "#c9d3dc" : parent.highlighted ? "#dde8f2" : "transparent"
                            Rectangle {
                                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                                height: 1
                                color: "#d4d5d6"
                            }
                        }
                        onClicked: dd.choose(index)
                    }
                    ScrollMark {}
                }
                CustomButton {
                    objectName: "cancelButton"
                    width: parent.width
                    height: dd.rowHeight
                    text: qsTr("Cancel")
                    onClicked: dd.close()
                }
            }
        }
    }
}
