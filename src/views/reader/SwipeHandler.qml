import QtQuick
import Kindrel

// A sideways drag: 1 when the finger moved right, -1 when it moved left.
DragHandler {
    signal swiped(int direction)
    target: null
    yAxis.enabled: false
    onActiveChanged: {
        if (active)
            return
        if (translation.x > Units.px(120))
            swiped(1)
        else if (translation.x < -Units.px(120))
            swiped(-1)
    }
}
