import QtQuick
import QtQuick.Controls
import Kindrel

Page {
    id: screen
    objectName: "BooksView"
    property var screenData: null
    background: null
    readonly property real unit: 2 / 3

    BooksView { id: view }
    property alias view: view

    header: ToolBar {
        ToolButton { objectName: "backButton"; text: "Back"; onClicked: App.popScreen() }
        Label { anchors.centerIn: parent; text: "Bible Books"; font.pixelSize: 26 * screen.unit }
    }

    component BookList: ListView {
        id: list
        property int firstBook: 0
        clip: true
        delegate: Component {
            ItemDelegate {
                width: list.width
                text: modelData
                font.pixelSize: Math.round(view.fontSize * screen.unit)
                onClicked: view.goToChapters(list.firstBook + index)
            }
        }
    }

    Row {
        anchors.fill: parent
        BookList {
            objectName: "OTBooksList"
            width: parent.width / 2
            height: parent.height
            model: view.otBooks
            firstBook: 0
        }
        BookList {
            objectName: "NTBooksList"
            width: parent.width / 2
            height: parent.height
            model: view.ntBooks
            firstBook: 39
        }
    }

    Component.onCompleted: view.initBooksLists()
}
