import QtQuick
import Kindrel

// The book picker: Old Testament books on the left, New Testament books on the right.
ScreenPage {
    id: screen
    objectName: "BooksView"
    title: qsTr("Bible Books")
    readonly property BooksView view: loadedContent ? loadedContent.view : null

    navigationItems: [
        ActionBarButton {
            objectName: "backButton"
            iconName: "back"
            onClicked: App.popScreen()
        }
    ]

    content: Component {
        Row {
            id: body
            property alias view: view
            BooksView { id: view }

            component BookList: ListView {
                id: list
                property int firstBook: 0
                width: body.width / 2
                height: body.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                delegate: Component {
                    ListRow {
                        width: list.width
                        text: modelData
                        font.pixelSize: Units.fontPx(view.fontSize)
                        onClicked: view.goToChapters(list.firstBook + index)
                    }
                }
            }

            BookList {
                objectName: "OTBooksList"
                model: view.otBooks
                firstBook: 0
            }
            BookList {
                objectName: "NTBooksList"
                model: view.ntBooks
                firstBook: 39
            }

            Component.onCompleted: view.initBooksLists()
        }
    }
}
