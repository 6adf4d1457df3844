import QtQuick
import QtQuick.Controls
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
        Column {
            id: body
            property alias view: view
            property alias confirm: confirm
            readonly property real gap: Units.px(8)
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
                    width: sortGroup.width - 2 * body.gap
                    height: Units.px(65)
                    items: view.sortTypeDP
                    selectedIndex: view.sortType
                    onChange: function(i) { view.updateSort(i) }
                }
            }
            SelectionList {
                objectName: "notesList"
                width: body.width
                height: (body.height - sortGroup.height - buttons.height) * 0.55
                items: view.notesDP
                selectedIndex: view.selectedRow
                fontPixelSize: Units.px(24)
                onRowTapped: function(index) { view.noteSelected(index) }
            }
            Rectangle {
                width: body.width
                height: 1
                color: view.fontColor
                opacity: 0.4
            }
            Flickable {
                id: noteScroller
                objectName: "noteScroller"
                width: body.width
                height: (body.height - sortGroup.height - buttons.height) * 0.45 - 1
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
                    font.pixelSize: Math.round(Units.px(26))
                }
            }
            Row {
                id: buttons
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
