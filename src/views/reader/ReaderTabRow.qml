import QtQuick
import Kindrel

// The five tabs over the text; the current one is told by its weight and its unfaded drawing.
Row {
    id: tabGroup
    objectName: "tabGroup"
    required property ReadBibleView view

    Repeater {
        model: 5
        CustomButton {
            required property int index
            objectName: "tab" + (index + 1)
            idnum: index
            width: tabGroup.width / 5
            height: tabGroup.height
            text: tabGroup.view.tabLabels[index] || ""
            font.pixelSize: Units.fontPx(22 * contentScale)
            // With every label readable, the current tab is told by its weight
            // as well as by its unfaded drawing.
            font.bold: tabGroup.view.currentTab === index
            padding: Units.px(2)
            enabled: tabGroup.view.currentTab !== index
            background: TabButtonSkin {}
            onClicked: tabGroup.view.goToTab(index)
        }
    }
}
