import QtQuick
import Kindrel

// A folder chosen in a panel over the screen: the folder shown, its folders to enter, a line
// about it, and the buttons to take it or go back. Modal and centred; Escape closes it.
//
//   FolderPickerPanel { browser: choice.folders; note: choice.shownLabel
//                       onEntered: row => choice.enter(row); onAccepted: choice.chooseShown() }
PopupPanel {
    id: panel
    objectName: "folderPicker"
    property FolderBrowser browser: null
    property string title: ""
    property string note: ""
    property string acceptText: qsTr("Use this folder")
    signal entered(int row)
    signal accepted()

    centered: true
    modal: true
    initialFocus: list
    width: Math.min(parent ? parent.width - Units.px(24) : Units.px(600), Units.px(720))
    padding: Units.px(16)

    background: Rectangle {
        color: Theme.dark ? "#2b2d2f" : "#f4f4f4"
        border.color: "#808080"
        radius: 2
    }
    contentItem: Column {
        spacing: Units.px(10)
        Text {
            objectName: "folderPickerTitle"
            width: parent.width
            text: panel.title
            visible: text !== ""
            wrapMode: Text.Wrap
            font.bold: true
            font.pixelSize: Units.fontPx(26)
            color: Theme.dark ? "#ffffff" : "#000000"
            Accessible.role: Accessible.Heading
            Accessible.name: text
            Accessible.ignored: !panel.opened
        }
        Text {
            objectName: "folderPickerFolder"
            width: parent.width
            text: panel.browser ? panel.browser.currentFolder : ""
            elide: Text.ElideMiddle
            font.pixelSize: Units.fontPx(22)
            color: Theme.dark ? "#ffffff" : "#000000"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !panel.opened
        }
        FolderList {
            id: list
            objectName: "folderPickerList"
            Accessible.name: qsTr("Folders")
            width: parent.width
            height: Units.px(420)
            model: panel.browser ? panel.browser.folderRows : []
            onRowTapped: row => panel.entered(row)
        }
        Text {
            objectName: "folderPickerNote"
            width: parent.width
            text: panel.note
            wrapMode: Text.Wrap
            font.pixelSize: Units.fontPx(22)
            color: Theme.dark ? "#ffffff" : "#000000"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Accessible.ignored: !panel.opened
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Units.px(16)
            CustomButton {
                objectName: "folderPickerAccept"
                width: Units.px(280)
                height: Units.px(Theme.buttonHeight)
                text: panel.acceptText
                onClicked: {
                    panel.accepted()
                    panel.close()
                }
            }
            CustomButton {
                objectName: "folderPickerCancel"
                width: Units.px(200)
                height: Units.px(Theme.buttonHeight)
                text: qsTr("Cancel")
                onClicked: panel.close()
            }
        }
    }
}
