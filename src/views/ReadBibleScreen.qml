import QtQuick
import Kindrel

// The reader: tab row, text area and notes panel under the action bar. Behaviour lives in
// ReadBibleView; this file places things and forwards what the user does. The content is
// built afresh each time the screen comes to the top, so changes made elsewhere show.
ScreenPage {
    id: screen
    objectName: "ReadBibleView"
    readonly property ReadBibleView view: loadedContent ? loadedContent.view : null
    // The chapter the verse in screenData belongs to, kept from one build to the next.
    property var navigationPlace: null

    // A sideways drag: 1 when the finger moved right, -1 when it moved left.
    component SwipeHandler: DragHandler {
        signal swiped(int direction)
        target: null
        yAxis.enabled: false
        onActiveChanged: {
            if (active)
                return
            if (translation.x > Units.px(120))
                swiped(1)
            else if (translation.x < -Units.px(120))
                swiped(-1)
        }
    }

    // A button of the highlighter bar: the colour it paints, at full strength; clear is plain.
    component HighlighterButton: CustomButton {
        id: hb
        property int code: 0
        property color paint: "#fbfbfb"
        text: code === 0 ? qsTr("Clear") : ""
        Accessible.name: code === 0 ? qsTr("Clear highlight") : qsTr("Highlight colour %1").arg(code)
        background: Rectangle {
            color: hb.paint
            border.color: hb.down ? "#ffffff" : "#45484a"
            border.width: hb.down ? 3 : 1
        }
    }

    // A button of the bars that float over the text: filled solid, so no verse shows through.
    component BarButton: CustomButton {
        background: MenuButtonSkin { solid: true }
    }

    navigationItems: [
        ActionBarButton {
            objectName: "homeButton"
            iconName: "home"
            onClicked: App.popToFirst()
        },
        ActionBarButton {
            objectName: "prevButton"
            iconName: "previous"
            onClicked: screen.view.goPrev()
        },
        ActionBarButton {
            objectName: "bookButton"
            iconName: "book"
            onClicked: App.pushScreen("BooksView")
        },
        ActionBarButton {
            objectName: "nextButton"
            iconName: "next"
            onClicked: screen.view.goNext()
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
                onClicked: App.pushScreen("SearchView")
            }
            CustomButton {
                objectName: "bookmarksButton"
                iconName: "bookmark"
                text: qsTr("Bookmarks")
                onClicked: App.pushScreen("BookmarksView")
            }
            CustomButton {
                objectName: "historyButton"
                iconName: "restore"
                text: qsTr("History")
                onClicked: App.pushScreen("HistoryView")
            }
            CustomButton {
                objectName: "rpButton"
                iconName: "check"
                text: qsTr("Reading Plans")
                onClicked: App.pushScreen("ReadingPlans")
            }
            CustomButton {
                objectName: "settingsButton"
                iconName: "edit"
                text: qsTr("Settings")
                onClicked: App.pushScreen("SettingsView")
            }
            CustomButton {
                objectName: "toggleNotesButton"
                iconName: "note"
                text: screen.view ? screen.view.toggleNotesLabel : ""
                onClicked: screen.view.toggleNotesBox()
            }
            CustomButton {
                objectName: "toggleParallelButton"
                iconName: "bible"
                text: screen.view ? screen.view.toggleParallelLabel : ""
                onClicked: screen.view.toggleParallel()
            }
        }
    }

    // Arrow keys turn the chapter while the reader is the screen on top, wherever the focus is.
    Shortcut {
        sequence: "Left"
        enabled: screen.view !== null && screen.stackStatus === ScreenStack.Active
        onActivated: screen.view.goPrev()
    }
    Shortcut {
        sequence: "Right"
        enabled: screen.view !== null && screen.stackStatus === ScreenStack.Active
        onActivated: screen.view.goNext()
    }
    onDeactivating: if (view) view.deactivateView()

    // A sideways drag on the action bar is a swipe too, as one on the text is (below). It
    // lies under the bar's buttons, so a tap on them stays theirs.
    Item {
        parent: screen.header
        anchors.fill: parent
        z: -1
        SwipeHandler {
            enabled: screen.view !== null && screen.stackStatus === ScreenStack.Active
            onSwiped: function(direction) { screen.view.handleSwipe(direction) }
        }
    }

    content: Component {
        Item {
            id: body
            property alias view: view

            FrameWatch {
                id: frameWatch
            }

            ReadBibleView {
                id: view
                frameShown: frameWatch.shown
                onScroller1PositionRequested: function(y) { scroller1.contentY = y }
                onScroller2PositionRequested: function(y) { scroller2.contentY = y }
                // What the stack gives back on return: the verse to scroll to, or none once cleared.
                onNavigationVerseChanged: screen.screenData = view.navigationVerse
            }

            Column {
                id: viewVGroup
                objectName: "viewVGroup"
                anchors.fill: parent

                Row {
                    id: tabGroup
                    objectName: "tabGroup"
                    width: parent.width
                    height: Units.px(Theme.buttonHeight)
                    Repeater {
                        model: 5
                        CustomButton {
                            required property int index
                            objectName: "tab" + (index + 1)
                            idnum: index
                            width: tabGroup.width / 5
                            height: tabGroup.height
                            text: view.tabLabels[index] || ""
                            font.pixelSize: Units.fontPx(22 * contentScale)
                            // With every label readable, the current tab is told by its weight
                            // as well as by its unfaded drawing.
                            font.bold: view.currentTab === index
                            padding: Units.px(2)
                            enabled: view.currentTab !== index
                            background: TabButtonSkin {}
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

                        CustomGroup {
                            id: bibleDDGroup
                            objectName: "bibleDDGroup"
                            width: parent.width
                            height: view.bibleRowHeight
                            z: 2
                            DropDownList {
                                objectName: "bible1DD"
                                x: 0.1 * scrollerVGroup.width
                                width: (view.parallel ? 0.425 : 0.875) * scrollerVGroup.width
                                height: parent.height
                                items: view.biblesDP
                                selectedIndex: view.bible1index
                                onChange: function(i) { view.setBible1(i) }
                            }
                            DropDownList {
                                objectName: "bible2DD"
                                visible: view.parallel
                                x: 0.55 * scrollerVGroup.width
                                width: 0.425 * scrollerVGroup.width
                                height: parent.height
                                items: view.biblesDP
                                selectedIndex: view.bible2index
                                onChange: function(i) { view.setBible2(i) }
                            }
                        }

                        // One handler for every row: the row under the tap is found from the measured
                        // rows. An item, not a tap handler, so a tap on a bar over the text stays the bar's.
                        MouseArea {
                            objectName: "verseTapArea"
                            anchors.fill: parent
                            onClicked: function(mouse) { view.verseTapAt(mouse.y) }
                        }

                        Repeater {
                            model: view.rows
                            delegate: CustomGroup {
                                id: row
                                required property int idnum
                                required property real rowY
                                required property real rowHeight
                                required property string numberText
                                required property string text1
                                required property string text2
                                required property string family1
                                required property string family2
                                required property real x1
                                required property real width1
                                required property real x2
                                required property real width2
                                required property bool rtl1
                                required property bool rtl2
                                required property bool hasText2
                                required property bool underline
                                required property color highlight
                                required property int textFontSize
                                required property int numberFontSize
                                objectName: "verseRow" + idnum
                                y: rowY
                                width: scrollerVGroup.width
                                height: rowHeight

                                CustomLabel {
                                    objectName: "vNumlabel" + row.idnum
                                    idnum: row.idnum
                                    visible: row.idnum > 0
                                    x: 0.025 * row.width
                                    y: Units.px(20)
                                    maxWidth: 0.075 * row.width
                                    text: row.numberText
                                    color: view.fontColor
                                    font.bold: true
                                    font.pixelSize: row.numberFontSize
                                }
                                CustomLabel {
                                    objectName: "bible1label" + row.idnum
                                    idnum: row.idnum
                                    x: row.x1
                                    y: Units.px(20)
                                    width: row.width1
                                    rightToLeft: row.rtl1
                                    text: row.text1
                                    color: view.fontColor
                                    font.family: row.family1
                                    font.pixelSize: row.textFontSize
                                    font.underline: row.underline
                                    backgroundColor: Qt.rgba(row.highlight.r, row.highlight.g, row.highlight.b, 1)
                                    backgroundOpacity: row.highlight.a
                                }
                                CustomLabel {
                                    objectName: "bible2label" + row.idnum
                                    idnum: row.idnum
                                    visible: row.hasText2
                                    x: row.x2
                                    y: Units.px(20)
                                    width: row.width2
                                    rightToLeft: row.rtl2
                                    text: row.hasText2 ? row.text2 : ""
                                    color: view.fontColor
                                    font.family: row.family2
                                    font.pixelSize: row.textFontSize
                                    font.underline: row.underline
                                    backgroundColor: Qt.rgba(row.highlight.r, row.highlight.g, row.highlight.b, 1)
                                    backgroundOpacity: row.highlight.a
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
                        CustomLabel {
                            objectName: "noteLabel"
                            width: parent.width
                            leftPadding: Units.px(12)
                            rightPadding: Units.px(12)
                            // The note-button bar lies over the panel's top: the text makes
                            // room for it, so its first line (which verse) stays in sight.
                            topPadding: Units.px(8) + (view.noteButtonsShown ? noteButtonsGroup.height : 0)
                            text: view.noteText
                            // A long commentary entry is laid out whole only after the first
                            // frame; that frame needs the lines the panel shows.
                            maximumLineCount: view.frameShown || scroller2.contentY > 0
                                              ? 2147483647 : Math.ceil(scroller2.height / Math.max(1, font.pixelSize)) + 2
                            color: view.fontColor
                            font.pixelSize: view.noteFontPixels
                        }
                    }
                    MouseArea {
                        objectName: "noteTapArea"
                        width: scroller2.contentWidth
                        height: Math.max(noteGroup.height, scroller2.height)
                        onClicked: view.noteClick()
                    }
                }
            }

            // The strip under the tab row and the frame over the notes panel.
            Rectangle {
                objectName: "tabRect"
                y: tabGroup.y + tabGroup.height - Units.px(5)
                width: tabGroup.width
                height: Units.px(5)
                color: view.fontColor
                opacity: 0.4
            }
            Rectangle {
                objectName: "noteRect"
                y: scroller2.y
                width: scroller2.width
                height: scroller2.height
                color: "transparent"
                border.color: view.fontColor
                border.width: 1
                opacity: 0.4
                visible: scroller2.visible
            }

            // The highlighter bar along the top of the text area while a verse is selected. Its
            // buttons share the whole width: a shorter bar left the translation list's arrow
            // beside Clear, as if it were one of the bar's.
            Row {
                id: highlightersGroup
                objectName: "highlightersGroup"
                readonly property real buttonWidth: scroller1.width / Math.max(1, view.highlighterButtons.length)
                x: 0
                width: scroller1.width
                y: view.verseMenuShown ? scroller1.y : 6000
                z: 10
                height: Units.px(65)
                ShownOnceLoader {
                    shown: view.verseMenuShown
                    sourceComponent: Row {
                        Repeater {
                            model: [
                                { name: "redButton", code: 1 }, { name: "greenButton", code: 2 },
                                { name: "blueButton", code: 3 }, { name: "yellowButton", code: 4 },
                                { name: "orangeButton", code: 5 }, { name: "purpleButton", code: 6 },
                                { name: "clearButton", code: 0 }
                            ]
                            HighlighterButton {
                                required property var modelData
                                objectName: modelData.name
                                code: modelData.code
                                paint: modelData.code === 0 ? "#fbfbfb" : view.solidHighlightColour(modelData.code)
                                visible: view.highlighterButtons.indexOf(modelData.name) >= 0
                                width: highlightersGroup.buttonWidth
                                height: highlightersGroup.height
                                onClicked: view.setHighlight(code)
                            }
                        }
                    }
                }
            }

            // The verse action bar along the bottom of the text area.
            Row {
                id: buttonsBarGroup
                objectName: "buttonsBarGroup"
                readonly property real buttonWidth: Math.min(Units.px(160), scroller1.width / 3)
                x: scroller1.width - width
                y: view.verseMenuShown ? scroller1.y + scroller1.height - height : 6000
                z: 10
                height: Units.px(65)
                ShownOnceLoader {
                    shown: view.verseMenuShown
                    sourceComponent: Row {
                        BarButton {
                            objectName: "bookmarkButton"
                            iconName: "bookmark"
                            Accessible.name: qsTr("Bookmark")
                            width: buttonsBarGroup.buttonWidth
                            height: buttonsBarGroup.height
                            onClicked: view.addBookmark()
                        }
                        BarButton {
                            objectName: "addnoteButton"
                            iconName: "note"
                            Accessible.name: qsTr("Add note")
                            width: buttonsBarGroup.buttonWidth
                            height: buttonsBarGroup.height
                            onClicked: view.addNote()
                        }
                        BarButton {
                            objectName: "copyButton"
                            iconName: "copy"
                            Accessible.name: qsTr("Copy")
                            width: buttonsBarGroup.buttonWidth
                            height: buttonsBarGroup.height
                            onClicked: view.copyToClipboard()
                        }
                    }
                }
            }

            // The note-button bar along the top of the notes panel after a tap on it.
            Row {
                id: noteButtonsGroup
                objectName: "noteButtonsGroup"
                readonly property real buttonHeight: Units.px(view.noteButtonHeight)
                readonly property real buttonWidth: Units.px(90)
                readonly property bool wide: view.noteButtons.indexOf("noteButtonsSpacer1") >= 0
                readonly property real spacerWidth: wide ? Units.px(40) : 0
                x: 0
                y: view.noteButtonsShown ? scroller2.y : 6000
                z: 10
                width: scroller2.width
                height: buttonHeight
                ShownOnceLoader {
                    shown: view.noteButtonsShown
                    sourceComponent: Row {
                        BarButton {
                            objectName: "prevNoteButton"
                            iconName: "previous"
                            Accessible.name: qsTr("Previous note")
                            width: noteButtonsGroup.buttonWidth
                            height: noteButtonsGroup.buttonHeight
                            enabled: view.stepButtonsEnabled
                            onClicked: view.goPrevNote()
                        }
                        BarButton {
                            objectName: "nextNoteButton"
                            iconName: "next"
                            Accessible.name: qsTr("Next note")
                            width: noteButtonsGroup.buttonWidth
                            height: noteButtonsGroup.buttonHeight
                            enabled: view.stepButtonsEnabled
                            onClicked: view.goNextNote()
                        }
                        Item {
                            objectName: "noteButtonsSpacer1"
                            visible: noteButtonsGroup.wide
                            width: noteButtonsGroup.spacerWidth
                            height: 1
                        }
                        // Hidden in commentary mode, yet its place in the bar is kept.
                        Item {
                            width: noteButtonsGroup.buttonWidth
                            height: noteButtonsGroup.buttonHeight
                            BarButton {
                                objectName: "editNoteButton"
                                iconName: "edit"
                                Accessible.name: qsTr("Edit note")
                                anchors.fill: parent
                                visible: view.editNoteShown
                                enabled: view.editNoteEnabled
                                onClicked: view.editNote()
                            }
                        }
                        Item {
                            objectName: "noteButtonsSpacer2"
                            visible: noteButtonsGroup.wide
                            width: noteButtonsGroup.spacerWidth
                            height: 1
                        }
                        DropDownList {
                            id: noteBoxDD
                            objectName: "noteBoxDD"
                            accessibleName: qsTr("Notes shown")
                            width: noteButtonsGroup.width - 3 * noteButtonsGroup.buttonWidth - 2 * noteButtonsGroup.spacerWidth
                            height: noteButtonsGroup.buttonHeight
                            rowHeight: noteButtonsGroup.buttonHeight
                            items: view.noteBoxDP
                            selectedIndex: view.noteBoxSelected
                            onTap: view.noteBoxTypeClicked()
                            onChange: function(i) { view.noteBoxTypeChange(i) }
                        }
                        Connections {
                            target: view
                            function onNoteBoxListCloseRequested() { noteBoxDD.close() }
                        }
                    }
                }
            }

            // The status line.
            CustomLabel {
                id: statusLabel
                objectName: "statusLabel"
                x: view.statusShown ? 0.1 * viewVGroup.width : 6000
                y: scroller1.y + scroller1.height / 2 - height / 2
                z: 11
                maxWidth: 0.8 * viewVGroup.width
                padding: Units.px(10)
                text: view.statusText
                color: "#ffffff"
                font.pixelSize: Units.fontPx(26)
                horizontalAlignment: Text.AlignHCenter
                backgroundColor: "#2b2d2f"
                backgroundOpacity: 0.9
            }

            // A sideways drag anywhere on the reader's body is a swipe.
            SwipeHandler {
                onSwiped: function(direction) { view.handleSwipe(direction) }
            }

            Component.onCompleted: {
                view.initView(screen.screenData, screen.navigationPlace)
                screen.navigationPlace = view.navigationPlace
                view.resizeHandler(scroller1.width)
                view.textAreaHeightChanged(scroller1.width, scroller2.height)
            }
        }
    }
}
