import QtQuick
import QtQuick.Controls

Page {
    id: screen
    objectName: "kindrelHomeView"
    property var screenData: null

    Column {
        anchors.centerIn: parent
        spacing: 16
        width: parent.width * 0.8

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Kindrel " + App.appVersion
            font.pixelSize: 28
        }
        Repeater {
            model: App.notices
            Label {
                objectName: "noticeLabel"
                width: parent.width
                wrapMode: Text.Wrap
                text: modelData
                color: "#8a3b12"
            }
        }
    }
}
