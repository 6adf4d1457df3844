import QtQuick
import Kindrel

// Every translation of the catalog; download, delete, and choose the primary and
// secondary translation.
ScreenPage {
    id: screen
    objectName: "ManageBiblesView"
    title: qsTr("Manage Bibles")
    readonly property ManageBiblesView view: loadedContent ? loadedContent.view : null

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
            readonly property real margin: Units.px(16)
            readonly property real buttonHeight: Units.px(Theme.buttonHeight)
            readonly property bool wide: width > height

            ManageBiblesView { id: view }

            KeyList {
                id: biblesList
                objectName: "biblesList"
                Accessible.name: qsTr("Bibles")
                x: body.margin
                y: body.margin
                width: body.wide ? body.width / 2 - 1.5 * body.margin : body.width - 2 * body.margin
                height: body.wide ? body.height - 2 * body.margin
                                  : Math.max(Units.px(130), body.height - details.height - 3 * body.margin)
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: view.rowNames
                currentIndex: view.selectedRow
                highlightMoveDuration: 0
                // A row; the first commentary's has the commentaries' heading above it.
                delegate: FocusScope {
                    id: entry
                    required property int index
                    required property string modelData
                    readonly property bool firstCommentary: index === view.bibleNames.length
                    width: biblesList.width
                    height: bibleRow.y + bibleRow.height

                    Text {
                        id: commentariesHeading
                        objectName: "commentariesHeading"
                        visible: entry.firstCommentary
                        width: parent.width
                        height: visible ? implicitHeight : 0
                        topPadding: Units.px(16)
                        bottomPadding: Units.px(6)
                        leftPadding: Units.px(12)
                        wrapMode: Text.Wrap
                        text: qsTr("Commentaries")
                        color: Theme.textColor
                        font.pixelSize: Units.fontPx(26)
                        font.bold: true
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        Accessible.ignored: !visible
                    }
                    ListRow {
                        id: bibleRow
                        objectName: "bibleRow"
                        // The list's current row holds the keyboard: it gets the focus inside.
                        focus: true
                        y: commentariesHeading.height
                        width: parent.width
                        // Taller where a larger text needs it.
                        height: Math.max(Units.px(Math.max(65, Theme.buttonHeight)), implicitHeight)
                        text: entry.modelData
                        font.pixelSize: Units.fontPx(26)
                        highlighted: entry.index === view.selectedRow
                        textColor: highlighted ? "#1b1c1d" : Theme.textColor
                        background: Rectangle {
                            color: parent.highlighted ? Qt.rgba(0.87, 0.91, 0.95, 0.95)
                                                      : parent.down ? Qt.rgba(0.5, 0.5, 0.5, 0.4) : "transparent"
                            Rectangle {
                                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                                height: 1
                                color: Theme.dark ? Qt.rgba(1, 1, 1, 0.25) : Qt.rgba(0, 0, 0, 0.2)
                            }
                        }
                        onClicked: view.bibleSelected(entry.index)
                    }
                }
                ScrollMark {}
            }

            // What is known of the chosen translation and what can be done with it; where a
            // larger text leaves it less room than it takes, it scrolls.
            KeyFlickable {
                id: detailsScroller
                objectName: "detailsScroller"
                x: body.wide ? body.width / 2 + body.margin / 2 : body.margin
                y: body.wide ? body.margin : biblesList.y + biblesList.height + body.margin
                width: body.wide ? body.width / 2 - 1.5 * body.margin : body.width - 2 * body.margin
                height: Math.max(0, body.height - y - body.margin)
                contentWidth: width
                contentHeight: details.height
                clip: contentHeight > height

                Column {
                    id: details
                    width: detailsScroller.width
                    spacing: Units.px(10)

                    Text {
                        objectName: "statusText"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: view.statusText.trim()
                        color: Theme.textColor
                        font.pixelSize: Units.fontPx(24)
                    }
                    Text {
                        objectName: "fileStatusText"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: view.fileStatusText
                        color: Theme.textColor
                        font.pixelSize: Units.fontPx(26)
                        font.bold: true
                    }
                    ProgressLine {
                        objectName: "downloadProgress"
                        width: parent.width
                        height: Units.px(14)
                        visible: view.downloadInProgress
                        indeterminate: view.progressFraction < 0
                        value: Math.max(0, view.progressFraction)
                    }
                    Grid {
                        columns: 2
                        spacing: Units.px(10)
                        readonly property real cellWidth: (parent.width - spacing) / 2
                        CustomButton {
                            objectName: "primaryButton"
                            width: parent.cellWidth
                            height: body.buttonHeight
                            text: qsTr("Primary")
                            enabled: view.primaryEnabled
                            onClicked: view.setBible1()
                        }
                        CustomButton {
                            objectName: "secondaryButton"
                            width: parent.cellWidth
                            height: body.buttonHeight
                            text: qsTr("Secondary")
                            enabled: view.secondaryEnabled
                            onClicked: view.setBible2()
                        }
                        CustomButton {
                            objectName: "downloadButton"
                            width: parent.cellWidth
                            height: body.buttonHeight
                            iconName: "import"
                            text: qsTr("Download")
                            enabled: view.downloadEnabled
                            onClicked: view.startDownload()
                        }
                        CustomButton {
                            objectName: "delButton"
                            width: parent.cellWidth
                            height: body.buttonHeight
                            iconName: "delete"
                            text: qsTr("Delete")
                            enabled: view.delEnabled
                            onClicked: confirm.ask(qsTr("Confirm delete?"))
                        }
                    }
                }
            }

            ConfirmDialog {
                id: confirm
                onClosedWith: committed => { if (committed) view.delBible() }
            }

            Component.onCompleted: view.initBiblesList()
        }
    }
}
