import QtQuick
import Kindrel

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

    // The parts in place: one given instead of a standard part puts that one away.
    property Item adoptedBackground: null
    property Item adoptedContent: null
    function putAway(item) {
        item.visible = false
        item.parent = null
    }
    function adopt() {
        if (adoptedBackground && adoptedBackground !== background)
            putAway(adoptedBackground)
        if (adoptedContent && adoptedContent !== contentItem)
            putAway(adoptedContent)
        adoptedBackground = background
        adoptedContent = contentItem
        if (background) {
            background.parent = row
            background.z = -1
            background.width = Qt.binding(() => row.width)
            background.height = Qt.binding(() => row.height)
        }
        if (contentItem) {
            contentItem.parent = row
            contentItem.x = Qt.binding(() => row.leftPadding)
            contentItem.y = Qt.binding(() => row.topPadding)
            contentItem.width = Qt.binding(() => Math.max(0, row.width - row.leftPadding - row.rightPadding))
            contentItem.height = Qt.binding(() => Math.max(0, row.height - row.topPadding - row.bottomPadding))
        }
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
