import QtQuick
import Kindrel

// The reading plan import: folders on the left, the folder's ".xml" files on the right,
// and a button that adds the plan of the chosen file to the imported plans.
ScreenPage {
    id: screen
    objectName: "ImportRPView"
    title: qsTr("Select Plan to Import")
    readonly property ImportRPView view: loadedContent ? loadedContent.view : null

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
            ImportRPView { id: view }
        }
    }
}
