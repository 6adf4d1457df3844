import QtQuick
import Kindrel
import "parts.js" as Parts

// A formatted text whose links the keyboard reaches one by one in Tab's order, each with its
// ring, Enter or Space opening it as a tap does; a screen reader meets each as a link. The
// links open in the system's browser, or go to `linkChosen` for a holder that opens them itself.
//
//   LinkText { width: parent.width; text: view.creditsText; color: Theme.textColor; linkColor: Theme.linkColor }
//   LinkText { textFormat: Text.StyledText; opensInBrowser: false; onLinkChosen: link => view.openLink(link) }
Text {
    id: label
    property bool opensInBrowser: true
    // Where the links are looked for; a holder that shows a long text before its first frame
    // can leave them until then.
    property bool findsLinks: true
    signal linkChosen(string link)

    wrapMode: Text.Wrap
    textFormat: Text.MarkdownText
    onLinkActivated: link => open(link)

    function open(link) {
        if (opensInBrowser)
            Qt.openUrlExternally(link)
        linkChosen(link)
    }

    TextLinks {
        id: links
        // Plain text has no links, whatever it holds.
        text: label.findsLinks && label.textFormat !== Text.PlainText ? label.text : ""
        markdown: label.textFormat === Text.MarkdownText
        font: label.font
        width: label.width - label.leftPadding - label.rightPadding
    }
    Repeater {
        model: links.links
        Item {
            required property var modelData
            objectName: "textLink"
            x: label.leftPadding + modelData.x
            y: label.topPadding + modelData.y
            width: modelData.width
            height: modelData.height
            activeFocusOnTab: true
            onActiveFocusChanged: if (activeFocus) Parts.focused(this)
            Accessible.role: Accessible.Link
            Accessible.name: modelData.text
            Accessible.onPressAction: pressByKey()
            function pressByKey() {
                label.open(modelData.href)
            }
        }
    }
}
