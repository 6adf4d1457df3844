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
    }
    Text {
        anchors.centerIn: parent
        visible: image.status !== Image.Ready
        text: "Kindrel"
        font.pixelSize: 36
        color: "#5a4632"
    }
}
