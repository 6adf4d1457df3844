import QtQuick
import Kindrel

// The chapters read most recently, newest first; a tap opens one in the reader.
ScreenPage {
    id: screen
    objectName: "HistoryView"
    title: qsTr("History")
    readonly property HistoryView view: loadedContent ? loadedContent.view : null

    navigationItems: [
        ActionBarButton {
            objectName: "backButton"
            iconName: "back"
            onClicked: App.popScreen()
        }
    ]

    content: Component {
        Item {
            property alias view: view
            HistoryView { id: view }
            SelectionList {
                objectName: "historyList"
                Accessible.name: qsTr("History")
                anchors.fill: parent
                items: view.rows
                onRowTapped: function(index) { view.readBible(index) }
            }
            Component.onCompleted: view.initHistoryList()
        }
    }
}
