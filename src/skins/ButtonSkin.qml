import QtQuick

// The standard push-button drawing shared by MenuButtonSkin and TabButtonSkin: shadow, fill,
// lower shading, upper highlight, highlight stroke, inner strokes when down, border. The
// two skins differ only in the opacity they give the whole button in each state.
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
    readonly property bool isDown: skinState === "down"
    readonly property color fillTop: skinState === "over" ? tint(0xbb, 0xbd, 0xbd, 1)
                                     : isDown ? tint(0xaa, 0xaa, 0xaa, 1) : tint(0xff, 0xff, 0xff, 0.85)
    readonly property color fillBottom: skinState === "over" ? tint(0x9f, 0xa0, 0xa1, 1)
                                        : isDown ? tint(0x92, 0x94, 0x96, 1) : tint(0xd8, 0xd8, 0xd8, 0.85)
    readonly property real highlightOpacity: skinState === "over" ? 0.22 : isDown ? 0.12 : 0.33
    readonly property real borderTopOpacity: isDown ? 0.6375 : 0.5625
    readonly property real borderBottomOpacity: isDown ? 0.85 : 0.75

    // The chrome colour scales every channel; the default grey leaves the colours as they are.
    function tint(r, g, b, a) {
        return Qt.rgba(Math.min(1, r / 255 * chromeColor.r / 0.8),
                       Math.min(1, g / 255 * chromeColor.g / 0.8),
                       Math.min(1, b / 255 * chromeColor.b / 0.8), a)
    }

    implicitWidth: 21
    implicitHeight: 21

    Binding {
        target: skin.control
        when: skin.control !== null
        property: "opacity"
        value: skin.buttonOpacity
    }

    Rectangle {
        id: shadow
        anchors.fill: parent
        anchors.margins: -1
        radius: skin.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0; color: skin.isDown ? Qt.rgba(1, 1, 1, 0) : skin.tint(0, 0, 0, 0.01) }
            GradientStop { position: 1; color: skin.isDown ? Qt.rgba(1, 1, 1, 0.5) : skin.tint(0, 0, 0, 0.07) }
        }
    }
    Rectangle {
        id: fill
        objectName: "fill"
        anchors.fill: parent
        anchors.margins: 1
        radius: skin.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0; color: skin.fillTop }
            GradientStop { position: 1; color: skin.fillBottom }
        }
    }
    Rectangle {
        id: lowerShading
        anchors { left: fill.left; right: fill.right; bottom: fill.bottom }
        height: fill.height * 0.52
        radius: skin.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0; color: skin.tint(0, 0, 0, 0.0099) }
            GradientStop { position: 1; color: skin.tint(0, 0, 0, 0.0627) }
        }
    }
    Rectangle {
        id: upperHighlight
        anchors { left: fill.left; right: fill.right; top: fill.top }
        height: fill.height * 0.48
        radius: skin.cornerRadius
        color: skin.tint(0xff, 0xff, 0xff, 1)
        opacity: skin.highlightOpacity
    }
    Rectangle {
        id: highlightStroke
        anchors.fill: fill
        visible: !skin.isDown
        radius: skin.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: skin.tint(0xff, 0xff, 0xff, 1)
        opacity: skin.skinState === "over" ? 0.22 : 0.3
    }
    Rectangle {
        id: innerStroke1
        anchors.fill: fill
        visible: skin.isDown
        radius: skin.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: skin.tint(0, 0, 0, 0.25)
    }
    Rectangle {
        id: innerStroke2
        anchors.fill: fill
        anchors.margins: 1
        visible: skin.isDown
        radius: skin.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: skin.tint(0, 0, 0, 0.09)
    }
    // The border darkens towards the bottom: a top and a bottom edge, and sides that blend.
    Item {
        id: border
        anchors.fill: parent
        Rectangle {
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: skin.cornerRadius; rightMargin: skin.cornerRadius }
            height: 1
            color: skin.tint(0, 0, 0, skin.borderTopOpacity)
        }
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom; leftMargin: skin.cornerRadius; rightMargin: skin.cornerRadius }
            height: 1
            color: skin.tint(0, 0, 0, skin.borderBottomOpacity)
        }
        Rectangle {
            id: leftEdge
            y: skin.cornerRadius
            width: 1
            height: border.height - 2 * skin.cornerRadius
            gradient: Gradient {
                GradientStop { position: 0; color: skin.tint(0, 0, 0, skin.borderTopOpacity) }
                GradientStop { position: 1; color: skin.tint(0, 0, 0, skin.borderBottomOpacity) }
            }
        }
        Rectangle {
            x: border.width - 1
            y: leftEdge.y
            width: 1
            height: leftEdge.height
            gradient: Gradient {
                GradientStop { position: 0; color: skin.tint(0, 0, 0, skin.borderTopOpacity) }
                GradientStop { position: 1; color: skin.tint(0, 0, 0, skin.borderBottomOpacity) }
            }
        }
    }
}
