import QtQuick
import Kindrel

// The bar at the top of every screen: a navigation area on the left, the title, and an
// action area on the right. The title takes the room the two areas leave.
Rectangle {
    id: bar
    objectName: "actionBar"
    property string title
    property alias navigationItems: navigationArea.data
    property alias actionItems: actionArea.data
    readonly property real gap: Units.px(8)
    // Buttons keep the application's button width while they fit; on a narrow screen with
    // large buttons they share the bar instead of running into each other.
    readonly property int buttonCount: visibleCount(navigationArea.children) + visibleCount(actionArea.children)
                                       + (defaultHome.active ? 1 : 0)
    readonly property real titleRoom: title !== "" ? Units.px(160) : 0
    readonly property real fittedButtonWidth: buttonCount === 0 ? Units.px(Theme.buttonWidth)
        : Math.max(0, Math.min(Units.px(Theme.buttonWidth), (width - titleRoom - gap * (buttonCount + 3)) / buttonCount))

    function visibleCount(items) {
        let n = 0
        for (let i = 0; i < items.length; ++i)
            if (items[i].visible)
                ++n
        return n
    }

    implicitHeight: Units.px(Theme.buttonHeight) + 2 * gap
    gradient: Gradient {
        GradientStop { position: 0; color: "#55595d" }
        GradientStop { position: 1; color: "#2b2d2f" }
    }

    // A screen that brings no navigation of its own still has the way home; built only for
    // such a screen, since most bring their own.
    Loader {
        id: defaultHome
        active: navigationArea.children.length === 0
        anchors { left: parent.left; leftMargin: bar.gap; verticalCenter: parent.verticalCenter }
        sourceComponent: ActionBarButton {
            objectName: "defaultHomeButton"
            iconName: "home"
            onClicked: App.popToFirst()
        }
    }
    Row {
        id: navigationArea
        objectName: "navigationArea"
        anchors {
            left: defaultHome.active ? defaultHome.right : parent.left
            leftMargin: bar.gap
            verticalCenter: parent.verticalCenter
        }
        spacing: bar.gap
    }
    Text {
        id: titleLabel
        objectName: "actionBarTitle"
        anchors {
            left: navigationArea.right; right: actionArea.left
            leftMargin: bar.gap; rightMargin: bar.gap
            top: parent.top; bottom: parent.bottom
            topMargin: bar.gap / 2; bottomMargin: bar.gap / 2
        }
        text: bar.title
        color: "#ffffff"
        font.pixelSize: Units.fontPx(27)
        font.bold: true
        // A title names the verse, date or plan the screen is about, so it is never cut
        // where it fits at all: a long one goes onto a second line, then shrinks until it
        // fits the bar; only past the smallest size is it cut short.
        wrapMode: Text.Wrap
        fontSizeMode: Text.Fit
        minimumPixelSize: Units.px(15)
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    Row {
        id: actionArea
        objectName: "actionArea"
        anchors { right: parent.right; rightMargin: bar.gap; verticalCenter: parent.verticalCenter }
        spacing: bar.gap
    }
}
