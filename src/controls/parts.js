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

// What a control does each time it takes the focus: it shows its ring (made the first time)
// and scrolls into sight within the scroller around it. `inside` keeps the ring within the
// control.
let ringComponent = null
function focused(control, inside) {
    reveal(control)
    for (let i = 0; i < control.children.length; ++i)
        if (control.children[i].objectName === "focusRing")
            return
    if (!ringComponent)
        ringComponent = Qt.createComponent(Qt.resolvedUrl("FocusRing.qml"))
    if (ringComponent.status !== 1) { // Component.Ready: QML's types are not in scope here
        console.warn("focus ring:", ringComponent.errorString())
        return
    }
    // Controls packed edge to edge in a row or column (the reader's tabs) would cover each
    // other's rings drawn outside them.
    const packed = control.parent && control.parent.spacing !== undefined && control.parent.spacing < 5
    ringComponent.createObject(control, { "inside": inside === true || packed })
}

// The nearest scroller around `control` moves as far as it shows the control whole, with a
// margin for the ring. A list keeps its current row in sight itself.
function reveal(control) {
    for (let p = control.parent; p; p = p.parent) {
        if (p.contentY === undefined || p.visibleArea === undefined)
            continue
        // One that does not scroll (a list laid out whole inside another scroller) passes it on.
        if (p.contentHeight <= p.height || p.interactive === false)
            continue
        if (p.currentIndex !== undefined)
            return
        const margin = 12
        const top = control.mapToItem(p.contentItem, 0, 0).y - margin
        const bottom = top + control.height + 2 * margin
        if (top < p.contentY)
            p.contentY = Math.max(0, top)
        else if (bottom > p.contentY + p.height)
            p.contentY = Math.min(p.contentHeight - p.height, bottom - p.height)
        return
    }
}

// Enter or Space on a control that can be pressed (one with `pressByKey`) presses it; Down
// opens a drop-down too. One handler where the key ends up, not one in each of a screen's
// many buttons.
function pressFocused(event, window) {
    const item = window ? window.activeFocusItem : null
    if (!item || typeof item.pressByKey !== "function" || !item.enabled)
        return
    const opens = event.key === Qt.Key_Down && !event.isAutoRepeat && item.isOpen !== undefined
    if (!isPress(event) && !opens)
        return
    event.accepted = true
    item.pressByKey()
}

// Keys that press what has the focus: Enter, Return and Space, without a modifier.
function isPress(event) {
    return !event.isAutoRepeat && (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
}

// Left and Right while a panel is open in `window` move in it (a drop-down's rows, a menu's
// items: its `stepByKey`) rather than act on the screen behind it; true when a panel took them.
function stepOpenPanel(window, by) {
    const layer = window ? window.overlay : null
    if (!layer)
        return false
    for (let i = layer.children.length - 1; i >= 0; --i) {
        const panel = layer.children[i].panel
        if (!panel || !layer.children[i].visible)
            continue
        if (typeof panel.stepByKey === "function")
            panel.stepByKey(by)
        return true
    }
    return false
}
