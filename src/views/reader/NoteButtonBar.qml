import QtQuick
import Kindrel

// The note-button bar along the top of the notes panel after a tap on it: step through the
// notes, edit the user's note, choose what the panel shows.
Row {
    id: bar
    objectName: "noteButtonsGroup"
    required property ReadBibleView view
    readonly property real buttonHeight: Units.px(view.noteButtonHeight)
    readonly property real buttonWidth: Units.px(90)
    readonly property bool wide: view.noteButtons.indexOf("noteButtonsSpacer1") >= 0
    readonly property real spacerWidth: wide ? Units.px(40) : 0
    height: buttonHeight

    ShownOnceLoader {
        shown: bar.view.noteButtonsShown
        sourceComponent: Row {
            BarButton {
                objectName: "prevNoteButton"
                iconName: "previous"
                Accessible.name: qsTr("Previous note")
                width: bar.buttonWidth
                height: bar.buttonHeight
                enabled: bar.view.stepButtonsEnabled
                onClicked: bar.view.goPrevNote()
            }
            BarButton {
                objectName: "nextNoteButton"
                iconName: "next"
                Accessible.name: qsTr("Next note")
                width: bar.buttonWidth
                height: bar.buttonHeight
                enabled: bar.view.stepButtonsEnabled
                onClicked: bar.view.goNextNote()
            }
            Item {
                objectName: "noteButtonsSpacer1"
                visible: bar.wide
                width: bar.spacerWidth
                height: 1
            }
            // Hidden in commentary mode, yet its place in the bar is kept.
            Item {
                width: bar.buttonWidth
                height: bar.buttonHeight
                BarButton {
                    objectName: "editNoteButton"
                    iconName: "edit"
                    Accessible.name: qsTr("Edit note")
                    anchors.fill: parent
                    visible: bar.view.editNoteShown
                    enabled: bar.view.editNoteEnabled
                    onClicked: bar.view.editNote()
                }
            }
            Item {
                objectName: "noteButtonsSpacer2"
                visible: bar.wide
                width: bar.spacerWidth
                height: 1
            }
            DropDownList {
                id: noteBoxDD
                objectName: "noteBoxDD"
                accessibleName: qsTr("Notes shown")
                width: bar.width - 3 * bar.buttonWidth - 2 * bar.spacerWidth
                height: bar.buttonHeight
                rowHeight: bar.buttonHeight
                items: bar.view.noteBoxDP
                selectedIndex: bar.view.noteBoxSelected
                onTap: bar.view.noteBoxTypeClicked()
                onChange: function(i) { bar.view.noteBoxTypeChange(i) }
            }
            Connections {
                target: bar.view
                function onNoteBoxListCloseRequested() { noteBoxDD.close() }
            }
        }
    }
}
