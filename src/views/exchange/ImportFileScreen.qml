import QtQuick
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
        ImportPane {
            property alias view: view
            picker: view
            ImportFileView { id: view }
        }
    }
}
