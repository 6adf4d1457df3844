import QtQuick
import Kindrel

// One day of a reading plan: the day chooser, the day's title, and per passage a toggle
// that marks it read and a button that opens it in the reader.
ScreenPage {
    id: screen
    objectName: "RPDetailsView"
    readonly property RPDetailsView view: loadedContent ? loadedContent.view : null
    title: view ? view.title : qsTr("Reading Plan")

    navigationItems: [
        ActionBarButton {
            objectName: "backButton"
            iconName: "back"
            onClicked: App.popScreen()
        },
        ActionBarButton {
            objectName: "prevButton"
            iconName: "previous"
            Accessible.name: qsTr("Previous day")
            onClicked: screen.view.goPrev()
        },
        ActionBarButton {
            objectName: "nextButton"
            iconName: "next"
            Accessible.name: qsTr("Next day")
            onClicked: screen.view.goNext()
        }
    ]

    content: Component {
        Item {
            id: body
            property alias view: view
            readonly property real margin: Units.px(12)

            RPDetailsView { id: view }

            Item {
                id: dayGroup
                objectName: "dayGroup"
                x: body.margin
                y: body.margin
                width: body.width - 2 * body.margin
                height: dayDD.height
                z: 10
                DropDownList {
                    id: dayDD
                    objectName: "dayDD"
                    accessibleName: qsTr("Day")
                    width: parent.width
                    items: view.dayItems
                    selectedIndex: view.selectedDay
                    onChange: index => view.daySelected(index)
                }
            }

            CustomLabel {
                id: rpText
                objectName: "rpText"
                x: body.margin
                y: dayGroup.y + dayGroup.height + body.margin
                maxWidth: body.width - 2 * body.margin
                text: view.rpText
                color: Theme.textColor
                font.pixelSize: Units.fontPx(28)
                font.bold: true
            }

            CustomButton {
                id: listenToday
                objectName: "listenTodayButton"
                x: body.margin
                y: rpText.y + rpText.height + body.margin
                width: Math.min(body.width - 2 * body.margin, Units.px(420))
                height: Units.px(60)
                iconName: "listen"
                text: qsTr("Listen to today")
                visible: view.readingLabels.length > 0
                enabled: Listening.available
                opacity: enabled ? 1 : 0.4
                Accessible.description: Listening.unavailableReason
                onClicked: view.listenToday()
            }

            Flickable {
                id: readingsScroller
                x: body.margin
                y: (listenToday.visible ? listenToday.y + listenToday.height : rpText.y + rpText.height) + body.margin
                width: body.width - 2 * body.margin
                height: body.height - y - body.margin
                clip: true
                contentHeight: readingsGroup.height
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: readingsGroup
                    objectName: "readingsGroup"
                    width: readingsScroller.width
                    spacing: Units.px(8)
                    Repeater {
                        model: view.readingLabels
                        Row {
                            id: buttonGroup
                            required property int index
                            required property string modelData
                            objectName: "buttonGroup"
                            width: readingsGroup.width
                            spacing: Units.px(8)
                            CustomButton {
                                objectName: "toggleButton"
                                idnum: buttonGroup.index
                                width: Units.px(60)
                                height: Units.px(60)
                                padding: Units.px(4)
                                readonly property bool done: view.readingDone[idnum] === true
                                iconName: done ? "checkbox-checked" : "checkbox-unchecked"
                                Accessible.name: done ? qsTr("Read; mark as unread") : qsTr("Mark as read")
                                onClicked: view.togglePressed(idnum)
                            }
                            CustomButton {
                                objectName: "readingsButton"
                                idnum: buttonGroup.index
                                width: buttonGroup.width - Units.px(60) - buttonGroup.spacing
                                height: Units.px(60)
                                text: buttonGroup.modelData
                                onClicked: view.buttonPressed(idnum)
                            }
                        }
                    }
                }
                ScrollMark {}
            }

            Component.onCompleted: view.initRPList()
        }
    }
}
