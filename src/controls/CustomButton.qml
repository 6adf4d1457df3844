import QtQuick
import QtQuick.Controls.Basic
import Kindrel

// A push button that carries an id; icon and label are both optional. `iconName` picks
// one of the shipped icons (assets/icons/<name>.svg).
Button {
    id: button
    property int idnum: 0
    property string iconName: ""

    // What the button says instead of a picture given by its address that cannot be drawn.
    property string iconWords: ""

    readonly property bool iconDrawn: iconName !== "" ? IconPurposes.drawable(iconName)
                                                      : icon.source.toString() !== "" && IconPurposes.pictureDrawable(icon.source)

    icon.source: iconDrawn ? App.assetUrl("assets/icons/" + iconName + ".svg") : ""
    icon.width: Units.px(40)
    icon.height: Units.px(40)
    // An icon that cannot be drawn is replaced by its purpose in words.
    text: iconDrawn ? "" : iconName !== "" ? IconPurposes.inWords(iconName) : iconWords
    display: !iconDrawn ? AbstractButton.TextOnly : text === "" ? AbstractButton.IconOnly : AbstractButton.TextBesideIcon
    font.pixelSize: Units.fontPx(26)
    padding: Units.px(8)
    palette.buttonText: "#1b1c1d"
    background: MenuButtonSkin {}

    // Screen readers hear the text, or what the icon stands for when there is none.
    Accessible.role: Accessible.Button
    Accessible.name: text !== "" ? text : IconPurposes.of(iconName)
}
