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
        // Up and Down go from item to item, round at the ends.
        function step(by) {
            const items = itemsLoader.item ? itemsLoader.item.children : []
            const usable = []
            let at = -1
            for (let i = 0; i < items.length; ++i) {
                if (!items[i].visible || !items[i].enabled || !items[i].activeFocusOnTab)
                    continue
                if (items[i].activeFocus)
                    at = usable.length
                usable.push(items[i])
            }
            if (usable.length > 0)
                usable[(at + by + usable.length) % usable.length].forceActiveFocus(Qt.TabFocusReason)
        }
        Keys.onUpPressed: step(-1)
        Keys.onDownPressed: step(1)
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
    // Left and Right step as Up and Down do (Parts.stepOpenPanel).
    function stepByKey(by) {
        column.step(by)
    }
    onAboutToShow: itemsLoader.shown = true
    onFocusTaken: column.step(1)
}
