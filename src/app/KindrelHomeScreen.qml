import QtQuick
import Kindrel

// The home screen: the large command buttons, the framed news box with its two page
// buttons, and the action bar's About button and view menu.
ScreenPage {
    id: screen
    objectName: "kindrelHomeView"
    title: qsTr("Kindrel Bible Reader")

    KindrelHomeView {
        id: view
        objectName: "homeView"
        screen: screen
    }

    navigationItems: [
        ActionBarButton {
            objectName: "homeButton"
            iconSource: App.assetUrl("assets/images/kindrel-64.png")
            // A sign: the word would not fit the bar's small button.
            iconWords: "\u24d8"
            Accessible.name: qsTr("About")
            onClicked: view.homeButton_click()
        }
    ]
    actionItems: [
        ActionBarButton {
            objectName: "menuButton"
            iconName: "menu"
            onClicked: screen.showMenu()
        }
    ]
    // Built when the menu first opens.
    menuItems: Component {
        Column {
            CustomButton {
                objectName: "searchButton"
                iconName: "search"
                text: qsTr("Search")
                height: Units.px(Theme.buttonHeight)
                onClicked: App.pushScreen("SearchView")
            }
            CustomButton {
                objectName: "exportButton"
                iconName: "export"
                text: qsTr("Export notes")
                height: Units.px(Theme.buttonHeight)
                onClicked: view.exportButton_click()
            }
            CustomButton {
                objectName: "importButton"
                iconName: "import"
                text: qsTr("Import notes")
                height: Units.px(Theme.buttonHeight)
                onClicked: view.importButton_click()
            }
        }
    }

    onActivated: view.activate()

    content: Component {
        Flickable {
            id: mainScroller
            objectName: "mainScroller"
            readonly property bool wide: width > height
            readonly property real margin: Units.px(24)
            readonly property real commandHeight: Units.px(Math.max(84, Theme.buttonHeight * 1.3))

            contentWidth: width
            contentHeight: scrollerVGroup.height
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Component.onCompleted: {
                view.newsScroller = newsScroller
                view.buttonsGroup = buttonsGroup
                view.newsRect = newsRect
            }

            Item {
                id: scrollerVGroup
                objectName: "scrollerVGroup"
                width: mainScroller.width
                height: Math.max(mainScroller.height, buttonsGroup.y + buttonsGroup.height + Units.px(10) + mainScroller.margin)

                Column {
                    id: commands
                    readonly property real fullWidth: Math.min(parent.width - 2 * mainScroller.margin, Units.px(760))
                    // Side by side when the screen is wider than high, the pair centred.
                    width: mainScroller.wide ? Math.min((parent.width - 3 * mainScroller.margin) / 2, Units.px(760)) : fullWidth
                    x: mainScroller.wide ? (parent.width - 2 * width - mainScroller.margin) / 2 : (parent.width - width) / 2
                    y: mainScroller.margin
                    spacing: mainScroller.margin / 2

                    CustomButton {
                        objectName: "readButton"
                        width: parent.width
                        height: mainScroller.commandHeight
                        text: view.readButtonLabel
                        font.bold: true
                        onClicked: view.readButton_click()
                    }
                    CustomButton {
                        objectName: "booksButton"
                        width: parent.width
                        height: mainScroller.commandHeight
                        text: qsTr("Books")
                        onClicked: view.booksButton_click()
                    }
                    CustomButton {
                        objectName: "notesButton"
                        width: parent.width
                        height: mainScroller.commandHeight
                        text: qsTr("My Notes")
                        onClicked: view.notesButton_click()
                    }
                    CustomButton {
                        objectName: "settingsButton"
                        width: parent.width
                        height: mainScroller.commandHeight
                        text: qsTr("Settings")
                        onClicked: view.settingsButton_click()
                    }
                }

                // The frame behind the news text and its buttons; the view fits it.
                Item {
                    id: newsGraphic
                    objectName: "newsGraphic"
                    anchors.fill: parent
                    Rectangle {
                        id: newsRect
                        objectName: "newsRect"
                        radius: Units.px(6)
                        color: Theme.dark ? Qt.rgba(0, 0, 0, 0.55) : Qt.rgba(1, 1, 1, 0.7)
                        border.color: Theme.dark ? Qt.rgba(1, 1, 1, 0.35) : Qt.rgba(0, 0, 0, 0.35)
                    }
                }

                KeyFlickable {
                    id: newsScroller
                    objectName: "newsScroller"
                    readonly property real padding: Units.px(18)
                    x: mainScroller.wide ? commands.x + commands.width + mainScroller.margin : commands.x
                    y: mainScroller.wide ? mainScroller.margin : commands.y + commands.height + mainScroller.margin
                    width: commands.width
                    // As tall as the text, within the room the screen leaves; never tiny.
                    readonly property real room: mainScroller.height - y - buttonsGroup.height - Units.px(10) - mainScroller.margin
                    height: Math.max(Units.px(160), Math.min(newsColumn.height, room))
                    contentWidth: width
                    contentHeight: newsColumn.height
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Column {
                        id: newsColumn
                        x: newsScroller.padding
                        width: newsScroller.width - 2 * newsScroller.padding
                        topPadding: newsScroller.padding
                        bottomPadding: newsScroller.padding
                        spacing: Units.px(14)

                        Repeater {
                            model: App.notices
                            Text {
                                objectName: "noticeLabel"
                                required property string modelData
                                width: newsColumn.width
                                wrapMode: Text.Wrap
                                text: modelData
                                font.pixelSize: Units.fontPx(24)
                                font.bold: true
                                color: Theme.dark ? "#ffb68a" : "#8a3b12"
                            }
                        }
                        Text {
                            id: newsText
                            objectName: "newsText"
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            width: newsColumn.width
                            wrapMode: Text.Wrap
                            font.pixelSize: Units.fontPx(23)
                            color: Theme.textColor
                            text: qsTr("Read one translation or two side by side, keep five places in tabs, "
                                       + "mark verses in six colours, write notes beside the text and follow a "
                                       + "reading plan day by day.\n\n"
                                       + "Kindrel is free. The buttons below lead to ways of supporting it and "
                                       + "to the people who read with it.")
                        }
                    }
                    ScrollMark {}
                }

                // The row directly below the news text, framed with it.
                Item {
                    id: buttonsGroup
                    objectName: "buttonsGroup"
                    readonly property real gap: newsScroller.padding
                    x: newsScroller.x
                    y: newsScroller.y + newsScroller.height
                    width: newsScroller.width
                    height: Units.px(Theme.buttonHeight)

                    CustomButton {
                        objectName: "donateButton"
                        x: buttonsGroup.gap
                        width: (buttonsGroup.width - 3 * buttonsGroup.gap) / 2
                        height: parent.height
                        text: qsTr("Donate")
                        onClicked: view.donateButton_click()
                    }
                    CustomButton {
                        objectName: "facebookButton"
                        x: buttonsGroup.width / 2 + buttonsGroup.gap / 2
                        width: (buttonsGroup.width - 3 * buttonsGroup.gap) / 2
                        height: parent.height
                        text: qsTr("Community")
                        onClicked: view.facebookButton_click()
                    }
                }
            }
            ScrollMark {}
        }
    }
}
