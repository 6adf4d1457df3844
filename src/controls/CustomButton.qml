import QtQuick
import Kindrel
import "parts.js" as Parts

// A push button that carries an id; icon and label are both optional. `iconName` picks
// one of the shipped icons (assets/icons/<name>.svg), `iconSource` any other picture.
// Built on Qt Quick alone: every screen has many, and the toolkit's button costs a start
// its whole module.
Item {
    id: button
    property int idnum: 0
    property string iconName: ""
    property url iconSource: ""
    // In large-button mode the icon and the label grow with a button that the button metrics
    // size, as far as its height has grown; a button of a size of its own keeps them.
    readonly property real contentScale: Math.max(1, Math.min(Theme.buttonHeight / 65, height / Units.px(65)))
    property real iconSize: Units.px(40) * contentScale
    // An icon that cannot be drawn is replaced by its purpose in words.
    property string text: iconDrawn ? "" : iconName !== "" ? IconPurposes.inWords(iconName) : iconWords
    property font font
    font.pixelSize: Units.fontPx(26 * contentScale)
    property color textColor: "#1b1c1d"
    property real padding: Units.px(8)
    // The drawing behind the content; its `control` is this button.
    property Item background: MenuButtonSkin {}

    // What the button says instead of a picture given by its address that cannot be drawn.
    property string iconWords: ""

    // Drawn pressed while the finger is on it; may be forced from outside.
    property bool down: press.pressed
    readonly property bool pressed: press.pressed
    property bool hoverEnabled: Qt.styleHints.useHoverEffects
    readonly property bool hovered: press.containsMouse
    readonly property bool iconDrawn: iconName !== "" ? IconPurposes.drawable(iconName) : IconPurposes.pictureDrawable(iconSource)

    signal clicked()

    implicitWidth: content.implicitWidth + 2 * padding
    implicitHeight: Math.max(background ? background.implicitHeight : 0, content.implicitHeight + 2 * padding)

    // Screen readers hear the text, or what the icon stands for where there is none or the
    // text is the one sign that stands in for an icon not drawn ("\u2261" says nothing aloud).
    Accessible.role: Accessible.Button
    Accessible.name: iconName !== "" && (text === "" || !iconDrawn && text.length === 1) ? IconPurposes.of(iconName) : text
    Accessible.onPressAction: if (enabled) clicked()

    // The keyboard reaches it by Tab and presses it by Enter or Space (Parts.pressFocused).
    activeFocusOnTab: true
    onActiveFocusChanged: if (activeFocus) Parts.focused(button)
    function pressByKey() {
        clicked()
    }

    // The drawing in place, so that one given later puts it away.
    property Item adoptedBackground: null
    function adoptBackground() {
        adoptedBackground = Parts.fillBehind(adoptedBackground, background, button)
    }
    onBackgroundChanged: adoptBackground()
    Component.onCompleted: adoptBackground()

    // The room inside the padding, and whether the icon has room beside the label at its
    // full size: where it has not, the label, which says what the button does, keeps it.
    readonly property real room: width - 2 * padding
    readonly property bool iconBesideLabel: label.text === "" || label.implicitWidth + iconSize + Units.px(6) <= room

    Row {
        id: content
        anchors.centerIn: parent
        spacing: icon.visible && label.visible ? Units.px(6) : 0
        Image {
            id: icon
            objectName: "buttonIcon"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.iconDrawn && button.iconBesideLabel
            source: !button.iconDrawn ? "" : button.iconName !== "" ? App.assetUrl("assets/icons/" + button.iconName + ".svg")
                                                                     : button.iconSource
            sourceSize.width: button.iconSize
            sourceSize.height: button.iconSize
            width: button.iconSize
            height: button.iconSize
            fillMode: Image.PreserveAspectFit
        }
        // A label that does not fit goes onto two lines, then shrinks: a grown one back to its
        // standard size and on, as any label, towards three fifths of that (a larger text of
        // the system's in a box that did not grow).
        FittingText {
            id: label
            objectName: "buttonText"
            anchors.verticalCenter: parent.verticalCenter
            visible: text !== ""
            width: Math.min(implicitWidth, button.room - (icon.visible ? icon.width + content.spacing : 0))
            height: Math.min(implicitHeight, Math.max(0, button.height - 2 * button.padding))
            text: button.text
            font: button.font
            color: button.textColor
            horizontalAlignment: Text.AlignHCenter
            smallest: 0.6 / button.contentScale
        }
    }

    MouseArea {
        id: press
        anchors.fill: parent
        hoverEnabled: button.hoverEnabled
        onClicked: button.clicked()
    }
}
