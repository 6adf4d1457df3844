import QtQuick

// Builds its component the first time `shown` turns true and keeps it from then on: parts
// that start hidden, such as the reader's bars, cost nothing until they are first wanted.
Loader {
    property bool shown: false
    active: false
    onShownChanged: if (shown) active = true
    Component.onCompleted: if (shown) active = true
}
