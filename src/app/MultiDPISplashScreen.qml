import QtQuick

// Fills the whole screen in zoom mode: aspect kept, overflow cropped.
Rectangle {
    id: splash
    property alias source: image.source
    color: "#f4efe6"

    Image {
        id: image
        objectName: "splashImage"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: false
        // Shown once; kept in no cache, so it is gone when its source is cleared.
        cache: false
    }
    // Only when the picture cannot be shown; built only then, as a font of its own costs time.
    Loader {
        anchors.centerIn: parent
        active: image.status === Image.Error
        sourceComponent: Text {
            text: "Kindrel"
            font.pixelSize: 36
            color: "#5a4632"
        }
    }
}
