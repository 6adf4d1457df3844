import QtQuick
import Kindrel

// The folder a file screen shows, whole: a long path, or a larger text, takes more lines
// rather than losing its middle, and what lies under it moves down.
Text {
    x: Units.px(16)
    height: Math.max(Units.px(48), implicitHeight + Units.px(8))
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WrapAnywhere
    font.pixelSize: Units.fontPx(22)
    color: Theme.textColor
}
