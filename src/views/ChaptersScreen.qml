import QtQuick
import QtQuick.Controls
import Kindrel

Page {
    id: screen
    objectName: "ChaptersView"
    property var screenData: null
    background: null
    readonly property real unit: 2 / 3

    ChaptersView { id: view }
    property alias view: view

    header: ToolBar {
        ToolButton { objectName: "backButton"; text: "Back"; onClicked: App.popScreen() }
        Label { objectName: "title"; anchors.centerIn: parent; text: view.title; font.pixelSize: 26 * screen.unit }
    }

    // The three columns scroll together, never apart.
    Flickable {
        id: scrollerVGroup
        objectName: "scrollerVGroup"
        anchors.fill: parent
        contentHeight: columns.height
        clip: true
        Row {
            id: columns
            width: scrollerVGroup.width
            Repeater {
                model: [view.column1, view.column2, view.column3]
                ListView {
                    id: list
                    objectName: "chapterList" + (index + 1)
                    property int column: index
                    width: columns.width / 3
                    height: contentHeight
                    interactive: false
                    model: modelData
                    delegate: ItemDelegate {
                        width: list.width
                        text: modelData
                        horizontalPadding: 0
                        font.pixelSize: Math.round(view.fontSize * screen.unit)
                        onClicked: view.readBible(list.column, index)
                    }
                }
            }
        }
    }

    Component.onCompleted: view.initChapterLists(screenData)
}
