import QtQuick
import Kindrel

// The go-to-reference field with its suggestions under it. Up and Down walk the rows, Enter
// takes the row walked to or the text as typed, Escape empties the field (an empty field
// lets Escape go on to leave the screen or close the panel that holds it).
//
//   GoToField { width: parent.width; onOpened: ... }
Item {
    id: root
    property alias text: field.text
    property alias field: field
    property real fontSize: 28
    // What the field expected reads on whatever the field lies on: the theme's picture here.
    property color reasonColor: Theme.textColor
    readonly property GoToReference reference: go
    readonly property bool showingSuggestions: rows.visible
    // The reader was opened at a place.
    signal opened()

    implicitHeight: field.height + (reason.visible ? reason.height : 0)

    function takeFocus() { field.forceActiveFocus() }
    function choose(row) {
        const completed = go.choose(row)
        if (completed !== "")
            field.text = completed
    }

    GoToReference {
        id: go
        onOpened: root.opened()
    }

    TextBox {
        id: field
        objectName: "goToField"
        width: root.width
        height: Units.px(Theme.buttonHeight)
        font.pixelSize: Units.fontPx(root.fontSize)
        placeholderText: qsTr("Go to a reference, such as John 3:16")
        activeFocusOnTab: true
        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        Accessible.name: qsTr("Go to reference")
        Accessible.description: go.reason !== "" ? go.reason
                                : go.current >= 0 ? go.suggestions[go.current]
                                : go.suggestions.length > 0 ? qsTr("%1 suggestions, use the arrow keys").arg(go.suggestions.length)
                                : placeholderText
        onTextChanged: go.text = text

        Keys.onUpPressed: go.move(-1)
        Keys.onDownPressed: go.move(1)
        Keys.onReturnPressed: accept()
        Keys.onEnterPressed: accept()
        // Escape empties the field first; an empty one leaves the key to the window.
        Keys.onShortcutOverride: function(event) { event.accepted = event.key === Qt.Key_Escape && text !== "" }
        Keys.onEscapePressed: text = ""
        function accept() {
            const completed = go.accept()
            if (completed !== "")
                text = completed
        }
    }

    Text {
        id: reason
        objectName: "goToReason"
        y: field.height
        width: root.width
        topPadding: Units.px(6)
        bottomPadding: Units.px(6)
        text: go.reason
        visible: text !== ""
        wrapMode: Text.Wrap
        font.pixelSize: Units.fontPx(24)
        color: root.reasonColor
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    // Above the neighbours below the field, on a light panel of its own like the field's.
    Rectangle {
        id: rows
        objectName: "goToSuggestions"
        y: field.height
        z: 10
        width: root.width
        height: column.height
        visible: go.suggestions.length > 0 && field.text !== ""
        color: "#fbfbfb"
        border.color: "#6f7274"
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Suggestions")
        Column {
            id: column
            width: parent.width
            Repeater {
                // By count: a keystroke that keeps the number of rows relabels them in place.
                model: go.suggestions.length
                delegate: ListRow {
                    id: suggestion
                    objectName: "goToSuggestion"
                    required property int index
                    width: column.width
                    text: go.suggestions[index] ?? ""
                    font.pixelSize: Units.fontPx(root.fontSize)
                    textColor: "#1b1c1d"
                    highlighted: index === go.current
                    background: Rectangle {
                        implicitHeight: Units.px(56)
                        color: suggestion.down ? "#d3dbe4" : suggestion.highlighted ? "#dde8f5" : "transparent"
                        border.width: suggestion.highlighted ? 2 : 0
                        border.color: "#3d7dca"
                    }
                    Accessible.selected: highlighted
                    onClicked: root.choose(index)
                }
            }
        }
    }
}
