import QtQuick
import Kindrel

// The yes/no question asked before anything is deleted: modal over the screen that holds
// it, centred on it. `closedWith(committed)` tells which of the two buttons closed it.
// It takes the keyboard focus on Yes: Enter answers Yes, Escape answers No, Tab goes between
// the two and no further. The back key leaves it waiting, as before.
//
//   ConfirmDialog { id: confirm; onClosedWith: function(committed) { if (committed) view.delNote() } }
//   ... confirm.ask(qsTr("Confirm delete?"))
PopupPanel {
    id: dialog
    objectName: "confirmDialog"
    property string message: ""
    property bool committed: false

    signal closedWith(bool committed)

    function ask(text) {
        message = text
        committed = false
        open()
    }
    function onClick(flag) {
        committed = flag
        close()
        closedWith(flag)
    }

    centered: true
    modal: true
    closeOnEscape: false
    initialFocus: yesButton
    width: Units.px(400)
    padding: Units.px(20)

    background: Rectangle {
        color: "#898989"
        radius: 2
        border.color: "#45484a"
    }
    contentItem: Column {
        spacing: Units.px(20)
        Text {
            objectName: "confirmMessage"
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            Accessible.ignored: !dialog.opened
            width: parent.width
            text: dialog.message
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            color: "#000000"
            font.pixelSize: Units.fontPx(28)
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Units.px(20)
            CustomButton {
                id: yesButton
                objectName: "confirmButton"
                width: Units.px(160)
                text: qsTr("Yes")
                onClicked: dialog.onClick(true)
                KeyNavigation.tab: noButton
                KeyNavigation.backtab: noButton
                Keys.onShortcutOverride: function(event) { event.accepted = event.key === Qt.Key_Escape }
                Keys.onEscapePressed: dialog.onClick(false)
            }
            CustomButton {
                id: noButton
                objectName: "cancelConfirmButton"
                width: Units.px(160)
                text: qsTr("No")
                onClicked: dialog.onClick(false)
                KeyNavigation.tab: yesButton
                KeyNavigation.backtab: yesButton
                Keys.onShortcutOverride: function(event) { event.accepted = event.key === Qt.Key_Escape }
                Keys.onEscapePressed: dialog.onClick(false)
            }
        }
    }
}
