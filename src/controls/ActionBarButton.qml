import QtQuick
import Kindrel

// A button of the action bar, sized by the application's button metrics, narrower only
// when the bar cannot hold all its buttons at that width.
CustomButton {
    readonly property Item bar: parent ? parent.parent : null
    width: bar && bar.fittedButtonWidth !== undefined ? bar.fittedButtonWidth : Units.px(Theme.buttonWidth)
    height: Units.px(Theme.buttonHeight)
    padding: Units.px(4)
}
