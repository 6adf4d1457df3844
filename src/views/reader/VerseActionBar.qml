import QtQuick
import Kindrel

// The verse action bar along the bottom of the text area while a verse is selected.
Row {
    id: bar
    objectName: "buttonsBarGroup"
    required property ReadBibleView view
    // A third of the text area's width at the most.
    property real areaWidth: 0
    readonly property real buttonWidth: Math.min(Units.px(160), areaWidth / 3)
    height: Units.px(65)

    ShownOnceLoader {
        shown: bar.view.verseMenuShown
        sourceComponent: Row {
            BarButton {
                objectName: "bookmarkButton"
                iconName: "bookmark"
                Accessible.name: qsTr("Bookmark")
                width: bar.buttonWidth
                height: bar.height
                onClicked: bar.view.addBookmark()
            }
            BarButton {
                objectName: "addnoteButton"
                iconName: "note"
                Accessible.name: qsTr("Add note")
                width: bar.buttonWidth
                height: bar.height
                onClicked: bar.view.addNote()
            }
            BarButton {
                objectName: "copyButton"
                iconName: "copy"
                Accessible.name: qsTr("Copy")
                width: bar.buttonWidth
                height: bar.height
                onClicked: bar.view.copyToClipboard()
            }
        }
    }
}
