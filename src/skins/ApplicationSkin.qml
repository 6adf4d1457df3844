import QtQuick

// The application background: a plain colour, and the theme's picture stretched over the
// whole window on top of it. One Image is kept and resized, never a second one added.
Rectangle {
    id: skin
    property url embeddedImage
    property alias backgroundImage: picture

    color: "#808080"

    Image {
        id: picture
        objectName: "_background"
        anchors.fill: parent
        source: skin.embeddedImage
        fillMode: Image.Stretch
        smooth: true
        cache: true
    }
}
