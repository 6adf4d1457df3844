import QtQuick

// A thin bar that fills as work goes on; `indeterminate` runs a block back and forth for
// work of unknown size.
Rectangle {
    id: bar
    property real value: 0
    property bool indeterminate: false

    implicitHeight: 6
    color: "#d4d5d6"
    clip: true
    Accessible.role: Accessible.ProgressBar
    // A bar that knows its size again starts from the left.
    onIndeterminateChanged: if (!indeterminate) fill.x = 0

    Rectangle {
        id: fill
        height: parent.height
        width: bar.indeterminate ? parent.width / 4 : Math.min(Math.max(bar.value, 0), 1) * parent.width
        color: "#3d7dca"
        SequentialAnimation on x {
            running: bar.indeterminate && bar.visible
            loops: Animation.Infinite
            NumberAnimation { from: 0; to: bar.width - fill.width; duration: 800; easing.type: Easing.InOutQuad }
            NumberAnimation { from: bar.width - fill.width; to: 0; duration: 800; easing.type: Easing.InOutQuad }
        }
    }
}
