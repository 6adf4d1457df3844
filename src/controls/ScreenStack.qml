import QtQuick
import "parts.js" as Parts

// The view stack: screens pushed by address with their starting properties, popped one at
// a time or back to the first. The screen on top slides in over 400 ms; each screen's
// `stackStatus` says where it stands (Activating when it starts to come to the top, Active
// once there, Deactivating as it starts to leave, Inactive beneath). `busy` while sliding;
// a `duration` of 0 changes screens at once.
Item {
    id: stack
    enum Status { Inactive, Deactivating, Activating, Active }

    property var screens: []
    readonly property int depth: screens.length
    readonly property Item currentItem: screens.length > 0 ? screens[screens.length - 1] : null
    readonly property bool busy: slide.running
    property int duration: 400

    // Ends a slide at once when the next change comes before it is over.
    property var finishSlide: null

    function setStatus(item, status) {
        if (item && item.stackStatus !== undefined)
            item.stackStatus = status
    }
    function settle() {
        if (finishSlide)
            finishSlide()
    }
    function push(url, properties) {
        settle()
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready) {
            console.warn("screen not loaded:", component.errorString())
            return null
        }
        const item = component.createObject(stack, properties || {})
        if (!item) {
            console.warn("screen not built:", component.errorString())
            return null
        }
        item.width = Qt.binding(() => stack.width)
        item.height = Qt.binding(() => stack.height)
        const below = currentItem
        screens = screens.concat([item])
        item.focus = true
        if (!below) {
            setStatus(item, ScreenStack.Activating)
            setStatus(item, ScreenStack.Active)
            return item
        }
        run(item, below, true, [])
        return item
    }
    // Pops the screen on top, or with `toFirst` every screen above the first.
    function pop(toFirst) {
        settle()
        if (screens.length < 2)
            return
        const top = currentItem
        const keep = toFirst ? 1 : screens.length - 1
        const dropped = screens.slice(keep, screens.length - 1)
        screens = screens.slice(0, keep)
        const revealed = currentItem
        revealed.visible = true
        revealed.focus = true
        run(revealed, top, false, dropped)
    }
    function popToFirst() {
        pop(true)
    }

    function run(incoming, outgoing, forward, dropped) {
        for (const item of dropped) {
            item.visible = false
            item.destroy()
        }
        setStatus(outgoing, ScreenStack.Deactivating)
        setStatus(incoming, ScreenStack.Activating)
        incoming.z = forward ? 1 : 0
        outgoing.z = forward ? 0 : 1
        inAnimation.target = incoming
        inAnimation.from = forward ? stack.width : -stack.width
        outAnimation.target = outgoing
        outAnimation.to = forward ? -stack.width : stack.width
        finishSlide = function() {
            finishSlide = null
            slide.stop()
            incoming.x = 0
            outgoing.x = 0
            if (forward) {
                outgoing.visible = false
                setStatus(outgoing, ScreenStack.Inactive)
            } else {
                // Gone from sight at once; the object itself goes once the event loop turns.
                outgoing.visible = false
                outgoing.destroy()
            }
            setStatus(incoming, ScreenStack.Active)
        }
        if (duration > 0)
            slide.restart()
        else
            finishSlide()
    }

    // Enter and Space reach here from a focused control that left them to its screen.
    Keys.onPressed: function(event) { Parts.pressFocused(event, stack.Window.window) }

    ParallelAnimation {
        id: slide
        NumberAnimation { id: inAnimation; property: "x"; to: 0; duration: stack.duration; easing.type: Easing.OutCubic }
        NumberAnimation { id: outAnimation; property: "x"; from: 0; duration: stack.duration; easing.type: Easing.OutCubic }
        onFinished: if (stack.finishSlide) stack.finishSlide()
    }
}
