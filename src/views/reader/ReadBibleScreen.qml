import QtQuick
import Kindrel
import "../../controls/parts.js" as Parts

// The reader: tab row, text area and notes panel under the action bar. Behaviour lives in
// ReadBibleView; this file places things and forwards what the user does. The content is
// built afresh each time the screen comes to the top, so changes made elsewhere show.
ScreenPage {
    id: screen
    objectName: "ReadBibleView"
    readonly property ReadBibleView view: loadedContent ? loadedContent.view : null
    // The chapter the verse in screenData belongs to, kept from one build to the next.
    property var navigationPlace: null
    // Where a jump (a link, a reference typed) left this reader, for the build after Back; set
    // by the application as it opens the reader at the new place.
    property var returnPlace: null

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
        // Disabled, with its reason for screen readers, once speech has failed for this run;
        // the status line said why when it happened.
        ActionBarButton {
            objectName: "listenButton"
            iconName: "listen"
            enabled: Listening.available
            opacity: enabled ? 1 : 0.4
            Accessible.description: Listening.unavailableReason
            onClicked: screen.view.listen()
        },
        ActionBarButton {
            objectName: "menuButton"
            iconName: "menu"
            onClicked: screen.showMenu()
        }
    ]
    // Built when the menu first opens.
    menuItems: Component {
        ReaderMenu {
            view: screen.view
            onGoToReference: goToPanel.show()
        }
    }
    // Go to a reference: the menu's item above and Ctrl+G.
    GoToReferencePanel {
        id: goToPanel
        parent: screen
        y: screen.header.height
        active: screen.stackStatus === ScreenStack.Active
    }

    // Arrow keys turn the chapter while the reader is the screen on top, wherever the focus is;
    // an open drop-down or menu takes them first.
    Shortcut {
        sequence: "Left"
        enabled: screen.view !== null && screen.stackStatus === ScreenStack.Active
        onActivated: if (!Parts.stepOpenPanel(screen.Window.window, -1)) screen.view.goPrev()
    }
    Shortcut {
        sequence: "Right"
        enabled: screen.view !== null && screen.stackStatus === ScreenStack.Active
        onActivated: if (!Parts.stepOpenPanel(screen.Window.window, 1)) screen.view.goNext()
    }
    onDeactivating: if (view) view.deactivateView()

    // The keyboard in the reader, wherever the focus is on it but in an open list: the arrows,
    // Page Up and Down, Home and End move the chapter; Enter or Space on the chapter select the
    // verse at its top (again, let it go); Ctrl+Up and Ctrl+Down select the verse before or
    // after and bring it to the top, Shift+Up and Shift+Down extend the selection by a verse;
    // the shortcuts act on the selected verses. One handler on the screen rather than a
    // shortcut object for each key: the reader is built at every start.
    function selectTopVerse() {
        const chapter = loadedContent.chapter
        for (let y = chapter.contentY + 1; y < chapter.contentY + chapter.height && view.verseSelected < 0; y += Units.px(20))
            view.verseTapAt(y)
    }
    function stepVerse(by) {
        const next = view.stepSelection(by)
        if (next >= 0)
            view.scrollToVerse(next)
    }
    Keys.onPressed: function(event) {
        if (!view || stackStatus !== ScreenStack.Active || !loadedContent)
            return
        const focused = screen.Window.window ? screen.Window.window.activeFocusItem : null
        const chapter = loadedContent.chapter
        const plain = event.modifiers === Qt.NoModifier || event.modifiers === Qt.KeypadModifier
        const verse = view.verseSelected >= 0
        // A drop-down keeps Up and Down: they open it.
        if (focused && focused.isOpen !== undefined && (event.key === Qt.Key_Up || event.key === Qt.Key_Down))
            return
        if (plain && (focused === screen || focused === chapter)
                && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)) {
            if (verse)
                view.verseClick(view.verseSelected + 1)
            else
                selectTopVerse()
        } else if (plain && chapter.scrollByKey(event.key)) {
        } else if (event.modifiers === Qt.ControlModifier && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            stepVerse(event.key === Qt.Key_Up ? -1 : 1)
        } else if (event.modifiers === Qt.ShiftModifier && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            view.revealVerse(view.extendSelectionBy(event.key === Qt.Key_Up ? -1 : 1))
        } else if (verse && event.modifiers === (Qt.ControlModifier | Qt.ShiftModifier) && event.key === Qt.Key_N) {
            view.openSelectedNote()
        } else if (event.matches(StandardKey.Find)) {
            App.pushScreen("SearchView")
        } else if (verse && event.matches(StandardKey.Copy)) {
            view.copyToClipboard()
        } else if (verse && event.modifiers === Qt.ControlModifier && event.key === Qt.Key_D) {
            view.addBookmark()
        } else if (verse && event.modifiers === Qt.ControlModifier && event.key === Qt.Key_N) {
            view.addNote()
        } else if (verse && event.modifiers === Qt.ControlModifier && event.key >= Qt.Key_0 && event.key <= Qt.Key_6) {
            view.setHighlight(event.key - Qt.Key_0)
        } else {
            return
        }
        event.accepted = true
    }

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
            property alias chapter: scroller1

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

                ReaderTabRow {
                    id: tabGroup
                    view: body.view
                    width: parent.width
                    height: Units.px(Theme.buttonHeight)
                }

                ChapterText {
                    id: scroller1
                    view: body.view
                    width: parent.width
                    height: (viewVGroup.height - tabGroup.height) * (1 - view.notesShare)
                    onContentYChanged: {
                        view.setViewport(contentY, height)
                        view.scroller1OnScroll(contentY)
                    }
                    onWidthChanged: view.resizeHandler(width)
                    onHeightChanged: {
                        view.setViewport(contentY, height)
                        view.textAreaHeightChanged(width, scroller2.height)
                    }
                }

                NotesPanel {
                    id: scroller2
                    view: body.view
                    buttonBarHeight: noteButtonsGroup.height
                    width: parent.width
                    height: (viewVGroup.height - tabGroup.height) * view.notesShare
                    onHeightChanged: view.textAreaHeightChanged(scroller1.width, height)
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

            // The bars over the text and over the notes panel, while they are wanted.
            HighlighterBar {
                id: highlightersGroup
                view: body.view
                x: 0
                width: scroller1.width
                y: view.verseMenuShown ? scroller1.y : 6000
                // Hidden as well as moved away: Tab and screen readers pass it by.
                visible: view.verseMenuShown
                z: 10
            }
            VerseActionBar {
                id: buttonsBarGroup
                view: body.view
                areaWidth: scroller1.width
                x: scroller1.width - width
                y: view.verseMenuShown ? scroller1.y + scroller1.height - height : 6000
                // Hidden as well as moved away: Tab and screen readers pass it by.
                visible: view.verseMenuShown
                z: 10
            }
            // Over the text's bottom edge while listening, above the verse action bar when it shows.
            ListeningBar {
                id: listeningBar
                view: body.view
                areaWidth: scroller1.width
                x: 0
                y: scroller1.y + scroller1.height - height - (view.verseMenuShown ? buttonsBarGroup.height : 0)
                z: 10
            }
            NoteButtonBar {
                id: noteButtonsGroup
                view: body.view
                x: 0
                y: view.noteButtonsShown ? scroller2.y : 6000
                // Hidden as well as moved away: Tab and screen readers pass it by.
                visible: view.noteButtonsShown
                z: 10
                width: scroller2.width
            }

            // The status line.
            CustomLabel {
                id: statusLabel
                objectName: "statusLabel"
                x: view.statusShown ? 0.1 * viewVGroup.width : 6000
                // Shown, it is an alert that a screen reader speaks as it appears; hidden, it
                // is out of the tree.
                visible: view.statusShown
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                Accessible.ignored: !view.statusShown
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

            // A bar that goes, by its time-out or a press, while one of its buttons has the
            // keyboard's focus gives the focus to the chapter: the hidden button would keep it,
            // and the keys would reach nothing that shows.
            function focusFromHidden(bar) {
                const w = body.Window.window
                for (let p = w ? w.activeFocusItem : null; p; p = p.parent) {
                    if (p === bar) {
                        scroller1.forceActiveFocus(Qt.OtherFocusReason)
                        return
                    }
                }
            }
            Connections {
                target: highlightersGroup
                function onVisibleChanged() { if (!highlightersGroup.visible) body.focusFromHidden(highlightersGroup) }
            }
            Connections {
                target: buttonsBarGroup
                function onVisibleChanged() { if (!buttonsBarGroup.visible) body.focusFromHidden(buttonsBarGroup) }
            }
            Connections {
                target: noteButtonsGroup
                function onVisibleChanged() { if (!noteButtonsGroup.visible) body.focusFromHidden(noteButtonsGroup) }
            }

            // A sideways drag anywhere on the reader's body is a swipe.
            SwipeHandler {
                onSwiped: function(direction) { view.handleSwipe(direction) }
            }

            Component.onCompleted: {
                // Back at the place left, at its offset rather than at the verse it was opened at.
                if (screen.returnPlace) {
                    view.returnTo(screen.returnPlace)
                    screen.returnPlace = null
                    screen.screenData = null
                }
                view.initView(screen.screenData, screen.navigationPlace)
                screen.navigationPlace = view.navigationPlace
                view.resizeHandler(scroller1.width)
                view.textAreaHeightChanged(scroller1.width, scroller2.height)
            }
        }
    }
}
