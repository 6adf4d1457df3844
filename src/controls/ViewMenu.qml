import QtQuick
import QtQuick.Controls
import Kindrel

// The screen's view menu: a column of buttons that drops from the right end of the action
// bar. A tap on an item closes the menu after the item's own handler ran.
Popup {
    id: menu
    objectName: "viewMenu"
    default property alias items: column.data

    width: Math.min(Units.px(420), parent ? parent.width : Units.px(420))
    x: parent ? parent.width - width : 0
    padding: Units.px(8)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    focus: true

    background: Rectangle {
        color: "#2b2d2f"
        border.color: "#000000"
        radius: 2
    }
    contentItem: Column {
        id: column
        spacing: Units.px(8)
    }

    // Items may arrive after this menu is complete (a screen fills it), so they are
    // wired up when the menu opens.
    property var wiredItems: []
    onAboutToShow: {
        for (let i = 0; i < column.children.length; ++i) {
            const item = column.children[i]
            if (wiredItems.indexOf(item) >= 0)
                continue
            wiredItems.push(item)
            item.width = Qt.binding(() => column.width)
            if (item.clicked)
                item.clicked.connect(menu.close)
        }
    }
}
