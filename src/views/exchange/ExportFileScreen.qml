import QtQuick
import Kindrel

// The export screen: the folder browser, and a button that writes the user data file into
// the folder shown.
ScreenPage {
    id: screen
    objectName: "ExportFileView"
    title: qsTr("Select Folder to Save File")
    readonly property ExportFileView view: loadedContent ? loadedContent.view : null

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
            ExportFileView { id: view }

            FolderPath {
                id: folderLabel
                objectName: "currentFolderLabel"
                width: body.width - 2 * x
                text: view.folders.currentFolder
            }
            FolderList {
                id: foldersList
                objectName: "foldersList"
                Accessible.name: qsTr("Folders")
                y: folderLabel.height
                width: body.width
                height: body.height - y - exportButton.height - 2 * Units.px(16)
                model: view.folders.folderRows
                onRowTapped: row => view.updateFolder(row)
                Component.onCompleted: view.initFoldersList()
            }
            // The data file for another device, and the notes as text for a person to read.
            Row {
                id: buttons
                readonly property real buttonWidth: Math.min((body.width - 3 * Units.px(16)) / 2, Units.px(400))
                anchors.horizontalCenter: parent.horizontalCenter
                y: body.height - exportButton.height - Units.px(16)
                spacing: Units.px(16)
                CustomButton {
                    id: exportButton
                    objectName: "exportButton"
                    iconName: "export"
                    text: qsTr("Export")
                    width: buttons.buttonWidth
                    height: Units.px(Theme.buttonHeight)
                    onClicked: view.exportDataFile()
                }
                CustomButton {
                    objectName: "exportTextButton"
                    iconName: "note"
                    text: qsTr("Notes as text")
                    width: buttons.buttonWidth
                    height: Units.px(Theme.buttonHeight)
                    onClicked: view.exportNotesText()
                }
            }
            StatusLabel {
                objectName: "statusLabel"
                line: view.statusLine
                anchorWidth: foldersList.width
                hiddenX: 3000
                y: foldersList.y + Units.px(24)
            }
        }
    }
}
