import QtQuick
import "parts.js" as Parts

// A panel that opens above everything else in the window: it is drawn in the window's
// overlay layer, so no neighbour covers it and no scroller clips it. Placed by `x` and `y`
// in its parent's coordinates, or centred in the window. A modal panel dims and blocks the
// rest of the window; a panel that closes on a press outside lets that press go on to
// whatever lies beneath.
//
//   PopupPanel { parent: page; y: bar.height; padding: 8; background: Rectangle {}; contentItem: Column {} }
Item {
    id: popup
    property bool modal: false
    property bool centered: false
    property bool closeOnEscape: true
    property bool closeOnPressOutside: false
    // A press on the parent (the field that opened it) does not count as outside.
    property bool closeOnPressOutsideParent: false
    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    property Item background: null
    property Item contentItem: null
    readonly property bool opened: frame.visible
    // What had the keyboard focus when the panel opened; it has it back when the panel closes.
    property Item focusBefore: null
    // Whether the panel took the focus at `open`: a modal one always does, so that the keys
    // answer it; another one only when it was opened from the keyboard (the focus was on a
    // control then), so that a tap shows no ring.
    readonly property bool opensFocused: modal || (focusBefore !== null && focusBefore.activeFocusOnTab)
    // The item inside the panel that takes the focus when it opens focused.
    property Item initialFocus: null

    signal aboutToShow()
    signal aboutToHide()
    signal closed()
    // Just after an opening panel took the focus.
    signal focusTaken()

    implicitHeight: (contentItem ? contentItem.implicitHeight : 0) + topPadding + bottomPadding
    height: implicitHeight
    visible: opened

    // The application's window has a layer for panels; any other window lends its content.
    function overlay() {
        const w = popup.Window.window
        return !w ? null : w.overlay !== undefined ? w.overlay : w.contentItem
    }
    function open() {
        const layer = overlay()
        if (!layer || frame.visible)
            return
        shield.parent = layer
        frame.parent = layer
        shield.z = frame.z = layer.children.length
        const w = popup.Window.window
        focusBefore = w ? w.activeFocusItem : null
        aboutToShow()
        place()
        shield.visible = true
        frame.visible = true
        if (opensFocused) {
            (initialFocus ? initialFocus : frame).forceActiveFocus(Qt.TabFocusReason)
            focusTaken()
        }
    }
    function close() {
        if (!frame.visible)
            return
        const hadFocus = frame.activeFocus
        aboutToHide()
        frame.visible = false
        shield.visible = false
        if (hadFocus && focusBefore)
            focusBefore.forceActiveFocus(Qt.OtherFocusReason)
        focusBefore = null
        closed()
    }
    function closeIfUnfocused() {
        if (!frame.activeFocus && opensFocused)
            close()
    }
    function place() {
        const layer = frame.parent
        if (!layer)
            return
        if (centered) {
            frame.x = Math.round((layer.width - frame.width) / 2)
            frame.y = Math.round((layer.height - frame.height) / 2)
        } else {
            const at = popup.mapToItem(layer, 0, 0)
            frame.x = at.x
            frame.y = at.y
        }
    }
    property Item adoptedBackground: null
    property Item adoptedContent: null
    function adopt() {
        adoptedBackground = Parts.fillBehind(adoptedBackground, background, frame)
        adoptedContent = Parts.fillInside(adoptedContent, contentItem, frame, popup)
    }
    onBackgroundChanged: adopt()
    onContentItemChanged: adopt()
    onXChanged: if (opened) place()
    onYChanged: if (opened) place()
    onWidthChanged: if (opened) place()
    onHeightChanged: if (opened) place()
    Component.onCompleted: adopt()

    // Both live in the overlay while open; they belong to this panel and go with it.
    MouseArea {
        id: shield
        objectName: "popupShield"
        visible: false
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        onPressed: function(mouse) {
            if (popup.modal) {
                mouse.accepted = true
                return
            }
            mouse.accepted = false
            let outside = popup.closeOnPressOutside
            if (popup.closeOnPressOutsideParent && popup.parent) {
                const p = shield.mapToItem(popup.parent, mouse.x, mouse.y)
                outside = !popup.parent.contains(p)
            }
            if (outside)
                popup.close()
        }
        Rectangle {
            anchors.fill: parent
            visible: popup.modal
            color: "#80000000"
        }
    }
    FocusScope {
        id: frame
        objectName: popup.objectName + "Frame"
        readonly property Item panel: popup
        visible: false
        // A panel that is not modal goes when the keyboard leaves it, as a press outside
        // takes it away.
        onActiveFocusChanged: if (!activeFocus && visible && !popup.modal) Qt.callLater(popup.closeIfUnfocused)
        width: popup.width
        height: popup.height
        onWidthChanged: if (popup.centered && visible) popup.place()
        onHeightChanged: if (popup.centered && visible) popup.place()
        // Turning the device moves what the panel hangs from, or the middle it sits in.
        Connections {
            target: frame.visible ? frame.parent : null
            function onWidthChanged() { Qt.callLater(popup.place) }
            function onHeightChanged() { Qt.callLater(popup.place) }
        }
        // Presses on the panel's own empty room stay with it.
        MouseArea { anchors.fill: parent; z: -2 }
    }
}
