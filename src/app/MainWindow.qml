import QtQuick
import QtQuick.Controls

ApplicationWindow {
    id: window
    width: 360
    height: 640
    visible: true
    title: "Kindrel"
    color: "white"

    // The view stack; C++ drives it through these three functions.
    function pushScreen(url, data) {
        stack.push(url, { "screenData": data === undefined ? null : data })
    }
    function popScreen() {
        if (stack.depth > 1)
            stack.pop()
    }
    function popToFirst() {
        stack.pop(null)
    }

    StackView {
        id: stack
        objectName: "viewStack"
        anchors.fill: parent
        focus: true
        Keys.onEscapePressed: window.popScreen()
        Keys.onBackPressed: window.popScreen()
    }

    MultiDPISplashScreen {
        anchors.fill: parent
        source: App.splashImage
        visible: !App.started
    }
}
