import QtQuick
import Kindrel

// The screen's view menu: a column of buttons that drops from the right end of the action
// bar. A tap on an item closes the menu after the item's own handler ran. The items are a
// Component, built the first time the menu opens: most visits to a screen never open it.
PopupPanel {
    id: menu
    objectName: "viewMenu"
    property Component items

    width: Math.min(Units.px(420), parent ? parent.width : Units.px(420))
    x: parent ? parent.width - width : 0
    padding: Units.px(8)
    closeOnPressOutside: true

    background: Rectangle {
        color: "#2b2d2f"
        border.color: "#000000"
        radius: 2
    }
    contentItem: Column {
        id: column
        ShownOnceLoader {
            id: itemsLoader
            width: column.width
            sourceComponent: menu.items
            onLoaded: {
                item.spacing = Units.px(8)
                for (let i = 0; i < item.children.length; ++i) {
                    const child = item.children[i]
                    child.width = Qt.binding(() => column.width)
                    if (child.clicked)
                        child.clicked.connect(menu.close)
                }
            }
        }
    }
    onAboutToShow: itemsLoader.shown = true
}
