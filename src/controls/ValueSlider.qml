import QtQuick
import Kindrel
import "parts.js" as Parts

// A horizontal slider over steps between `from` and `to`. While the thumb is held, `value`
// follows it; when it is let go, `letGo(value)` tells where, and `value` returns to what its
// holder binds it to, which the holder updates from that signal.
Item {
    id: slider
    property real from: 0
    property real to: 1
    property real value: 0
    property real stepSize: 1
    property real dragValue: 0
    signal letGo(real value)
    readonly property bool pressed: press.pressed
    readonly property real position: to > from ? (Math.min(Math.max(value, from), to) - from) / (to - from) : 0
    readonly property Item handle: thumb

    implicitWidth: Units.px(300)
    implicitHeight: Units.px(56)

    // A screen reader reads the range and the value under these names, and steps by stepSize.
    readonly property real minimumValue: from
    readonly property real maximumValue: to
    Accessible.role: Accessible.Slider
    Accessible.onIncreaseAction: letGo(snapped(value + stepSize))
    Accessible.onDecreaseAction: letGo(snapped(value - stepSize))

    // By keyboard: the arrows take a step, Page Up and Page Down a tenth of the range, Home
    // and End go to the ends; each is let go at once, as a tap is. The arrows are the slider's
    // while it has the focus, not a screen's shortcut.
    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus) Parts.focused(slider)
    function keyTarget(key) {
        const page = Math.max(stepSize, (to - from) / 10)
        switch (key) {
        case Qt.Key_Left: case Qt.Key_Down: return value - stepSize
        case Qt.Key_Right: case Qt.Key_Up: return value + stepSize
        case Qt.Key_PageDown: return value - page
        case Qt.Key_PageUp: return value + page
        case Qt.Key_Home: return from
        case Qt.Key_End: return to
        }
        return NaN
    }
    Keys.onShortcutOverride: function(event) { event.accepted = !isNaN(keyTarget(event.key)) }
    Keys.onPressed: function(event) {
        const target = keyTarget(event.key)
        if (isNaN(target) || event.modifiers !== Qt.NoModifier && event.modifiers !== Qt.KeypadModifier)
            return
        event.accepted = true
        const next = snapped(target)
        if (next !== value)
            letGo(next)
    }

    // Held, not assigned: an assignment would cut the holder's binding for good.
    Binding {
        target: slider
        property: "value"
        value: slider.dragValue
        when: press.pressed
    }

    function snapped(v) {
        const bounded = Math.min(Math.max(v, from), to)
        return stepSize > 0 ? Math.min(to, from + Math.round((bounded - from) / stepSize) * stepSize) : bounded
    }
    function valueAt(x) {
        const room = width - thumb.width
        const fraction = room > 0 ? Math.min(Math.max((x - thumb.width / 2) / room, 0), 1) : 0
        return snapped(from + fraction * (to - from))
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        x: thumb.width / 2
        width: parent.width - thumb.width
        height: Units.px(6)
        radius: height / 2
        color: "#d4d5d6"
        Rectangle {
            width: slider.position * parent.width
            height: parent.height
            radius: parent.radius
            color: "#3d7dca"
        }
    }
    Rectangle {
        id: thumb
        objectName: "handle"
        width: Math.min(slider.height, Units.px(44))
        height: width
        radius: width / 2
        anchors.verticalCenter: parent.verticalCenter
        x: slider.position * (slider.width - width)
        color: slider.pressed ? "#e2e3e4" : "#fbfbfb"
        border.color: "#6f7274"
        border.width: slider.pressed ? 2 : 1
    }
    MouseArea {
        id: press
        anchors.fill: parent
        preventStealing: true
        onPressed: mouse => slider.dragValue = slider.valueAt(mouse.x)
        onPositionChanged: mouse => { if (pressed) slider.dragValue = slider.valueAt(mouse.x) }
        onReleased: slider.letGo(slider.dragValue)
    }
}
