import QtQuick
import Kindrel

// The standard push-button drawing shared by MenuButtonSkin and TabButtonSkin (the drawing
// itself is ButtonChrome). The two skins differ only in the opacity they give the whole
// button in each state.
Item {
    id: skin
    property Item control: parent
    property real cornerRadius: 2
    property color chromeColor: "#cccccc"
    // Opacity of the whole button, label included, by state.
    property var stateOpacities: ({ "up": 1, "over": 1, "down": 1, "disabled": 0.5 })

    readonly property string skinState: !control ? "up"
                                        : !control.enabled ? "disabled"
                                        : control.down ? "down"
                                        : control.hovered ? "over" : "up"
    readonly property real buttonOpacity: stateOpacities[skinState]
    readonly property color fillTop: chrome.fillTop
    readonly property color fillBottom: chrome.fillBottom

    implicitWidth: 21
    implicitHeight: 21

    Binding {
        target: skin.control
        when: skin.control !== null
        property: "opacity"
        value: skin.buttonOpacity
    }

    ButtonChrome {
        id: chrome
        objectName: "chrome"
        anchors.fill: parent
        anchors.margins: -1
        skinState: skin.skinState
        chromeColor: skin.chromeColor
        cornerRadius: skin.cornerRadius
    }
}
