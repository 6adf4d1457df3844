import QtQuick
import Kindrel

// The standard push-button drawing shared by MenuButtonSkin and TabButtonSkin. The two
// skins differ only in the opacity they give the whole button in each state. One item, the
// drawing itself: a screen builds one for every button it shows.
ButtonChrome {
    id: skin
    property Item control: parent
    // Opacity of the whole button, label included, by state.
    property real upOpacity: 1
    property real overOpacity: 1
    property real downOpacity: 1
    property real disabledOpacity: 0.5
    // False: the state's opacity fades the drawing only, and the label stays as readable as
    // on any button.
    property bool fadesLabel: true

    skinState: !control ? "up"
               : !control.enabled ? "disabled"
               : control.down ? "down"
               : control.hovered ? "over" : "up"
    readonly property real buttonOpacity: skinState === "disabled" ? disabledOpacity
                                          : skinState === "down" ? downOpacity
                                          : skinState === "over" ? overOpacity : upOpacity
    // The shadow, one pixel around the button.
    outset: 1

    implicitWidth: 21
    implicitHeight: 21

    Binding {
        target: skin.fadesLabel ? skin.control : skin
        when: skin.control !== null
        property: "opacity"
        value: skin.buttonOpacity
    }
}
