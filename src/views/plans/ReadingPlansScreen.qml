import QtQuick
import Kindrel

// The reading plans: the sort chooser on top, the plans list, the chosen plan's name and
// description, and the buttons that put it on the user's list or open its days.
ScreenPage {
    id: screen
    objectName: "ReadingPlans"
    title: qsTr("Reading Plans")
    readonly property ReadingPlans view: loadedContent ? loadedContent.view : null

    navigationItems: [
        ActionBarButton {
            objectName: "backButton"
            iconName: "back"
            onClicked: App.popScreen()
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
                objectName: "importButton"
                iconName: "import"
                text: qsTr("Import Reading Plan")
                onClicked: screen.view.openImport()
            }
            CustomButton {
                objectName: "resetButton"
                iconName: "restore"
                text: qsTr("Reset Plan Progress")
                enabled: screen.view !== null && screen.view.planSelected
                onClicked: screen.view.resetRP()
            }
        }
    }

    content: Component {
        Item {
            id: body
            property alias view: view
            readonly property real margin: Units.px(12)
            readonly property bool wide: width > height

            ReadingPlans {
                id: view
                onScrollToTopRequested: rpScroller.contentY = 0
            }

            Item {
                id: sortGroup
                objectName: "sortGroup"
                x: body.margin
                y: body.margin
                width: body.width - 2 * body.margin
                height: sortTypeDD.height
                z: 10
                DropDownList {
                    id: sortTypeDD
                    objectName: "sortTypeDD"
                    accessibleName: qsTr("Plans shown")
                    width: parent.width
                    items: view.sortItems
                    selectedIndex: view.sortType
                    onChange: index => view.updateSort(index)
                }
            }

            KeyList {
                id: rpList
                objectName: "rpList"
                Accessible.name: qsTr("Reading plans")
                x: body.margin
                y: sortGroup.y + sortGroup.height + body.margin
                width: body.wide ? (body.width - 3 * body.margin) / 2 : body.width - 2 * body.margin
                // Side by side it has the full height. Above the description it takes what its
                // plans need while the description keeps room to be read, and at least half.
                readonly property real room: buttonRow.y - y - body.margin
                height: body.wide ? room
                                  : Math.min(contentHeight, Math.max(room * 0.5, room - rpText.height - 2 * body.margin))
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: view.rpList
                currentIndex: view.selectedLine
                delegate: ListRow {
                    id: row
                    required property string modelData
                    required property int index
                    objectName: "rpRow"
                    width: rpList.width
                    text: modelData
                    // An imported plan may have come without a name.
                    Accessible.name: text !== "" ? text : qsTr("Reading plan without a name")
                    font.pixelSize: Units.fontPx(26)
                    highlighted: index === view.selectedLine
                    contentItem: Text {
                        text: row.text
                        font: row.font
                        color: Theme.textColor
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        color: row.highlighted ? Qt.rgba(0.35, 0.55, 0.95, 0.45) : row.down ? Qt.rgba(0.5, 0.5, 0.5, 0.3) : "transparent"
                    }
                    onClicked: view.rpSelected(index)
                }
                ScrollMark {}
            }

            Flickable {
                id: rpScroller
                objectName: "rpScroller"
                x: body.wide ? rpList.x + rpList.width + body.margin : body.margin
                y: body.wide ? rpList.y : rpList.y + rpList.height + body.margin
                width: body.wide ? rpList.width : body.width - 2 * body.margin
                height: buttonRow.y - y - body.margin
                clip: true
                contentHeight: rpText.height
                boundsBehavior: Flickable.StopAtBounds
                CustomLabel {
                    id: rpText
                    objectName: "rpText"
                    width: rpScroller.width
                    text: view.rpText
                    color: Theme.textColor
                    font.pixelSize: Units.fontPx(26)
                }
                ScrollMark {}
            }

            // Side by side when there is room for the longer wordings, else one above the other.
            Grid {
                id: buttonRow
                x: body.margin
                y: body.height - height - body.margin
                width: body.width - 2 * body.margin
                columns: width >= Units.px(800) ? 2 : 1
                spacing: body.margin
                CustomButton {
                    objectName: "addButton"
                    width: (buttonRow.width - (buttonRow.columns - 1) * buttonRow.spacing) / buttonRow.columns
                    height: Units.px(Theme.buttonHeight)
                    text: view.addButtonText
                    enabled: view.planSelected
                    onClicked: view.toggleMyRP()
                }
                CustomButton {
                    objectName: "selectButton"
                    width: (buttonRow.width - (buttonRow.columns - 1) * buttonRow.spacing) / buttonRow.columns
                    height: Units.px(Theme.buttonHeight)
                    iconName: "check"
                    text: qsTr("Open Plan")
                    enabled: view.planSelected
                    onClicked: view.openSelectedPlan()
                }
            }

            Component.onCompleted: view.initNotesList()
        }
    }
}
