import QtQuick
import Kindrel
import "parts.js" as Parts

// A formatted text whose links the keyboard reaches one by one in Tab's order, each with its
// ring, Enter or Space opening it as a tap does; a screen reader meets each as a link. The
// links open in the system's browser.
//
//   LinkText { width: parent.width; text: view.creditsText; color: Theme.textColor; linkColor: Theme.linkColor }
Text {
    id: label
    wrapMode: Text.Wrap
    textFormat: Text.MarkdownText
    onLinkActivated: link => Qt.openUrlExternally(link)

    TextLinks {
        id: links
        text: label.text
        markdown: label.textFormat === Text.MarkdownText
        font: label.font
        width: label.width
    }
    Repeater {
        model: links.links
        Item {
            required property var modelData
            objectName: "textLink"
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            activeFocusOnTab: true
            onActiveFocusChanged: if (activeFocus) Parts.focused(this)
            Accessible.role: Accessible.Link
            Accessible.name: modelData.text
            Accessible.onPressAction: pressByKey()
            function pressByKey() {
                Qt.openUrlExternally(modelData.href)
            }
        }
    }
}
