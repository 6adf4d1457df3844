import QtQuick
import Kindrel

ApplicationSkin {
    objectName: "ApplicationSkin1"
    color: Theme.backdropFor(0)
    embeddedImage: Theme.pictureFor(0)
}
