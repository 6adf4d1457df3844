import QtQuick
import Kindrel

// The reader's menu: a reference to go to, the other screens, and the switches for the notes
// panel and parallel.
Column {
    id: menu
    required property ReadBibleView view
    signal goToReference()

    CustomButton {
        objectName: "searchButton"
        iconName: "search"
        text: qsTr("Search")
        onClicked: App.pushScreen("SearchView")
    }
    CustomButton {
        objectName: "goToButton"
        iconName: "book"
        text: qsTr("Go to reference")
        onClicked: menu.goToReference()
    }
    CustomButton {
        objectName: "bookmarksButton"
        iconName: "bookmark"
        text: qsTr("Bookmarks")
        onClicked: App.pushScreen("BookmarksView")
    }
    CustomButton {
        objectName: "historyButton"
        iconName: "restore"
        text: qsTr("History")
        onClicked: App.pushScreen("HistoryView")
    }
    CustomButton {
        objectName: "rpButton"
        iconName: "check"
        text: qsTr("Reading Plans")
        onClicked: App.pushScreen("ReadingPlans")
    }
    CustomButton {
        objectName: "settingsButton"
        iconName: "edit"
        text: qsTr("Settings")
        onClicked: App.pushScreen("SettingsView")
    }
    CustomButton {
        objectName: "toggleNotesButton"
        iconName: "note"
        text: menu.view ? menu.view.toggleNotesLabel : ""
        onClicked: menu.view.toggleNotesBox()
    }
    CustomButton {
        objectName: "toggleParallelButton"
        iconName: "bible"
        text: menu.view ? menu.view.toggleParallelLabel : ""
        onClicked: menu.view.toggleParallel()
    }
}
