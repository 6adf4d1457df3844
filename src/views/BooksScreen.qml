import QtQuick
import Kindrel

// The book picker: a reference to go to on top, Old Testament books on the left, New
// Testament books on the right.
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
        Item {
            id: body
            property alias view: view
            property alias goTo: goTo
            readonly property real margin: Units.px(16)
            BooksView { id: view }

            // Typing a reference is the short way past both steps.
            GoToField {
                id: goTo
                objectName: "goToReference"
                x: body.margin
                y: body.margin
                z: 1
                width: body.width - 2 * body.margin
            }

            component BookList: KeyList {
                id: list
                property int firstBook: 0
                width: body.width / 2
                height: body.height - lists.y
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

            Row {
                id: lists
                y: goTo.y + goTo.height + body.margin / 2
                // The suggestions stand in for the lists while they are shown.
                visible: !goTo.showingSuggestions
                BookList {
                    objectName: "OTBooksList"
                    Accessible.name: qsTr("Old Testament")
                    model: view.otBooks
                    firstBook: 0
                }
                BookList {
                    objectName: "NTBooksList"
                    Accessible.name: qsTr("New Testament")
                    model: view.ntBooks
                    firstBook: 39
                }
            }

            Component.onCompleted: view.initBooksLists()
        }
    }
}
