import QtQuick
import QtQuick.Controls
import Kindrel

// The reader: tab row, text area and notes panel under an action bar. Behaviour lives in
// ReadBibleView; this file places things and forwards what the user does.
Page {
    id: screen
    objectName: "ReadBibleView"
    property var screenData: null
    background: null

    readonly property real unit: 2 / 3

    ReadBibleView {
        id: view
        onScroller1PositionRequested: function(y) { scroller1.contentY = y }
        onScroller2PositionRequested: function(y) { scroller2.contentY = y }
    }
    property alias view: view

    // Arrow keys turn the chapter while the reader is the screen on top, wherever the focus is.
    Shortcut {
        sequence: "Left"
        enabled: screen.StackView.status === StackView.Active
        onActivated: view.goPrev()
    }
    Shortcut {
        sequence: "Right"
        enabled: screen.StackView.status === StackView.Active
        onActivated: view.goNext()
    }

    header: ToolBar {
        objectName: "actionBar"
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            ToolButton { objectName: "homeButton"; text: "Home"; onClicked: App.popToFirst() }
            ToolButton { objectName: "prevButton"; text: "<"; onClicked: view.goPrev() }
            ToolButton { objectName: "bookButton"; text: "Books"; onClicked: App.pushScreen("BooksView") }
            ToolButton { objectName: "nextButton"; text: ">"; onClicked: view.goNext() }
        }
        ToolButton {
            objectName: "menuButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "Menu"
            onClicked: viewMenu.open()
        }
        Menu {
            id: viewMenu
            objectName: "viewMenu"
            x: parent.width - width
            MenuItem { objectName: "bookmarksButton"; text: "Bookmarks"; onTriggered: App.pushScreen("BookmarksView") }
            MenuItem { objectName: "historyButton"; text: "History"; onTriggered: App.pushScreen("HistoryView") }
            MenuItem { objectName: "rpButton"; text: "Reading Plans"; onTriggered: App.pushScreen("ReadingPlans") }
            MenuItem { objectName: "settingsButton"; text: "Settings"; onTriggered: App.pushScreen("SettingsView") }
            MenuItem { objectName: "toggleNotesButton"; text: view.toggleNotesLabel; onTriggered: view.toggleNotesBox() }
            MenuItem { objectName: "toggleParallelButton"; text: view.toggleParallelLabel; onTriggered: view.toggleParallel() }
        }
    }

    Column {
        id: viewVGroup
        objectName: "viewVGroup"
        anchors.fill: parent

        Row {
            id: tabGroup
            objectName: "tabGroup"
            width: parent.width
            height: 65 * screen.unit
            Repeater {
                model: 5
                Button {
                    objectName: "tab" + (index + 1)
                    width: tabGroup.width / 5
                    height: tabGroup.height
                    text: view.tabLabels[index] || ""
                    enabled: view.currentTab !== index
                    opacity: enabled ? 0.5 : 1
                    onClicked: view.goToTab(index)
                }
            }
        }

        Flickable {
            id: scroller1
            objectName: "scroller1"
            width: parent.width
            height: (viewVGroup.height - tabGroup.height) * (1 - view.notesShare)
            clip: true
            contentWidth: width
            contentHeight: Math.max(view.contentHeight, height)
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds

            onContentYChanged: {
                view.setViewport(contentY, height)
                view.scroller1OnScroll(contentY)
            }
            onWidthChanged: view.resizeHandler(width)
            onHeightChanged: {
                view.setViewport(contentY, height)
                view.textAreaHeightChanged(width, scroller2.height)
            }

            Item {
                id: scrollerVGroup
                objectName: "scrollerVGroup"
                width: scroller1.width
                height: scroller1.contentHeight

                Item {
                    id: bibleDDGroup
                    objectName: "bibleDDGroup"
                    width: parent.width
                    height: view.bibleRowHeight
                    z: 2
                    ComboBox {
                        id: bible1DD
                        objectName: "bible1DD"
                        x: 0.1 * scrollerVGroup.width
                        width: (view.parallel ? 0.425 : 0.875) * scrollerVGroup.width
                        height: parent.height
                        model: view.biblesDP
                        currentIndex: view.bible1index
                        onActivated: function(i) { view.setBible1(i) }
                    }
                    ComboBox {
                        id: bible2DD
                        objectName: "bible2DD"
                        visible: view.parallel
                        x: 0.55 * scrollerVGroup.width
                        width: 0.425 * scrollerVGroup.width
                        height: parent.height
                        model: view.biblesDP
                        currentIndex: view.bible2index
                        onActivated: function(i) { view.setBible2(i) }
                    }
                }

                Repeater {
                    model: view.rows
                    delegate: Item {
                        id: row
                        objectName: "verseRow" + model.idnum
                        property int idnum: model.idnum
                        y: model.rowY
                        width: scrollerVGroup.width
                        height: model.rowHeight

                        Text {
                            objectName: "vNumlabel" + model.idnum
                            visible: model.idnum > 0
                            x: 0.025 * row.width
                            y: 20 * screen.unit
                            width: 0.075 * row.width
                            text: model.numberText
                            color: view.fontColor
                            font.bold: true
                            font.pixelSize: model.numberFontSize
                            wrapMode: Text.Wrap
                        }
                        Rectangle {
                            x: model.x1
                            y: 20 * screen.unit
                            width: model.width1
                            height: label1.contentHeight
                            color: model.highlight
                        }
                        Text {
                            id: label1
                            objectName: "bible1label" + model.idnum
                            x: model.x1
                            y: 20 * screen.unit
                            width: model.width1
                            text: model.text1
                            color: view.fontColor
                            font.family: model.family1
                            font.pixelSize: model.textFontSize
                            wrapMode: Text.Wrap
                        }
                        Rectangle {
                            visible: model.hasText2
                            x: model.x2
                            y: 20 * screen.unit
                            width: model.width2
                            height: label2.contentHeight
                            color: model.highlight
                        }
                        Text {
                            id: label2
                            objectName: "bible2label" + model.idnum
                            visible: model.hasText2
                            x: model.x2
                            y: 20 * screen.unit
                            width: model.width2
                            text: model.hasText2 ? model.text2 : ""
                            color: view.fontColor
                            font.family: model.family2
                            font.pixelSize: model.textFontSize
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }

        Flickable {
            id: scroller2
            objectName: "scroller2"
            width: parent.width
            height: (viewVGroup.height - tabGroup.height) * view.notesShare
            visible: height > 0
            clip: true
            contentWidth: width
            contentHeight: noteGroup.height
            onContentYChanged: view.scroller2OnScroll(contentY)
            onHeightChanged: view.textAreaHeightChanged(scroller1.width, height)
            Column {
                id: noteGroup
                objectName: "noteGroup"
                width: scroller2.width
                Text {
                    objectName: "noteLabel"
                    width: parent.width
                    wrapMode: Text.Wrap
                    color: view.fontColor
                    font.pixelSize: Math.round(20 * screen.unit)
                }
            }
        }
    }

    // The strip under the tab row and the frame over the notes panel.
    Rectangle {
        objectName: "tabRect"
        x: 0
        y: tabGroup.y + tabGroup.height - 5 * screen.unit
        width: tabGroup.width
        height: 5 * screen.unit
        color: view.fontColor
        opacity: 0.4
    }
    Rectangle {
        objectName: "noteRect"
        x: 0
        y: scroller2.y
        width: scroller2.width
        height: scroller2.height
        color: "transparent"
        border.color: view.fontColor
        border.width: 1
        opacity: 0.4
        visible: scroller2.visible
    }

    DragHandler {
        target: null
        yAxis.enabled: false
        onActiveChanged: {
            if (active)
                return
            if (translation.x > 80) view.handleSwipe(1)
            else if (translation.x < -80) view.handleSwipe(-1)
        }
    }

    Component.onCompleted: {
        view.initView(screenData)
        view.resizeHandler(scroller1.width)
        view.textAreaHeightChanged(scroller1.width, scroller2.height)
    }
    Component.onDestruction: view.deactivateView()
    StackView.onDeactivating: view.deactivateView()
}
