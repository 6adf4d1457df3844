import QtQuick
import Kindrel
import "parts.js" as Parts

// A row of a picker or list: a tap target with a background that shows the press and the
// selection. Its label keeps its font size where the text fits and shrinks to fit the row
// where it does not, so large text never cuts a name short. A row may bring its own
// `contentItem` (placed inside the padding) and `background` (filling the row).
Item {
    id: row
    property string text: ""
    property font font
    property real padding: Units.px(12)
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    property bool highlighted: false
    property color textColor: Theme.textColor
    property real minimumPixelSize: Units.px(12)
    readonly property bool down: press.pressed
    readonly property bool pressed: press.pressed

    property Item background: Rectangle {
        implicitHeight: 40
        visible: row.down || row.highlighted
        color: row.down ? "#e0e0e0" : "#f6f6f6"
    }
    property Item contentItem: Text {
        objectName: "rowLabel"
        text: row.text
        font: row.font
        color: row.textColor
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: row.minimumPixelSize
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }

    signal clicked()

    implicitHeight: Math.max(background ? background.implicitHeight : 0,
                             (contentItem ? contentItem.implicitHeight : 0) + topPadding + bottomPadding)

    Accessible.role: Accessible.ListItem
    Accessible.name: text
    Accessible.onPressAction: clicked()

    // In a list the row has the focus while it is the list's current row, and Enter or Space
    // press it; the list, not each row, is the stop of Tab. A row on its own may be one.
    onActiveFocusChanged: if (activeFocus) Parts.focused(row, true)
    function pressByKey() {
        clicked()
    }

    // The parts in place, so that one given later puts it away.
    property Item adoptedBackground: null
    property Item adoptedContent: null
    function adopt() {
        adoptedBackground = Parts.fillBehind(adoptedBackground, background, row)
        adoptedContent = Parts.fillInside(adoptedContent, contentItem, row, row)
    }
    onBackgroundChanged: adopt()
    onContentItemChanged: adopt()
    Component.onCompleted: adopt()

    MouseArea {
        id: press
        anchors.fill: parent
        onClicked: row.clicked()
    }
}
