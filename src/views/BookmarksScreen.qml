import QtQuick
import Kindrel

// The bookmarks in the order they were added; read or delete the selected one.
ScreenPage {
    id: screen
    objectName: "BookmarksView"
    title: qsTr("Bookmarks")
    readonly property BookmarksView view: loadedContent ? loadedContent.view : null

    navigationItems: [
        ActionBarButton {
            objectName: "backButton"
            iconName: "back"
            onClicked: App.popScreen()
        }
    ]

    content: Component {
        Column {
            id: body
            property alias view: view
            BookmarksView { id: view }
            SelectionList {
                objectName: "bookmarksList"
                Accessible.name: qsTr("Bookmarks")
                width: body.width
                height: body.height - buttons.height
                items: view.rows
                selectedIndex: view.selectedRow
                onRowTapped: function(index) { view.select(index) }
            }
            Row {
                id: buttons
                width: body.width
                height: Units.px(Theme.buttonHeight) + Units.px(16)
                padding: Units.px(8)
                spacing: Units.px(8)
                CustomButton {
                    objectName: "readButton"
                    iconName: "book"
                    text: qsTr("Read")
                    width: (buttons.width - Units.px(24)) / 2
                    height: Units.px(Theme.buttonHeight)
                    onClicked: view.readBible()
                }
                CustomButton {
                    objectName: "delButton"
                    iconName: "delete"
                    text: qsTr("Delete")
                    width: (buttons.width - Units.px(24)) / 2
                    height: Units.px(Theme.buttonHeight)
                    onClicked: view.delBookmark()
                }
            }
            Component.onCompleted: view.initBookmarksList()
        }
    }
}
