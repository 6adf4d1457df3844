import QtQuick
import Kindrel

ApplicationSkin {
    objectName: "ApplicationSkin3"
    color: Theme.backdropFor(2)
    embeddedImage: Theme.pictureFor(2)
}
