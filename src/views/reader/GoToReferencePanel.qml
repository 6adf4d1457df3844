import QtQuick
import Kindrel

// The reader's go-to field: a panel under the action bar that the menu's "Go to reference"
// and Ctrl+G open. Enter opens the reader at the place over this one, so Back returns here;
// Escape empties the field, then closes the panel.
//
//   GoToReferencePanel { parent: screen; y: screen.header.height; active: screen.stackStatus === ScreenStack.Active }
PopupPanel {
    id: panel
    objectName: "goToPanel"
    // Ctrl+G is taken only while the reader is the screen on top.
    property bool active: false

    width: parent ? parent.width : 0
    padding: Units.px(12)
    closeOnPressOutside: true
    background: Rectangle {
        color: "#2b2d2f"
        border.color: "#000000"
    }
    contentItem: GoToField {
        id: field
        objectName: "goToReference"
        // The reason reads on the panel's own dark ground, as the menu's items do.
        reasonColor: "#ffffff"
        onOpened: panel.close()
    }

    function show() {
        field.text = ""
        open()
        field.takeFocus()
    }

    Shortcut {
        sequence: "Ctrl+G"
        enabled: panel.active
        onActivated: panel.show()
    }
}
