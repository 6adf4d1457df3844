import QtQuick

// A plain group whose children sit at their own x and y; carries an id like CustomLabel.
Item {
    id: group
    property int idnum: 0
    property bool tappable: false
    signal tapped(int idnum)

    implicitWidth: childrenRect.x + childrenRect.width
    implicitHeight: childrenRect.y + childrenRect.height

    TapHandler {
        enabled: group.tappable
        onTapped: group.tapped(group.idnum)
    }
}
