import QtQuick
import QtQuick.Controls.Basic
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
Page {
    id: page
    property var screenData: null
    property alias navigationItems: bar.navigationItems
    property alias actionItems: bar.actionItems
    property alias menuItems: viewMenu.items
    property alias viewMenu: viewMenu
    property Component content
    readonly property Item loadedContent: contentLoader.item
    property int buildCount: 0

    // After each build of the content, once it is in place.
    signal activated()

    title: ""
    background: Item {}
    header: ActionBar {
        id: bar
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
        anchors { top: parent.top; left: parent.left; right: parent.right }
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

    // A push that starts with no transition goes straight to Active.
    property bool rebuiltForActivation: false
    StackView.onActivating: {
        rebuiltForActivation = true
        rebuild()
    }
    StackView.onActivated: {
        if (!rebuiltForActivation)
            rebuild()
        rebuiltForActivation = false
    }
}
