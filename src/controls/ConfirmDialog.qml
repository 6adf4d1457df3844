import QtQuick
import QtQuick.Controls
import Kindrel

// The yes/no question before anything is deleted: modal over the screen that asks,
// centred on it. `committed` says which button closed it.
Popup {
    id: dialog
    objectName: "confirmDialog"
    property string message: qsTr("Confirm delete?")
    signal closedWith(bool committed)

    function ask(owner) {
        parent = owner
        open()
    }
    function answer(committed) {
        close()
        closedWith(committed)
    }

    width: Units.px(400)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    modal: true
    closePolicy: Popup.NoAutoClose
    padding: Units.px(16)
    background: Rectangle {
        color: "#898989"
        radius: 2
    }
    contentItem: Column {
        spacing: Units.px(16)
        Label {
            objectName: "confirmMessage"
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            text: dialog.message
            color: "#000000"
            font.pixelSize: Units.px(28)
        }
        Row {
            spacing: Units.px(16)
            readonly property real buttonWidth: (parent.width - spacing) / 2
            CustomButton {
                objectName: "yesButton"
                width: parent.buttonWidth
                height: Units.px(Theme.buttonHeight)
                text: qsTr("Yes")
                onClicked: dialog.answer(true)
            }
            CustomButton {
                objectName: "noButton"
                width: parent.buttonWidth
                height: Units.px(Theme.buttonHeight)
                text: qsTr("No")
                onClicked: dialog.answer(false)
            }
        }
    }
}
