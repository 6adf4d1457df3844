import QtQuick
import QtQuick.Controls
import Kindrel

// The import screen: folders on the left, the folder's ".xml" files on the right, and a
// button that merges the chosen file into the user's data.
ScreenPage {
    id: screen
    objectName: "ImportFileView"
    title: qsTr("Select File to Import")
    readonly property ImportFileView view: loadedContent ? loadedContent.view : null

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
            ImportFileView { id: view }

            Label {
                id: folderLabel
                objectName: "currentFolderLabel"
                x: Units.px(16)
                width: body.width - 2 * x
                height: Units.px(48)
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideMiddle
                text: view.folders.currentFolder
                font.pixelSize: Math.round(Units.px(22))
                color: Theme.textColor
            }
            Row {
                id: listsGroup
                objectName: "listsGroup"
                y: folderLabel.height
                width: body.width
                height: body.height - y - importButton.height - 2 * Units.px(16)

                FolderList {
                    objectName: "foldersList"
                    width: listsGroup.width / 2
                    height: listsGroup.height
                    model: view.folders.folderRows
                    onRowTapped: row => view.updateFolder(row)
                    Component.onCompleted: view.initFilesList()
                }
                FolderList {
                    objectName: "filesList"
                    width: listsGroup.width / 2
                    height: listsGroup.height
                    selectable: true
                    model: view.folders.fileRows
                    currentIndex: view.selectedFile
                    onRowTapped: row => view.selectedFile = row
                }
            }
            CustomButton {
                id: importButton
                objectName: "importButton"
                iconName: "import"
                text: qsTr("Import")
                anchors.horizontalCenter: parent.horizontalCenter
                y: body.height - height - Units.px(16)
                width: Math.min(body.width - Units.px(32), Units.px(480))
                height: Units.px(Theme.buttonHeight)
                onClicked: view.importFile()
            }
            StatusLabel {
                objectName: "statusLabel"
                line: view.statusLine
                anchorWidth: listsGroup.width
                hiddenX: 3000
                y: listsGroup.y + Units.px(24)
            }
        }
    }
}
