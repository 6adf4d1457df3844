import QtQuick
import Kindrel

// The controls of listening, over the text while something is read aloud: the verse before,
// pause or resume, stop, the verse after. What is being read is named beside them when it is
// not the chapter shown.
Row {
    id: bar
    objectName: "listeningBar"
    required property ReadBibleView view
    property real areaWidth: 0
    readonly property real buttonWidth: Math.min(Units.px(120), areaWidth / 5)
    readonly property bool elsewhere: Listening.active && Listening.title !== "" && !view.showsListenedChapter
    height: Units.px(65)
    visible: Listening.active

    BarButton {
        objectName: "listenPrevButton"
        iconName: "previous-verse"
        width: bar.buttonWidth
        height: bar.height
        onClicked: Listening.previous()
    }
    BarButton {
        objectName: "listenPauseButton"
        iconName: Listening.paused ? "play" : "pause"
        width: bar.buttonWidth
        height: bar.height
        onClicked: Listening.togglePause()
    }
    BarButton {
        objectName: "listenStopButton"
        iconName: "stop"
        width: bar.buttonWidth
        height: bar.height
        onClicked: Listening.stop()
    }
    BarButton {
        objectName: "listenNextButton"
        iconName: "next-verse"
        width: bar.buttonWidth
        height: bar.height
        onClicked: Listening.next()
    }
    // Listening went on elsewhere: a tap takes the reader there.
    BarButton {
        objectName: "listenPlaceButton"
        visible: bar.elsewhere
        text: Listening.title
        Accessible.name: qsTr("Go to %1").arg(Listening.title)
        height: bar.height
        width: Math.min(implicitWidth, bar.areaWidth - 4 * bar.buttonWidth)
        onClicked: bar.view.goToListened()
    }
}
