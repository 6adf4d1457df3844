import QtQuick
import Kindrel

// One note's title and body beside the verse it belongs to; back saves, delete asks first.
// Whatever was typed is kept on every way out: the back key, Read, the application sent to
// the background or closed.
ScreenPage {
    id: screen
    objectName: "EditNoteView"
    title: view ? view.title : qsTr("Edit Note")
    readonly property EditNoteView view: loadedContent ? loadedContent.view : null

    onDeactivating: if (loadedContent) loadedContent.keepTyping()

    navigationItems: [
        ActionBarButton {
            objectName: "backButton"
            iconName: "back"
            onClicked: screen.loadedContent.saveAndGoBack()
        }
    ]

    content: Component {
        Column {
            id: body
            property alias view: view
            property alias confirm: confirm
            readonly property real gap: Units.px(12)
            function saveAndGoBack() {
                Qt.inputMethod.commit()
                view.saveAndGoBack(noteTitle.text, noteContent.text)
            }
            // A word still being composed by the keyboard counts as typed.
            function keepTyping() {
                Qt.inputMethod.commit()
                view.keepEdits(noteTitle.text, noteContent.text)
            }
            EditNoteView { id: view }
            // Only while on top: a covered editor was kept when it was covered, and only the
            // screen on top acts.
            Connections {
                target: Qt.application
                enabled: screen.stackStatus === ScreenStack.Active
                function onStateChanged() {
                    if (Qt.application.state !== Qt.ApplicationActive)
                        body.keepTyping()
                }
            }
            Connections {
                target: body.Window.window
                enabled: screen.stackStatus === ScreenStack.Active
                function onClosing() { body.keepTyping() }
            }

            KeyFlickable {
                id: scriptureScroller
                Accessible.role: Accessible.StaticText
                Accessible.name: scriptureText.text
                objectName: "scriptureScroller"
                width: body.width
                height: Math.min(scriptureText.height, body.height * 0.25)
                clip: true
                contentWidth: width
                contentHeight: scriptureText.height
                boundsBehavior: Flickable.StopAtBounds
                CustomLabel {
                    id: scriptureText
                    objectName: "scriptureText"
                    width: scriptureScroller.width
                    padding: body.gap
                    text: view.scriptureText
                    color: Theme.textColor
                    font.pixelSize: Units.fontPx(26)
                }
            }
            Flickable {
                id: editNoteScroller
                objectName: "editNoteScroller"
                width: body.width
                height: body.height - scriptureScroller.height - buttons.height
                clip: true
                contentWidth: width
                contentHeight: fields.height
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: fields
                    visible: !view.noteGone
                    x: body.gap
                    width: editNoteScroller.width - 2 * body.gap
                    spacing: Units.px(8)
                    CustomLabel {
                        objectName: "titleLabel"
                        text: qsTr("Title")
                        color: Theme.textColor
                        font.pixelSize: Units.fontPx(24)
                        font.bold: true
                    }
                    TextBox {
                        id: noteTitle
                        objectName: "noteTitle"
                        Accessible.name: qsTr("Title")
                        width: parent.width
                        font.pixelSize: Units.fontPx(26)
                        text: view.noteTitle
                    }
                    CustomLabel {
                        objectName: "noteLabel"
                        text: qsTr("Note")
                        color: Theme.textColor
                        font.pixelSize: Units.fontPx(24)
                        font.bold: true
                    }
                    TextPad {
                        id: noteContent
                        objectName: "noteContent"
                        Accessible.name: qsTr("Note")
                        width: parent.width
                        height: Math.max(implicitHeight, editNoteScroller.height - noteTitle.height - Units.px(120))
                        font.pixelSize: Units.fontPx(26)
                        text: view.noteContent
                    }
                }
                Component.onCompleted: view.initNote(screen.screenData)
                // Tells that the note was deleted while this screen was covered.
                StatusLabel {
                    objectName: "statusLabel"
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                    line: view.statusLine
                    anchorWidth: editNoteScroller.width
                    y: body.gap
                }
            }
            Row {
                id: buttons
                enabled: !view.noteGone
                width: body.width
                height: Units.px(Theme.buttonHeight) + 2 * Units.px(8)
                padding: Units.px(8)
                spacing: Units.px(8)
                readonly property real buttonWidth: (width - 4 * Units.px(8)) / 3
                CustomButton {
                    objectName: "saveButton"
                    iconName: "check"
                    text: qsTr("Save")
                    width: buttons.buttonWidth
                    height: Units.px(Theme.buttonHeight)
                    onClicked: view.saveNote(noteTitle.text, noteContent.text)
                }
                CustomButton {
                    objectName: "readButton"
                    iconName: "book"
                    text: qsTr("Read")
                    width: buttons.buttonWidth
                    height: Units.px(Theme.buttonHeight)
                    onClicked: view.readBible()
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
        }
    }
}
