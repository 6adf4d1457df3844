import QtQuick

// The thin mark at the right edge of a list or scroller that shows where the view is while
// it moves, and fades soon after. Declared inside the flickable it watches:
//   ListView { ... ScrollMark {} }
// Within the content it places itself by the content's position.
Rectangle {
    id: mark
    // Inside a flickable its parent is mostly the content item, whose parent is the flickable.
    readonly property bool inContent: parent !== null && parent.visibleArea === undefined
    readonly property Item flickable: !parent ? null : !inContent ? parent
                                      : parent.parent && parent.parent.visibleArea !== undefined ? parent.parent : null
    readonly property real track: flickable ? flickable.height - 4 : 0

    x: flickable ? (inContent ? flickable.contentX : 0) + flickable.width - width - 2 : 0
    y: flickable ? (inContent ? flickable.contentY : 0) + 2 + flickable.visibleArea.yPosition * track : 0
    z: 1000
    width: 2
    height: flickable ? Math.max(0, Math.min(1, flickable.visibleArea.heightRatio)) * track : 0
    visible: flickable !== null && flickable.visibleArea.heightRatio < 1
    color: "#bdbebf"
    opacity: 0

    states: State {
        name: "active"
        when: mark.flickable !== null && mark.flickable.moving
        PropertyChanges { mark.opacity: 0.75 }
    }
    transitions: Transition {
        from: "active"
        SequentialAnimation {
            PauseAnimation { duration: 450 }
            NumberAnimation { target: mark; property: "opacity"; duration: 200; to: 0 }
        }
    }
}
