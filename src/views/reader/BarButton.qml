import QtQuick
import Kindrel

// A button of the bars that float over the text: filled solid, so no verse shows through.
CustomButton {
    background: MenuButtonSkin { solid: true }
}
