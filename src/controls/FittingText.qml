import QtQuick

// A label that fits the box it is given before any of it is cut: it wraps between words onto
// the lines its height holds, then shrinks, down to `smallest` of its size; only past that is
// it elided. Labels of buttons and fields, whose boxes do not grow with a larger text.
Text {
    property real smallest: 0.6
    wrapMode: Text.WordWrap
    fontSizeMode: Text.Fit
    minimumPixelSize: Math.max(1, Math.round(font.pixelSize * smallest))
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
