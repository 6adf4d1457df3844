import QtQuick
import Kindrel

// A button of the action bar, sized by the application's button metrics.
CustomButton {
    width: Units.px(Theme.buttonWidth)
    height: Units.px(Theme.buttonHeight)
    padding: Units.px(4)
}
