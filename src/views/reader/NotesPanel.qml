import QtQuick
import Kindrel

// The notes panel under the text: the commentary entry or the user's note, and a tap on it
// brings up the note-button bar.
Flickable {
    id: scroller2
    objectName: "scroller2"
    required property ReadBibleView view
    // The height of the note-button bar, which lies over the panel's top while it is shown.
    property real buttonBarHeight: 0
    visible: height > 0
    clip: true
    contentWidth: width
    contentHeight: noteGroup.height
    onContentYChanged: view.scroller2OnScroll(contentY)

    Column {
        id: noteGroup
        objectName: "noteGroup"
        width: scroller2.width
        // Over the tap area, so the word study's button and the text's links take their own taps.
        z: 1
        // Word study: every verse with the word shown, in the search screen; at the top, in
        // sight without scrolling, below the note-button bar while that is shown.
        Item {
            width: 1
            height: Units.px(8) + (scroller2.view.noteButtonsShown ? scroller2.buttonBarHeight : 0)
            visible: scroller2.view.wordSearchShown
        }
        CustomButton {
            objectName: "findWordButton"
            visible: scroller2.view.wordSearchShown
            x: Units.px(12)
            width: Math.min(parent.width - Units.px(24), Units.px(620))
            height: Units.px(Math.max(65, Theme.buttonHeight))
            iconName: "search"
            text: qsTr("Find every verse with this word")
            onClicked: scroller2.view.findEveryVerse()
        }
        // Its links (references in the commentary and the footnotes) are Tab stops of their own.
        LinkText {
            id: noteLabel
            objectName: "noteLabel"
            width: parent.width
            leftPadding: Units.px(12)
            rightPadding: Units.px(12)
            // The note-button bar lies over the panel's top: the text makes
            // room for it, so its first line (which verse) stays in sight.
            topPadding: Units.px(8) + (scroller2.view.noteButtonsShown && !scroller2.view.wordSearchShown
                                       ? scroller2.buttonBarHeight : 0)
            // With links (references in the commentary and the footnotes) as StyledText.
            textFormat: scroller2.view.noteMarkup !== "" ? Text.StyledText : Text.PlainText
            text: scroller2.view.noteMarkup !== "" ? scroller2.view.noteMarkup : scroller2.view.noteText
            linkColor: Theme.linkColor
            opensInBrowser: false
            onLinkChosen: link => scroller2.view.openLink(link)
            findsLinks: scroller2.view.frameShown
            // A long commentary entry is laid out whole only after the first
            // frame; that frame needs the lines the panel shows.
            maximumLineCount: scroller2.view.frameShown || scroller2.contentY > 0
                              ? 2147483647 : Math.ceil(scroller2.height / Math.max(1, font.pixelSize)) + 2
            color: scroller2.view.fontColor
            font.pixelSize: scroller2.view.noteFontPixels
        }
    }
    MouseArea {
        objectName: "noteTapArea"
        width: scroller2.contentWidth
        height: Math.max(noteGroup.height, scroller2.height)
        // A tap beside the links (they take their own) brings up the note buttons.
        onClicked: scroller2.view.noteClick()
    }
}
