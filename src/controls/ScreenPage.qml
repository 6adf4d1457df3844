import QtQuick
import Kindrel

// What every screen shares: the action bar, the view menu, a transparent background so the
// theme's picture shows, and the screen's content in a Loader that is built afresh each
// time the screen comes to the top of the stack.
//
//   ScreenPage {
//       objectName: "BooksView"; title: qsTr("Books")
//       navigationItems: [ ActionBarButton { objectName: "homeButton"; iconName: "home"; onClicked: App.popToFirst() } ]
//       actionItems: [ ActionBarButton { objectName: "menuButton"; iconName: "menu"; onClicked: showMenu() } ]
//       menuItems: Component { Column { CustomButton { objectName: "settingsButton"; text: qsTr("Settings"); onClicked: ... } } }
//       onActivated: view.activate()
//       content: Component { ... }
//   }
Item {
    id: page
    property string title: ""
    property var screenData: null
    // Set by the view stack.
    property int stackStatus: ScreenStack.Inactive
    property alias navigationItems: bar.navigationItems
    property alias actionItems: bar.actionItems
    property alias menuItems: viewMenu.items
    property alias viewMenu: viewMenu
    property Component content
    readonly property Item loadedContent: contentLoader.item
    property int buildCount: 0
    readonly property Item header: bar

    // After each build of the content, once it is in place.
    signal activated()

    // Just before this screen leaves the top of the stack.
    signal deactivating()

    ActionBar {
        id: bar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        title: page.title
    }

    function showMenu() {
        viewMenu.open()
    }
    function rebuild() {
        contentLoader.active = false
        contentLoader.active = true
        ++buildCount
        activated()
    }

    // Shown above the content of whichever screen is in use while changes are not saved.
    NotSavedNotice {
        id: notSavedNotice
        anchors { top: bar.bottom; left: parent.left; right: parent.right }
    }

    Loader {
        id: contentLoader
        objectName: "screenContent"
        anchors { top: notSavedNotice.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        active: false
        sourceComponent: page.content
    }

    ViewMenu {
        id: viewMenu
        parent: page
        y: bar.height
    }

    // Built as the screen starts to come to the top, so it slides in whole.
    onStackStatusChanged: {
        if (stackStatus === ScreenStack.Activating)
            rebuild()
        else if (stackStatus === ScreenStack.Deactivating)
            deactivating()
    }
}
