import QtQuick
import Kindrel

// The controls of listening, over the text while something is read aloud: the verse before,
// pause or resume, stop, the verse after. Above them, when the reader shows another chapter
// than the one being read, a button that goes to it.
Column {
    id: bar
    objectName: "listeningBar"
    required property ReadBibleView view
    property real areaWidth: 0
    readonly property real buttonWidth: Math.min(Units.px(120), areaWidth / 5)
    readonly property real buttonHeight: Units.px(65)
    readonly property bool elsewhere: Listening.active && Listening.title !== "" && !view.showsListenedChapter
    visible: Listening.active
    spacing: Units.px(4)

    BarButton {
        objectName: "listenPlaceButton"
        visible: bar.elsewhere
        text: qsTr("Go to %1").arg(Listening.title)
        height: bar.buttonHeight
        // As wide as the buttons under it; a long name is cut short.
        width: 4 * bar.buttonWidth
        onClicked: bar.view.goToListened()
    }
    Row {
        BarButton {
            objectName: "listenPrevButton"
            iconName: "previous-verse"
            width: bar.buttonWidth
            height: bar.buttonHeight
            onClicked: Listening.previous()
        }
        BarButton {
            objectName: "listenPauseButton"
            iconName: Listening.paused ? "play" : "pause"
            width: bar.buttonWidth
            height: bar.buttonHeight
            onClicked: Listening.togglePause()
        }
        BarButton {
            objectName: "listenStopButton"
            iconName: "stop"
            width: bar.buttonWidth
            height: bar.buttonHeight
            onClicked: Listening.stop()
        }
        BarButton {
            objectName: "listenNextButton"
            iconName: "next-verse"
            width: bar.buttonWidth
            height: bar.buttonHeight
            onClicked: Listening.next()
        }
    }
}
