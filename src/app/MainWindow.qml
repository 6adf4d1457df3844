import QtQuick
import Kindrel
import "../controls/parts.js" as Parts

Window {
    id: window
    width: 360
    height: 640
    visible: true
    title: "Kindrel"
    color: Theme.backdropColor
    // Where pop-up panels are drawn, above every screen.
    readonly property Item overlay: overlayLayer

    // The view stack; C++ drives it through these functions.
    function pushScreen(url, data) {
        stack.push(url, { "screenData": data === undefined ? null : data })
    }
    function popScreen() {
        if (stack.depth > 1)
            stack.pop(false)
    }
    function popToFirst() {
        stack.pop(true)
    }
    function setOnNearest(name, property, value) {
        for (let i = stack.screens.length - 1; i >= 0; --i) {
            if (stack.screens[i].objectName === name) {
                stack.screens[i][property] = value
                return
            }
        }
    }

    // The current theme's skin, behind every screen; screens keep their own background clear.
    Loader {
        id: skin
        objectName: "skinLoader"
        anchors.fill: parent
        source: App.skinName !== "" ? "../skins/" + App.skinName + ".qml" : ""
    }

    ScreenStack {
        id: stack
        objectName: "viewStack"
        anchors.fill: parent
        focus: true
    }

    Item {
        id: overlayLayer
        objectName: "overlay"
        anchors.fill: parent
        // Enter and Space reach here from a focused control in a panel that left them to it.
        Keys.onPressed: function(event) { Parts.pressFocused(event, window) }

        // The panel opened last answers the back key first: one that closes on it closes,
        // a modal question keeps the screen beneath in place.
        function answerBack() {
            for (let i = children.length - 1; i >= 0; --i) {
                const panel = children[i].panel
                if (!panel || !children[i].visible)
                    continue
                if (panel.closeOnEscape) {
                    panel.close()
                    return true
                }
                if (panel.modal)
                    return true
            }
            return false
        }
    }

    // Escape on a desktop and the device's back key leave the screen on top; an open list
    // or menu takes the key first and closes.
    Shortcut {
        sequences: [StandardKey.Cancel, "Back"]
        enabled: App.started
        onActivated: if (!overlayLayer.answerBack()) window.popScreen()
    }

    MultiDPISplashScreen {
        anchors.fill: parent
        // Let go once started: a hidden picture the size of the screen only holds memory.
        source: App.started ? "" : App.splashImage
        visible: !App.started
    }
}
