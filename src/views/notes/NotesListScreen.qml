import QtQuick
import Kindrel

// Every user note in the chosen order, the selected note's text under the list, and read,
// edit and delete (after a confirmation) on the selected note.
ScreenPage {
    id: screen
    objectName: "NotesListView"
    title: qsTr("User Notes")
    readonly property NotesListView view: loadedContent ? loadedContent.view : null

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
            property alias confirm: confirm
            readonly property real gap: Units.px(8)
            // On a wide screen the list and the note stand side by side.
            readonly property bool wide: width > height
            readonly property real paneTop: sortGroup.height
            readonly property real paneHeight: height - sortGroup.height - buttons.height
            NotesListView {
                id: view
                onNoteScrollResetRequested: noteScroller.contentY = 0
            }

            Row {
                id: sortGroup
                objectName: "sortGroup"
                width: body.width
                height: Units.px(65) + 2 * body.gap
                padding: body.gap
                z: 1
                DropDownList {
                    objectName: "sortTypeDD"
                    accessibleName: qsTr("Order")
                    width: sortGroup.width - 2 * body.gap
                    height: Units.px(65)
                    items: view.sortTypeDP
                    selectedIndex: view.sortType
                    onChange: function(i) { view.updateSort(i) }
                }
            }
            SelectionList {
                id: notesList
                objectName: "notesList"
                Accessible.name: qsTr("Notes")
                y: body.paneTop
                width: body.wide ? body.width / 2 : body.width
                height: body.wide ? body.paneHeight : body.paneHeight * 0.55
                items: view.notesDP
                selectedIndex: view.selectedRow
                fontPixelSize: Units.fontPx(24)
                // A note's row runs long with its title: it keeps its size and takes a second
                // line, then is cut short, the whole title being in the pane.
                minimumPixelSize: fontPixelSize
                maximumLineCount: 2
                onRowTapped: function(index) { view.noteSelected(index) }
            }
            Rectangle {
                x: body.wide ? notesList.width : 0
                y: body.wide ? body.paneTop : notesList.y + notesList.height
                width: body.wide ? 1 : body.width
                height: body.wide ? body.paneHeight : 1
                color: view.fontColor
                opacity: 0.4
            }
            KeyFlickable {
                id: noteScroller
                objectName: "noteScroller"
                // Reached by Tab, the note is read out whole.
                Accessible.role: Accessible.StaticText
                Accessible.name: view.noteText
                x: body.wide ? notesList.width + 1 : 0
                y: body.wide ? body.paneTop : notesList.y + notesList.height + 1
                width: body.wide ? body.width - notesList.width - 1 : body.width
                height: body.wide ? body.paneHeight : body.paneHeight - notesList.height - 1
                clip: true
                contentWidth: width
                contentHeight: noteText.height
                boundsBehavior: Flickable.StopAtBounds
                CustomLabel {
                    id: noteText
                    objectName: "noteText"
                    width: noteScroller.width
                    padding: Units.px(12)
                    text: view.noteText
                    color: view.fontColor
                    font.pixelSize: Units.fontPx(26)
                }
            }
            Row {
                id: buttons
                y: body.height - height
                width: body.width
                height: Units.px(Theme.buttonHeight) + 2 * body.gap
                padding: body.gap
                spacing: body.gap
                readonly property real buttonWidth: (width - 4 * body.gap) / 3
                CustomButton {
                    objectName: "readButton"
                    iconName: "book"
                    text: qsTr("Read")
                    width: buttons.buttonWidth
                    height: Units.px(Theme.buttonHeight)
                    onClicked: view.readBible()
                }
                CustomButton {
                    objectName: "editButton"
                    iconName: "edit"
                    text: qsTr("Edit")
                    width: buttons.buttonWidth
                    height: Units.px(Theme.buttonHeight)
                    onClicked: view.editNote()
                }
                CustomButton {
                    objectName: "delButton"
                    iconName: "delete"
                    text: qsTr("Delete")
                    width: buttons.buttonWidth
                    height: Units.px(Theme.buttonHeight)
                    onClicked: confirm.ask(qsTr("Confirm delete?"))
                }
            }
            ConfirmDialog {
                id: confirm
                onClosedWith: function(committed) { if (committed) view.delNote() }
            }
            Component.onCompleted: view.initNotesList()
        }
    }
}
