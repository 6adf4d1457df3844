import QtQuick
import Kindrel

// The yes/no question asked before anything is deleted: modal over the screen that holds
// it, centred on it. `closedWith(committed)` tells which of the two buttons closed it.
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
                objectName: "confirmButton"
                width: Units.px(160)
                text: qsTr("Yes")
                onClicked: dialog.onClick(true)
            }
            CustomButton {
                objectName: "cancelConfirmButton"
                width: Units.px(160)
                text: qsTr("No")
                onClicked: dialog.onClick(false)
            }
        }
    }
}
