.pragma library
// How a control takes the parts it is given (a background, a content item): each goes into
// the control, and the part it replaces goes out of sight, so the two are never drawn
// together. Each function gives back the part now in place, for the next replacement.

function putAway(previous, part) {
    if (previous && previous !== part) {
        previous.anchors.fill = undefined
        previous.visible = false
        previous.parent = null
    }
}

// Behind everything else in `host`, as large as it. Anchored rather than bound: a screen
// adopts one for each of its buttons, and anchors cost no script.
function fillBehind(previous, part, host) {
    putAway(previous, part)
    if (part) {
        part.parent = host
        part.z = -1
        part.anchors.fill = host
    }
    return part
}

// In `host`, within the paddings of `box` (the control that holds the part and its size).
function fillInside(previous, part, host, box) {
    putAway(previous, part)
    if (part) {
        part.parent = host
        part.x = Qt.binding(() => box.leftPadding)
        part.y = Qt.binding(() => box.topPadding)
        part.width = Qt.binding(() => Math.max(0, box.width - box.leftPadding - box.rightPadding))
        part.height = Qt.binding(() => Math.max(0, box.height - box.topPadding - box.bottomPadding))
    }
    return part
}
