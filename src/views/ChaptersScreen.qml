import QtQuick
import Kindrel

// The chapter grid of one book, three columns that scroll together.
ScreenPage {
    id: screen
    objectName: "ChaptersView"
    readonly property ChaptersView view: loadedContent ? loadedContent.view : null
    title: view ? view.title : qsTr("Book Chapters")

    navigationItems: [
        ActionBarButton {
            objectName: "backButton"
            iconName: "back"
            onClicked: App.popScreen()
        }
    ]

    content: Component {
        Flickable {
            id: scrollerVGroup
            objectName: "scrollerVGroup"
            property alias view: view
            contentHeight: columns.height
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ChaptersView { id: view }

            Row {
                id: columns
                width: scrollerVGroup.width
                Repeater {
                    model: [view.column1, view.column2, view.column3]
                    KeyList {
                        id: list
                        objectName: "chapterList" + (index + 1)
                        Accessible.name: qsTr("Chapters")
                        property int column: index
                        width: columns.width / 3
                        height: contentHeight
                        interactive: false
                        model: modelData
                        delegate: ListRow {
                            width: list.width
                            text: modelData
                            leftPadding: Units.px(40)
                            font.pixelSize: Units.fontPx(view.fontSize)
                            onClicked: view.readBible(list.column, index)
                        }
                    }
                }
            }

            Component.onCompleted: view.initChapterLists(screen.screenData)
        }
    }
}
