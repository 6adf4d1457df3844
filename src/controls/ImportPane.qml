import QtQuick
import Kindrel

// The body of an import screen: the current folder, its folders on the left and its ".xml"
// files on the right, the import button, and the status line over the lists.
Item {
    id: pane
    property ImportPicker picker: null

    FolderPath {
        id: folderLabel
        objectName: "currentFolderLabel"
        width: pane.width - 2 * x
        text: pane.picker ? pane.picker.folders.currentFolder : ""
    }
    Row {
        id: listsGroup
        objectName: "listsGroup"
        y: folderLabel.height
        width: pane.width
        height: pane.height - y - importButton.height - 2 * Units.px(16)

        FolderList {
            objectName: "foldersList"
            Accessible.name: qsTr("Folders")
            width: listsGroup.width / 2
            height: listsGroup.height
            model: pane.picker ? pane.picker.folders.folderRows : []
            onRowTapped: row => pane.picker.updateFolder(row)
            Component.onCompleted: if (pane.picker) pane.picker.initFilesList()
        }
        FolderList {
            objectName: "filesList"
            Accessible.name: qsTr("Files")
            width: listsGroup.width / 2
            height: listsGroup.height
            selectable: true
            model: pane.picker ? pane.picker.folders.fileRows : []
            selectedRow: pane.picker ? pane.picker.selectedFile : -1
            onRowTapped: row => pane.picker.selectedFile = row
        }
    }
    CustomButton {
        id: importButton
        objectName: "importButton"
        iconName: "import"
        text: qsTr("Import")
        anchors.horizontalCenter: parent.horizontalCenter
        y: pane.height - height - Units.px(16)
        width: Math.min(pane.width - Units.px(32), Units.px(480))
        height: Units.px(Theme.buttonHeight)
        onClicked: pane.picker.importFile()
    }
    StatusLabel {
        objectName: "statusLabel"
        line: pane.picker ? pane.picker.statusLine : null
        anchorWidth: listsGroup.width
        hiddenX: 3000
        y: listsGroup.y + Units.px(24)
    }
}
