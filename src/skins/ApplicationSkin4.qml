import QtQuick
import Kindrel

ApplicationSkin {
    objectName: "ApplicationSkin4"
    color: Theme.backdropFor(3)
    embeddedImage: Theme.pictureFor(3)
}
