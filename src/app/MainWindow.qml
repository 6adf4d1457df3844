import QtQuick
import QtQuick.Controls.Basic
import Kindrel

ApplicationWindow {
    id: window
    width: 360
    height: 640
    visible: true
    title: "Kindrel"
    color: Theme.backdropColor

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

    // The current theme's skin, behind every screen; screens keep their own background clear.
    background: Loader {
        id: skin
        objectName: "skinLoader"
        // Bound here: the window resizes its background only when its own size changes.
        width: window.width
        height: window.height
        source: App.skinName !== "" ? "../skins/" + App.skinName + ".qml" : ""
    }

    StackView {
        id: stack
        objectName: "viewStack"
        anchors.fill: parent
        focus: true
    }

    // Escape on a desktop and the device's back key leave the screen on top; an open list
    // or menu takes the key first and closes.
    Shortcut {
        sequences: [StandardKey.Cancel, "Back"]
        enabled: App.started
        onActivated: window.popScreen()
    }

    MultiDPISplashScreen {
        anchors.fill: parent
        // Let go once started: a hidden picture the size of the screen only holds memory.
        source: App.started ? "" : App.splashImage
        visible: !App.started
    }
}
