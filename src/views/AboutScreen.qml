import QtQuick
import Kindrel

// The version line, the support contact, the project, the keyboard's shortcuts and the credits.
ScreenPage {
    id: screen
    objectName: "AboutView"
    title: qsTr("About")
    readonly property AboutView view: loadedContent ? loadedContent.view : null

    navigationItems: [
        ActionBarButton {
            objectName: "backButton"
            iconName: "back"
            onClicked: App.popScreen()
        }
    ]

    content: Component {
        KeyFlickable {
            id: aboutScroller
            Accessible.role: Accessible.Pane
            Accessible.name: qsTr("About")
            objectName: "aboutScroller"
            property alias view: view
            readonly property real margin: Units.px(24)
            flickableDirection: Flickable.VerticalFlick
            contentWidth: width
            contentHeight: labels.height + 2 * margin
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            AboutView { id: view }

            // A light sheet under the text, so it reads on every theme's picture.
            Rectangle {
                x: labels.x - aboutScroller.margin / 2
                y: labels.y - aboutScroller.margin / 2
                width: labels.width + aboutScroller.margin
                height: labels.height + aboutScroller.margin
                radius: Units.px(6)
                color: Theme.dark ? Qt.rgba(0, 0, 0, 0.55) : Qt.rgba(1, 1, 1, 0.75)
            }

            Column {
                id: labels
                x: (aboutScroller.width - width) / 2
                y: aboutScroller.margin
                width: Math.min(aboutScroller.width - 2 * aboutScroller.margin, Units.px(1000))
                spacing: 0

                Text {
                    objectName: "aboutTitleLabel"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: view.aboutTitleText
                    color: Theme.textColor
                    font.pixelSize: Units.fontPx(28)
                    font.bold: true
                }
                Text {
                    objectName: "aboutLabel"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: view.aboutText
                    color: Theme.textColor
                    font.pixelSize: Units.fontPx(24)
                }
                // What the keyboard does, for a desktop user; one key and its action a line.
                Text {
                    objectName: "shortcutsTitle"
                    width: parent.width
                    topPadding: Units.px(16)
                    wrapMode: Text.Wrap
                    text: qsTr("Keyboard")
                    color: Theme.textColor
                    font.pixelSize: Units.fontPx(24)
                    font.bold: true
                }
                Grid {
                    id: shortcuts
                    objectName: "shortcutsList"
                    columns: 2
                    columnSpacing: Units.px(16)
                    bottomPadding: Units.px(16)
                    readonly property var rows: [
                        qsTr("Tab, Shift+Tab"), qsTr("Next and previous control"),
                        qsTr("Enter, Space"), qsTr("Press the control; on the chapter, select the verse at its top, or let the selected one go"),
                        qsTr("Up, Down"), qsTr("Move in a list, a drop-down or a menu; scroll the chapter or a text by a line"),
                        qsTr("Page Up, Page Down"), qsTr("Scroll the chapter or a text by a screen"),
                        qsTr("Home, End"), qsTr("The chapter's beginning and end"),
                        qsTr("Left, Right"), qsTr("Previous and next chapter"),
                        qsTr("Ctrl+Up, Ctrl+Down"), qsTr("Select the verse before or after"),
                        qsTr("Shift+Up, Shift+Down"), qsTr("Extend the selection by a verse (Shift and a tap, or a long press, to a verse)"),
                        qsTr("Ctrl+F"), qsTr("Search"),
                        qsTr("Ctrl+C"), qsTr("Copy the selected verses"),
                        qsTr("Ctrl+D"), qsTr("Bookmark the selected verses"),
                        qsTr("Ctrl+N"), qsTr("Add a note to the selected verse"),
                        qsTr("Ctrl+Shift+N"), qsTr("Show the selected verse's note in the notes panel"),
                        qsTr("Ctrl+1 to Ctrl+6"), qsTr("Highlight the selected verses red, green, blue, yellow, orange or purple"),
                        qsTr("Ctrl+0"), qsTr("Clear the selected verses' highlight"),
                        qsTr("Escape"), qsTr("Close what is open, answer No, or go back")
                    ]
                    Repeater {
                        model: shortcuts.rows
                        Text {
                            required property int index
                            required property string modelData
                            objectName: index % 2 === 0 ? "shortcutKeys" : "shortcutAction"
                            width: index % 2 === 0 ? labels.width * 0.32 : labels.width * 0.68 - shortcuts.columnSpacing
                            wrapMode: Text.Wrap
                            text: modelData
                            color: Theme.textColor
                            font.pixelSize: Units.fontPx(22)
                            font.bold: index % 2 === 0
                        }
                    }
                }
                LinkText {
                    objectName: "creditsLabel"
                    width: parent.width
                    text: view.creditsText
                    color: Theme.textColor
                    linkColor: Theme.linkColor
                    font.pixelSize: Units.fontPx(22)
                }
            }

            Component.onCompleted: view.initAboutLabels()
            ScrollMark {}
        }
    }
}
