import QtQuick
import Kindrel
import "parts.js" as Parts

// A vertical scroller that the keyboard moves once Tab has reached it: Up and Down by a
// line, Page Up and Page Down by its height less a line, Home and End to its ends. For
// text that is read rather than operated: the reader's chapter and notes, the About text.
Flickable {
    id: scroller
    // One step of the arrows: about a line of the text it holds.
    property real lineStep: Units.px(40)

    flickableDirection: Flickable.VerticalFlick
    boundsBehavior: Flickable.StopAtBounds
    activeFocusOnTab: contentHeight > height
    onActiveFocusChanged: if (activeFocus) Parts.focused(scroller, true)

    function scrollTo(y) {
        contentY = Math.max(0, Math.min(y, contentHeight - height))
    }
    // True when the key moved it (or would have, at an end).
    function scrollByKey(key) {
        switch (key) {
        case Qt.Key_Up: scrollTo(contentY - lineStep); return true
        case Qt.Key_Down: scrollTo(contentY + lineStep); return true
        case Qt.Key_PageUp: scrollTo(contentY - Math.max(lineStep, height - lineStep)); return true
        case Qt.Key_PageDown: scrollTo(contentY + Math.max(lineStep, height - lineStep)); return true
        case Qt.Key_Home: scrollTo(0); return true
        case Qt.Key_End: scrollTo(contentHeight - height); return true
        }
        return false
    }
    Keys.onPressed: function(event) {
        if (event.modifiers === Qt.NoModifier || event.modifiers === Qt.KeypadModifier)
            event.accepted = scrollByKey(event.key)
    }
}
