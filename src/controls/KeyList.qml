import QtQuick
import Kindrel
import "parts.js" as Parts

// A list that the keyboard reaches as one stop of Tab: Up and Down move its current row,
// which has the focus and the ring, and Enter or Space press that row (a ListRow, or any
// row with `pressByKey`). A screen reader meets it as a list, named by Accessible.name.
// The current row is the keyboard's; what a list shows as selected is its holder's.
ListView {
    id: list
    activeFocusOnTab: count > 0
    highlightMoveDuration: 0
    Accessible.role: Accessible.List

    onActiveFocusChanged: {
        if (!activeFocus)
            return
        if (currentIndex < 0 && count > 0)
            currentIndex = 0
        Parts.focused(list, true)
    }
    onCurrentIndexChanged: if (activeFocus) positionViewAtIndex(currentIndex, ListView.Contain)
}
