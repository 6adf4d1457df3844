import QtQuick
import Kindrel

ApplicationSkin {
    objectName: "ApplicationSkin2"
    color: Theme.backdropFor(1)
    embeddedImage: Theme.pictureFor(1)
}
