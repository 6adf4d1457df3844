import QtQuick
import Kindrel

// The highlighter bar along the top of the text area while a verse is selected. Its buttons
// share the whole width: a shorter bar left the translation list's arrow beside Clear, as if
// it were one of the bar's.
Row {
    id: bar
    objectName: "highlightersGroup"
    required property ReadBibleView view
    readonly property real buttonWidth: width / Math.max(1, view.highlighterButtons.length)
    height: Units.px(65)

    ShownOnceLoader {
        shown: bar.view.verseMenuShown
        sourceComponent: Row {
            Repeater {
                model: [
                    { name: "redButton", code: 1 }, { name: "greenButton", code: 2 },
                    { name: "blueButton", code: 3 }, { name: "yellowButton", code: 4 },
                    { name: "orangeButton", code: 5 }, { name: "purpleButton", code: 6 },
                    { name: "clearButton", code: 0 }
                ]
                HighlighterButton {
                    required property var modelData
                    objectName: modelData.name
                    code: modelData.code
                    paint: modelData.code === 0 ? "#fbfbfb" : bar.view.solidHighlightColour(modelData.code)
                    visible: bar.view.highlighterButtons.indexOf(modelData.name) >= 0
                    width: bar.buttonWidth
                    height: bar.height
                    onClicked: bar.view.setHighlight(code)
                }
            }
        }
    }
}
